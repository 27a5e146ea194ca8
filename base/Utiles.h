#pragma once
// Small helpers of every layer: trimming, comparison without regard to case,
// the identity of a file on disk. Header-only, so that the SQL functions
// module (db/extension) builds from the same text without our libraries.
// Pure functions, safe from any thread.
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvex {

// What Recorta takes away by default: every ASCII white-space character.
inline constexpr std::string_view kEspacios = " \t\r\n\f\v";

// pTexto without the characters of pBlancos at either end. Each caller names
// the blanks its input may carry: a text from a path segment keeps its tabs,
// a header value loses them.
constexpr std::string_view Recorta(std::string_view pTexto, std::string_view pBlancos = kEspacios) {
  const auto inicio = pTexto.find_first_not_of(pBlancos);
  if (inicio == std::string_view::npos) return {};
  return pTexto.substr(inicio, pTexto.find_last_not_of(pBlancos) - inicio + 1);
}

// ASCII letters folded, as database servers compare names; other bytes
// (UTF-8 included) compared as they are.
constexpr char MinusculaAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with its ASCII letters folded to lower case.
inline std::string MinusculasAscii(std::string_view pTexto) {
  std::string r(pTexto);
  for (char& c : r) c = MinusculaAscii(c);
  return r;
}

// From the last letter: names of one length that differ mostly differ there
// (numbered series such as CTEXTOEXTRA1 to 3), which settles them at once.
constexpr bool IgualSinMayusculas(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.rbegin(), a.rend(), b.rbegin(),
                                            [](char x, char y) { return MinusculaAscii(x) == MinusculaAscii(y); });
}

// The file on disk a path names now: a file replaced under the same path (a
// restored backup, a store written anew) is another file.
struct IdentidadArchivo {
  dev_t dispositivo = 0;
  ino_t inodo = 0;
  bool operator==(const IdentidadArchivo&) const = default;
};

// Zeros when the file cannot be read.
inline IdentidadArchivo IdentidadDe(const std::filesystem::path& pRuta) {
  struct stat datos {};
  if (::stat(pRuta.c_str(), &datos) != 0) return {};
  return {datos.st_dev, datos.st_ino};
}

}  // namespace quorvex
