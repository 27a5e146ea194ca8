/*
 * Converts the texts that cross the library's entry points: fixed-width and zero-terminated
 * Windows-1252 inputs become trimmed UTF-8, UTF-8 goes back into bounded Windows-1252 buffers, and
 * value texts become dates, numbers and column values. Each parser trims first and throws ErrorSdk
 * for anything it cannot read whole; ValorDeColumna picks the parser from the column's declared
 * type.
 */
#include "sdk/libreria/ValoresSdk.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>

#include "base/Ansi.h"
#include "base/Utiles.h"
#include "sdk/libreria/CodigosSdk.h"

namespace quorvex::sdk {

namespace {

bool Digitos(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// Called only on text Digitos accepted, so the parse cannot fail.
int Numero(std::string_view t) {
  int n = 0;
  std::from_chars(t.data(), t.data() + t.size(), n);
  return n;
}

}  // namespace

std::string TextoCampo(const char* pCampo, std::size_t pAncho) {
  if (pCampo == nullptr) return {};
  // strnlen stops at the width, so a field filled to its last byte with no zero is still read
  // within bounds.
  return AnsiAUtf8(Recorta(std::string_view(pCampo, strnlen(pCampo, pAncho))));
}

std::string TextoArgumento(const char* pTexto) {
  return pTexto == nullptr ? std::string() : AnsiAUtf8(Recorta(std::string_view(pTexto)));
}

void CopiaAnsi(const std::string& pTexto, char* pDestino, int pLargo) {
  if (pDestino == nullptr || pLargo < 1) return;
  const std::string ansi = Utf8AAnsi(pTexto);
  // One byte is kept for the terminator: with pLargo 5, "ABCDEFG" is stored as "ABCD".
  const std::size_t n = std::min(ansi.size(), static_cast<std::size_t>(pLargo - 1));
  std::memcpy(pDestino, ansi.data(), n);
  pDestino[n] = '\0';
}

db::FechaHora LeeFecha(std::string_view pTexto) {
  const std::string_view t = Recorta(pTexto);
  int anio = 0, mes = 0, dia = 0;
  // Formats are tried in this order and only their leading characters are checked, so "01/31/2024
  // 10:00" reads as January 31.
  if (t.size() >= 10 && t[2] == '/' && t[5] == '/' && Digitos(t.substr(0, 2)) && Digitos(t.substr(3, 2)) &&
      Digitos(t.substr(6, 4))) {
    mes = Numero(t.substr(0, 2));
    dia = Numero(t.substr(3, 2));
    anio = Numero(t.substr(6, 4));
  } else if (t.size() >= 10 && t[4] == '-' && t[7] == '-' && Digitos(t.substr(0, 4)) && Digitos(t.substr(5, 2)) &&
             Digitos(t.substr(8, 2))) {
    anio = Numero(t.substr(0, 4));
    mes = Numero(t.substr(5, 2));
    dia = Numero(t.substr(8, 2));
  } else if (t.size() >= 8 && Digitos(t.substr(0, 8))) {
    anio = Numero(t.substr(0, 4));
    mes = Numero(t.substr(4, 2));
    dia = Numero(t.substr(6, 2));
  } else {
    throw ErrorSdk(kFechaNoValida, std::string(t));
  }
  using namespace std::chrono;
  const year_month_day fecha{year{anio}, month(static_cast<unsigned>(mes)), day(static_cast<unsigned>(dia))};
  // Ranges are checked only here: "02/30/2024" parses into month 2, day 30 and is refused.
  if (!fecha.ok()) throw ErrorSdk(kFechaNoValida, std::string(t));
  return time_point_cast<milliseconds>(sys_days(fecha));
}

double LeeNumero(std::string_view pTexto) {
  const std::string_view t = Recorta(pTexto);
  double valor = 0;
  const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), valor);
  // The whole trimmed text must be consumed and finite: "1,5" stops at the comma and "inf" is not
  // finite, so both are refused.
  if (t.empty() || error != std::errc() || fin != t.data() + t.size() || !std::isfinite(valor))
    throw ErrorSdk(kValorNoValido, std::string(t));
  return valor;
}

std::int32_t LeeEntero(std::string_view pTexto) {
  const double valor = LeeNumero(pTexto);
  // Refuses fractions and magnitudes above 2147483647: 3.0 gives 3, 3.5 is refused.
  if (valor != std::trunc(valor) || std::fabs(valor) > 2147483647.0)
    throw ErrorSdk(kValorNoValido, std::string(pTexto));
  return static_cast<std::int32_t>(valor);
}

db::Valor ValorDeColumna(db::TipoDato pTipo, const std::string& pTexto) {
  switch (pTipo) {
    case db::TipoDato::Entero:
    // Boolean columns take an integer text, read like any other integer.
    case db::TipoDato::Booleano:
      return std::int64_t{LeeEntero(pTexto)};
    case db::TipoDato::Doble:
      return LeeNumero(pTexto);
    case db::TipoDato::FechaHora:
      return LeeFecha(pTexto);
    default:
      return pTexto;
  }
}

}  // namespace quorvex::sdk
