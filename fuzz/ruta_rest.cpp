// The REST path after "/datasnap/rest/": split and percent-decoding. A path
// that reads re-encodes (every byte but the unreserved ones escaped) to a path
// that reads back to the same class, method and arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/Propiedades.h"
#include "hosting/rest/ErrorRest.h"
#include "hosting/rest/RutaRest.h"

namespace {

std::string Codifica(std::string_view texto) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string codificado;
  for (const unsigned char c : texto) {
    const bool libre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (libre) {
      codificado += static_cast<char>(c);
    } else {
      codificado += '%';
      codificado += kHex[c >> 4];
      codificado += kHex[c & 15];
    }
  }
  return codificado;
}

std::string Recodifica(const quorvex::RutaRest& ruta) {
  std::vector<std::string> segmentos{ruta.clase, ruta.entreComillas ? '"' + ruta.metodo + '"' : ruta.metodo};
  segmentos.insert(segmentos.end(), ruta.argumentos.begin(), ruta.argumentos.end());
  std::string texto = Codifica(segmentos.front());
  for (std::size_t i = 1; i < segmentos.size(); ++i) texto += '/' + Codifica(segmentos[i]);
  // A single trailing "/" adds no segment, so an empty last one needs another.
  if (segmentos.back().empty()) texto += '/';
  return texto;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  using quorvex::fuzz::Exige;
  const std::string_view resto(reinterpret_cast<const char*>(datos), largo);
  quorvex::RutaRest ruta;
  try {
    ruta = quorvex::LeeRutaRest(resto);
  } catch (const quorvex::ErrorTransporte&) {
    return 0;
  }
  const auto otra = quorvex::LeeRutaRest(Recodifica(ruta));
  Exige(otra.clase == ruta.clase, "re-encoded class reads back the same");
  Exige(otra.metodo == ruta.metodo && otra.entreComillas == ruta.entreComillas,
        "re-encoded method reads back the same");
  Exige(otra.argumentos == ruta.argumentos, "re-encoded arguments read back the same segments");
  for (const auto& argumento : ruta.argumentos)
    Exige(quorvex::DecodificaSegmento(Codifica(argumento)) == argumento, "a segment decodes to what was encoded");
  return 0;
}
