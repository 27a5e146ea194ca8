#pragma once
// The texts and numbers that cross the library's entry points: record fields
// and value texts arrive in Windows-1252, numbers with a point, dates as
// "MM/DD/YYYY" or "YYYYMMDD" (followed by blanks). Pure, safe from any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/Valor.h"

namespace quorvex::sdk {

// A fixed-width record field or a zero-terminated argument: up to its first
// zero byte (or its whole width), trimmed, converted to UTF-8.
std::string TextoCampo(const char* pCampo, std::size_t pAncho);
std::string TextoArgumento(const char* pTexto);

// UTF-8 text into a Windows-1252 buffer of pLargo bytes, cut to fit, always
// zero-terminated (nothing written when pLargo < 1).
void CopiaAnsi(const std::string& pTexto, char* pDestino, int pLargo);

// Each throws ErrorSdk (kFechaNoValida, kValorNoValido) when the text is not one.
// "MM/DD/YYYY", "YYYYMMDD" or "YYYY-MM-DD", anything after it ignored; 00:00.
db::FechaHora LeeFecha(std::string_view pTexto);
double LeeNumero(std::string_view pTexto);
std::int32_t LeeEntero(std::string_view pTexto);

// The value a column of that declared type takes from a text.
db::Valor ValorDeColumna(db::TipoDato pTipo, const std::string& pTexto);

}  // namespace quorvex::sdk
