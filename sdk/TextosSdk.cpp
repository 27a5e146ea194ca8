/*
 * Implements the text helpers the bridge writes into SDK records: fixed-width padding, locale-free
 * numbers, and dates built from the calendar day a date-time falls on.
 */
#include "sdk/TextosSdk.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "base/Utf8.h"
#include "base/Utiles.h"

namespace quorvex {

namespace {

std::chrono::year_month_day Dia(db::FechaHora pFecha) {
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(pFecha)};
}

}  // namespace

std::string RellenaCadena(std::string_view pCadena, std::size_t pCuantos) {
  std::string texto(Recorta(pCadena));
  // Appending pCuantos blanks leaves at least pCuantos characters before the cut, so "AB" cut to 5
  // becomes "AB" followed by three blanks.
  texto.append(pCuantos, ' ');
  return std::string(PrefijoEnCaracteres(texto, pCuantos));
}

std::string TextoNumero(double pValor) {
  // Comparing with 0 catches -0 too, which to_chars would print as "-0".
  if (pValor == 0) return "0";
  char texto[32];  // room for any double's shortest form
  return std::string(texto, std::to_chars(texto, texto + sizeof texto, pValor).ptr);
}

std::string FechaMDA(db::FechaHora pFecha) {
  const auto d = Dia(pFecha);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02u/%02u/%04d", static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()),
                static_cast<int>(d.year()));
  return texto;
}

std::string FechaAMD(db::FechaHora pFecha) {
  const auto d = Dia(pFecha);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d%02u%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                static_cast<unsigned>(d.day()));
  return texto;
}

std::string CampoFecha(std::string pFecha) {
  // 13 blanks bring MM/DD/YYYY to 23 bytes, which fills AFECHA[24] along with the zero.
  constexpr std::size_t kBlancos = 13;
  pFecha.append(kBlancos, ' ');
  return pFecha;
}

}  // namespace quorvex
