// A request body as JSON: read without recursion, and each value of
// "_parameters" (or the body itself) converted to each parameter type. A body
// that reads writes back to a text that reads and writes back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Argumentos.h"

namespace {

void RevisaValor(const rapidjson::Value& valor) {
  for (const auto tipo : quorvex::fuzz::kTiposParametro)
    quorvex::fuzz::RevisaConversion(tipo,
                                    [&](quorvex::TipoParametro t) { return quorvex::ConvierteValorJson(valor, t); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  using quorvex::fuzz::Exige;
  const std::string_view cuerpo(reinterpret_cast<const char*>(datos), largo);
  rapidjson::Document documento;
  if (quorvex::LeeJson(cuerpo, documento) != quorvex::LecturaJson::Valida) return 0;

  std::string escrito;
  quorvex::SalidaTexto salida(escrito);
  quorvex::EscritorJson escritor(salida);
  Exige(documento.Accept(escritor), "a body that reads writes back");
  rapidjson::Document otro;
  Exige(quorvex::LeeJson(escrito, otro) == quorvex::LecturaJson::Valida, "the written body reads again");
  // Compared as written texts: Value's equality finds members by name, so an
  // object with a repeated name is not equal even to itself.
  std::string reescrito;
  quorvex::SalidaTexto otraSalida(reescrito);
  quorvex::EscritorJson otroEscritor(otraSalida);
  Exige(otro.Accept(otroEscritor) && reescrito == escrito, "the written body reads to the same body");

  if (documento.IsObject() && documento.HasMember("_parameters") && documento["_parameters"].IsArray()) {
    for (const auto& valor : documento["_parameters"].GetArray()) RevisaValor(valor);
  } else {
    RevisaValor(documento);
  }
  return 0;
}
