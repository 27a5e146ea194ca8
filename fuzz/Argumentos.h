#pragma once
// The checks of one converted argument, shared by the segment and the JSON
// body targets: what converts reads back from its own text, and what does not
// convert makes an error answer that is valid UTF-8 whatever the input held.
#include <cmath>
#include <string>
#include <variant>

#include "db/Valor.h"
#include "fuzz/Propiedades.h"
#include "hosting/rest/ArgumentosRest.h"
#include "hosting/rest/ErrorRest.h"
#include "hosting/rest/Json.h"

namespace quorvex::fuzz {

inline constexpr TipoParametro kTiposParametro[] = {TipoParametro::Texto, TipoParametro::Entero, TipoParametro::Doble,
                                                    TipoParametro::Booleano, TipoParametro::FechaHora};

// convierte: a call that converts one input to `tipo` (may throw ErrorTransporte).
template <typename Convierte>
void RevisaConversion(TipoParametro tipo, Convierte convierte) {
  Argumento argumento;
  try {
    argumento = convierte(tipo);
  } catch (const ErrorTransporte& e) {
    Exige(EsUtf8(ObjetoError(e.Mensaje())), "the error answer is valid UTF-8");
    return;
  }
  if (const auto* n = std::get_if<std::int32_t>(&argumento)) {
    Exige(tipo == TipoParametro::Entero, "an Integer only for an Integer parameter");
    Exige(std::get<std::int32_t>(ConvierteSegmento(std::to_string(*n), tipo)) == *n, "an Integer reads back");
  } else if (const auto* d = std::get_if<double>(&argumento)) {
    Exige(tipo == TipoParametro::Doble && std::isfinite(*d), "a Double is finite, for a Double parameter");
    std::string texto;
    AgregaDobleJson(texto, *d);
    Exige(std::get<double>(ConvierteSegmento(texto, tipo)) == *d, "a Double reads back from its JSON text");
  } else if (const auto* f = std::get_if<db::FechaHora>(&argumento)) {
    Exige(tipo == TipoParametro::FechaHora, "a date-time only for a TDateTime parameter");
    Exige(LeeFechaHora(db::TextoFechaHora(*f)) == *f, "a date-time reads back from its text");
  } else if (std::holds_alternative<bool>(argumento)) {
    Exige(tipo == TipoParametro::Booleano, "a Boolean only for a Boolean parameter");
  } else {
    Exige(tipo == TipoParametro::Texto, "a text only for a string parameter");
  }
}

}  // namespace quorvex::fuzz
