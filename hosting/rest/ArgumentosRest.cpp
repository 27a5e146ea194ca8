/*
 * Turns REST inputs into Argumento values by TipoParametro. Path segments and JSON values both end
 * in ConvierteTexto; JSON values other than strings get there after being written back out as JSON
 * text. A null in either form takes ArgumentoNulo's value, and a failed conversion throws
 * ErrorTransporte naming the text and NombreTipo's name.
 */
#include "hosting/rest/ArgumentosRest.h"

#include <charconv>
#include <cmath>

#include "hosting/rest/ErrorRest.h"
#include "hosting/rest/Json.h"

namespace quorvex {

namespace {

// These are the names the ErrorTransporte message shows; "?" is only for a value outside the
// enumerators.
std::string_view NombreTipo(TipoParametro tipo) {
  switch (tipo) {
    case TipoParametro::Texto:
      return "string";
    case TipoParametro::Entero:
      return "Integer";
    case TipoParametro::Doble:
      return "Double";
    case TipoParametro::Booleano:
      return "Boolean";
    case TipoParametro::FechaHora:
      return "TDateTime";
  }
  return "?";
}

std::optional<bool> LeeBooleano(std::string_view texto) {
  if (texto == "true") return true;
  if (texto == "false") return false;
  return std::nullopt;
}

// The whole text must be the number.
template <typename Numero>
std::optional<Numero> LeeNumero(std::string_view texto) {
  // from_chars takes no leading blank or '+'. "12x" stops at 'x' and "2147483648" is out of range
  // for int32; both give nullopt.
  Numero numero{};
  const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), numero);
  if (error != std::errc{} || fin != texto.data() + texto.size()) return std::nullopt;
  return numero;
}

// No bound is checked here, so the caller checks the length first. "0425" read from 0 for 4 builds
// 0, 4, 42, 425.
std::optional<int> Digitos(std::string_view texto, std::size_t desde, std::size_t cuantos) {
  int n = 0;
  for (std::size_t i = desde; i < desde + cuantos; ++i) {
    if (texto[i] < '0' || texto[i] > '9') return std::nullopt;
    n = n * 10 + (texto[i] - '0');
  }
  return n;
}

// The boolean words are parsed once for every type, and Entero and Doble take them as 1 and 0.
// std::isfinite turns away the "inf" and "nan" that from_chars accepts for double.
Argumento ConvierteTexto(std::string_view texto, TipoParametro tipo) {
  const auto booleano = LeeBooleano(texto);
  switch (tipo) {
    case TipoParametro::Texto:
      return std::string(texto);
    case TipoParametro::Entero:
      if (booleano) return std::int32_t{*booleano ? 1 : 0};
      if (auto n = LeeNumero<std::int32_t>(texto)) return *n;
      break;
    case TipoParametro::Doble:
      if (booleano) return *booleano ? 1.0 : 0.0;
      if (auto d = LeeNumero<double>(texto); d && std::isfinite(*d)) return *d;
      break;
    case TipoParametro::Booleano:
      if (booleano) return *booleano;
      break;
    case TipoParametro::FechaHora:
      if (auto f = LeeFechaHora(texto)) return *f;
      break;
  }
  throw ErrorTransporte("Cannot convert JSON value " + std::string(texto) + " input into " +
                        std::string(NombreTipo(tipo)));
}

}  // namespace

Argumento ArgumentoNulo(TipoParametro tipo) {
  switch (tipo) {
    case TipoParametro::Texto:
      return std::string();
    case TipoParametro::Entero:
      return std::int32_t{0};
    case TipoParametro::Doble:
      return 0.0;
    case TipoParametro::Booleano:
      return false;
    case TipoParametro::FechaHora:
      return kFechaHoraCero;
  }
  return std::string();
}

Argumento ConvierteSegmento(std::string_view segmento, TipoParametro tipo) {
  if (segmento == "null") return ArgumentoNulo(tipo);
  return ConvierteTexto(segmento, tipo);
}

Argumento ConvierteValorJson(const rapidjson::Value& valor, TipoParametro tipo) {
  if (valor.IsNull()) return ArgumentoNulo(tipo);
  // A string's contents go in without quotes, so the JSON string "null" is text here, not the null
  // argument.
  if (valor.IsString()) return ConvierteTexto({valor.GetString(), valor.GetStringLength()}, tipo);
  // Numbers, true/false, objects and arrays convert from their JSON text.
  std::string texto;
  // For example, the number 3 for Doble gives "3" and then 3.0, and true for Entero gives "true"
  // and then 1.
  SalidaTexto salida(texto);
  EscritorJson escritor(salida);
  valor.Accept(escritor);
  return ConvierteTexto(texto, tipo);
}

std::optional<db::FechaHora> LeeFechaHora(std::string_view texto) {
  using namespace std::chrono;
  // The length and the separator positions are checked before any digits are read, so Digitos
  // never reads past the end.
  if (texto.size() != 19 && texto.size() != 23) return std::nullopt;
  if (texto[4] != '-' || texto[7] != '-' || (texto[10] != ' ' && texto[10] != 'T') || texto[13] != ':' ||
      texto[16] != ':' || (texto.size() == 23 && texto[19] != '.'))
    return std::nullopt;
  const auto anio = Digitos(texto, 0, 4), mes = Digitos(texto, 5, 2), dia = Digitos(texto, 8, 2);
  const auto hora = Digitos(texto, 11, 2), minuto = Digitos(texto, 14, 2), segundo = Digitos(texto, 17, 2);
  const auto milis = texto.size() == 23 ? Digitos(texto, 20, 3) : std::optional<int>(0);
  if (!anio || !mes || !dia || !hora || !minuto || !segundo || !milis) return std::nullopt;
  const year_month_day fecha{year{*anio}, month{static_cast<unsigned>(*mes)}, day{static_cast<unsigned>(*dia)}};
  // year_month_day::ok rejects a day beyond its month, such as day 31 in month 4. Hour, minute and
  // second are bounded here because adding them to sys_days would carry into the next unit.
  if (!fecha.ok() || *hora > 23 || *minuto > 59 || *segundo > 59) return std::nullopt;
  return sys_days(fecha) + hours(*hora) + minutes(*minuto) + seconds(*segundo) + milliseconds(*milis);
}

}  // namespace quorvex
