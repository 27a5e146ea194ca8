// The "|"-separated texts callers send: a document header, a movement and a
// customer. Fields split and quoted back read to the same fields; a valid
// UTF-8 text gives valid UTF-8 fields, also when cut to a column's width.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "core/Texto.h"
#include "customers/TextoCliente.h"
#include "documents/escritura/CamposTexto.h"
#include "documents/escritura/EncabezadoDocumento.h"
#include "documents/escritura/MovimientoDocumento.h"
#include "fuzz/Propiedades.h"

namespace {

using quorvex::fuzz::EsUtf8;
using quorvex::fuzz::Exige;

// Wraps a field in double quotes and doubles each quote inside, so a"b becomes "a""b".
std::string Entrecomilla(const std::string& campo) {
  std::string texto = "\"";
  for (const char c : campo) texto += c == '"' ? std::string("\"\"") : std::string(1, c);
  return texto + '"';
}

// utf8 says whether the whole input was valid UTF-8. Only then must every field and every cut
// field be valid UTF-8 too.
void RevisaCampos(const std::string& texto, bool utf8) {
  const auto campos = quorvex::DivideCampos(texto);
  // With no fields there is nothing to join back.
  if (campos.empty()) return;
  std::string unidos;
  // Each field is quoted and joined with "|", so a "|" or quote inside a field must not split it
  // on the second DivideCampos.
  for (std::size_t i = 0; i < campos.size(); ++i) unidos += (i ? "|" : "") + Entrecomilla(campos[i]);
  Exige(quorvex::DivideCampos(unidos) == campos, "quoted fields joined split back to the same fields");
  for (const auto& campo : campos) {
    Exige(!utf8 || EsUtf8(campo), "a field of a valid UTF-8 text is valid UTF-8");
    // The cut width runs from 1 to 7 characters and changes with the field's byte length: a
    // 10-byte field is cut to 1 + 10 % 7 = 4 characters.
    const auto corto = quorvex::PrimerosCaracteres(campo, 1 + campo.size() % 7);
    Exige(campo.starts_with(corto), "a cut field is a prefix");
    Exige(!utf8 || EsUtf8(corto), "a cut field of a valid UTF-8 text is valid UTF-8");
  }
}

// Runs one reader and swallows only ErrorFecha, so an impossible date is an accepted failure. Any
// other exception ends the run as a crash.
template <typename Lee>
void SinErrorDeFecha(Lee lee) {
  try {
    lee();
  } catch (const quorvex::ErrorFecha&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string texto(reinterpret_cast<const char*>(datos), largo);
  const bool utf8 = EsUtf8(texto);
  RevisaCampos(texto, utf8);
  SinErrorDeFecha([&] {
    if (const auto encabezado = quorvex::LeeEncabezado(texto))
      Exige(!utf8 || (EsUtf8(encabezado->pCRAZONSOCIAL) && EsUtf8(encabezado->pCOBSERVACIONES)),
            "header texts of a valid UTF-8 text are valid UTF-8");
  });
  SinErrorDeFecha([&] {
    const auto movimientoTexto = quorvex::TextoMovimiento(texto);
    Exige(movimientoTexto.find("$$") == std::string::npos, "every \"$$\" is read as \"/\"");
    // LeeMovimiento gets the text after TextoMovimiento, which is the input it expects.
    if (const auto movimiento = quorvex::LeeMovimiento(movimientoTexto))
      Exige(!utf8 || (EsUtf8(movimiento->Codigo) && EsUtf8(movimiento->pCOBSERVAMOV)),
            "movement texts of a valid UTF-8 text are valid UTF-8");
  });
  SinErrorDeFecha([&] {
    // Only the string alternatives of the customer's values carry text, so only those are checked
    // for UTF-8.
    if (const auto cliente = quorvex::LeeCliente(texto))
      for (const auto& valor : *cliente)
        if (const auto* s = std::get_if<std::string>(&valor))
          Exige(!utf8 || EsUtf8(*s), "customer texts of a valid UTF-8 text are valid UTF-8");
  });
  return 0;
}
