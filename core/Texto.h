#pragma once
// Text helpers that assemble SQL and data texts.
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvex {

// Every occurrence of pbuscar replaced by pRemplazar (case-sensitive). When
// pRemplazar is shorter than pbuscar the replacement repeats while the result
// still holds pbuscar ("  " -> " " leaves no double blank); otherwise one pass
// is made, because repeating a replacement that is not shorter need not end
// (it may contain pbuscar, or form it anew at every pass: "ba" -> "aabb" in
// "baa"). Empty pbuscar: unchanged.
std::string Sustituye(const std::string& pbuscar, const std::string& pRemplazar, const std::string& pCadena);

// The integer that the whole of pTexto spells, pDefecto when it is not one
// ("8081" -> 8081; "", "8a", " 8" -> pDefecto).
int TextoAEntero(std::string_view pTexto, int pDefecto);

// Raised for an impossible date such as 2024-02-30.
class ErrorFecha : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The date at the fixed positions of "YYYY-MM-DD...", at 00:00. Non-numeric
// parts default to 2014, 1, 1.
std::chrono::year_month_day StringToFecha(const std::string& pFecha);

// Today's date in the server's local time zone.
std::chrono::year_month_day HoyLocal();

// A new random GUID: 8-4-4-4-12 upper-case hex digits, no braces.
std::string Creauuid();

// Appends the text as a JSON string literal: \" \\ \b \f \n \r \t and \u00XX
// for the other control characters; each ill-formed UTF-8 sequence becomes
// U+FFFD, so the literal is valid JSON whatever the text holds.
void AgregaTextoJson(std::string& destino, std::string_view texto);

// Appends the member "pDato": "pValor" to a JSON object body under
// construction, after a comma when pJson is not empty; both texts escaped.
void AgregaDatoJson(std::string& pJson, std::string_view pDato, std::string_view pValor);

}  // namespace quorvex
