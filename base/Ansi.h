#pragma once
// Texts between UTF-8 (everything inside the server) and the Windows ANSI
// code page 1252 (the SDK library's records and arguments). Header-only, pure,
// safe from any thread.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Utf8.h"

namespace quorvex {

namespace detalle_ansi {
// The code points of bytes 0x80..0x9F; 0 marks the five bytes 1252 leaves undefined.
inline constexpr std::array<char32_t, 32> kAlto = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

inline void AgregaUtf8(std::string& salida, char32_t c) {
  if (c < 0x80) {
    salida += static_cast<char>(c);
  } else if (c < 0x800) {
    salida += static_cast<char>(0xC0 | (c >> 6));
    salida += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    salida += static_cast<char>(0xE0 | (c >> 12));
    salida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    salida += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace detalle_ansi

// Each character the code page has becomes its byte; any other character, and
// any byte sequence that is not UTF-8, becomes "?".
inline std::string Utf8AAnsi(std::string_view texto) {
  std::string salida;
  salida.reserve(texto.size());
  while (!texto.empty()) {
    const SecuenciaUtf8 s = LeeSecuenciaUtf8(texto);
    char32_t c = 0;
    if (!s.valida) {
      c = U'?';
    } else {
      const auto b = [&](std::size_t i) { return static_cast<unsigned char>(texto[i]); };
      switch (s.largo) {
        case 1: c = b(0); break;
        case 2: c = (char32_t(b(0) & 0x1F) << 6) | (b(1) & 0x3F); break;
        case 3: c = (char32_t(b(0) & 0x0F) << 12) | (char32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F); break;
        default: c = U'?';
      }
    }
    char byte = '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      byte = static_cast<char>(c);
    } else {
      for (std::size_t i = 0; i < detalle_ansi::kAlto.size(); ++i)
        if (detalle_ansi::kAlto[i] == c && c != 0) byte = static_cast<char>(0x80 + i);
    }
    salida += byte;
    texto.remove_prefix(s.largo);
  }
  return salida;
}

// Each byte becomes its character; the five undefined bytes become U+FFFD.
inline std::string AnsiAUtf8(std::string_view texto) {
  std::string salida;
  salida.reserve(texto.size() + texto.size() / 4);
  for (const char ch : texto) {
    const auto b = static_cast<unsigned char>(ch);
    char32_t c = b;
    if (b >= 0x80 && b <= 0x9F) c = detalle_ansi::kAlto[b - 0x80] != 0 ? detalle_ansi::kAlto[b - 0x80] : 0xFFFD;
    detalle_ansi::AgregaUtf8(salida, c);
  }
  return salida;
}

}  // namespace quorvex
