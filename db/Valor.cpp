/*
 * Turns a millisecond date-time into the fixed "YYYY-MM-DD HH:MM:SS.mmm" text. Years 0 to 9999 are
 * filled in by hand, and any other year goes through snprintf.
 */
#include "db/Valor.h"

#include <cstdio>

namespace quorvex::db {

namespace {

// Writes v in the n characters before fin, zero-padded.
void Digitos(char* fin, unsigned v, int n) {
  // Fills digits right to left from `fin`, so only the low n digits of v are kept: v is taken
  // modulo 10^n.
  while (n-- > 0) {
    *--fin = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}

}  // namespace

std::string TextoFechaHora(FechaHora f) {
  using namespace std::chrono;
  // floor, not a cast, so a time before 1970 falls on the previous day and `f - dia` stays
  // non-negative for hh_mm_ss.
  const auto dia = floor<days>(f);
  const year_month_day fecha{dia};
  const hh_mm_ss hora{f - dia};
  const int anio = static_cast<int>(fecha.year());
  const auto mes = static_cast<unsigned>(fecha.month());
  const auto diaMes = static_cast<unsigned>(fecha.day());
  const auto horas = static_cast<unsigned>(hora.hours().count());
  const auto minutos = static_cast<unsigned>(hora.minutes().count());
  const auto segundos = static_cast<unsigned>(hora.seconds().count());
  const auto milisegundos = static_cast<unsigned>(hora.subseconds().count());
  if (anio < 0 || anio > 9999) {
    char texto[40];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02u %02u:%02u:%02u.%03u", anio, mes, diaMes, horas, minutos,
                  segundos, milisegundos);
    return texto;
  }
  // By hand: snprintf took 3,700 instructions a value, and a movement's
  // insert writes three of them.
  std::string texto = "0000-00-00 00:00:00.000";
  char* p = texto.data();
  // Each pointer is one past its field's last character. For example, p + 4 ends the year at
  // "2025" and p + 23 ends the milliseconds.
  Digitos(p + 4, static_cast<unsigned>(anio), 4);
  Digitos(p + 7, mes, 2);
  Digitos(p + 10, diaMes, 2);
  Digitos(p + 13, horas, 2);
  Digitos(p + 16, minutos, 2);
  Digitos(p + 19, segundos, 2);
  Digitos(p + 23, milisegundos, 3);
  return texto;
}

}  // namespace quorvex::db
