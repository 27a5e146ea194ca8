#pragma once
// The texts the SDK bridge hands to the library: padded record fields, numbers
// and dates. Pure functions, safe from any thread; nothing here throws but
// std::bad_alloc.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/Ansi.h"
#include "db/Valor.h"

namespace quorvex {

// pCadena trimmed, followed by blanks and cut to its first pCuantos
// characters (not bytes): left-justified, blank-filled, truncated.
std::string RellenaCadena(std::string_view pCadena, std::size_t pCuantos);

// The shortest decimal text that reads back as the same number, always with
// "." whatever the locale ("85.34", "2", "1e+21"); -0 is "0".
std::string TextoNumero(double pValor);

// The date of a date-time as "MM/DD/YYYY" and as "YYYYMMDD".
std::string FechaMDA(db::FechaHora pFecha);
std::string FechaAMD(db::FechaHora pFecha);
// A date field of a record: pFecha (one of the texts above) and the 13
// blanks that fill the field's width.
std::string CampoFecha(std::string pFecha);

// The record field zeroed, then the UTF-8 text in the Windows ANSI code page
// copied into it: at most N-1 bytes, always followed by the terminating zero,
// so a text never runs into the next field.
template <std::size_t N>
void CopiaCampo(char (&pCampo)[N], std::string_view pTexto) {
  const std::string ansi = Utf8AAnsi(pTexto);
  std::memset(pCampo, 0, N);
  std::memcpy(pCampo, ansi.data(), std::min(ansi.size(), N - 1));
}

// A record with every byte zero, padding included (the library receives the
// raw bytes).
template <typename Registro>
Registro RegistroVacio() {
  Registro r;
  std::memset(&r, 0, sizeof r);
  return r;
}

}  // namespace quorvex
