// A path segment converted to each parameter type (see fuzz/Argumentos.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/Argumentos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view segmento(reinterpret_cast<const char*>(datos), largo);
  // Each of the five parameter types goes through RevisaConversion. It passes either when the
  // value matches the type and reads back, or when the ErrorTransporte it throws gives an error
  // answer that is valid UTF-8.
  for (const auto tipo : quorvex::fuzz::kTiposParametro) {
    quorvex::fuzz::RevisaConversion(tipo,
                                    [&](quorvex::TipoParametro t) { return quorvex::ConvierteSegmento(segmento, t); });
  }
  const auto texto = quorvex::ConvierteSegmento(segmento, quorvex::TipoParametro::Texto);
  // For the text type, the segment "null" converts to an empty string. Any other segment must come
  // back byte for byte.
  quorvex::fuzz::Exige(
      segmento == "null" ? std::get<std::string>(texto).empty() : std::get<std::string>(texto) == segmento,
      "a text segment is taken unchanged");
  return 0;
}
