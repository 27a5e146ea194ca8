#pragma once
// Reading UTF-8 one sequence at a time, for the texts the server sends: data,
// messages and echoed arguments may hold bytes that are not UTF-8, and a cut
// must not split a character. Header-only, pure, safe from any thread.
#include <cstddef>
#include <string_view>

namespace quorvex {

// The UTF-8 sequence that begins a text: its length in bytes, and whether it
// is a well-formed character. An ill-formed one is the longest start of a
// well-formed sequence (at least one byte), which stands for one U+FFFD.
struct SecuenciaUtf8 {
  std::size_t largo;
  bool valida;
};

constexpr SecuenciaUtf8 LeeSecuenciaUtf8(std::string_view texto) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(texto[i]); };
  const unsigned char primero = byte(0);
  if (primero < 0x80) return {1, true};
  // Length and the range of the second byte, which rules out overlong forms,
  // surrogates and code points beyond U+10FFFF.
  std::size_t largo = 0;
  unsigned char menor = 0x80, mayor = 0xBF;
  if (primero >= 0xC2 && primero <= 0xDF) {
    largo = 2;
  } else if (primero >= 0xE0 && primero <= 0xEF) {
    largo = 3;
    if (primero == 0xE0) menor = 0xA0;
    if (primero == 0xED) mayor = 0x9F;
  } else if (primero >= 0xF0 && primero <= 0xF4) {
    largo = 4;
    if (primero == 0xF0) menor = 0x90;
    if (primero == 0xF4) mayor = 0x8F;
  } else {
    return {1, false};
  }
  for (std::size_t i = 1; i < largo; ++i) {
    if (i >= texto.size()) return {i, false};
    const unsigned char b = byte(i);
    if (b < menor || b > mayor) return {i, false};
    menor = 0x80;
    mayor = 0xBF;
  }
  return {largo, true};
}

// The first `caracteres` characters of the text; an ill-formed sequence counts
// as the one character that replaces it.
constexpr std::string_view PrefijoEnCaracteres(std::string_view texto, std::size_t caracteres) {
  std::size_t fin = 0;
  for (; caracteres > 0 && fin < texto.size(); --caracteres) fin += LeeSecuenciaUtf8(texto.substr(fin)).largo;
  return texto.substr(0, fin);
}

}  // namespace quorvex
