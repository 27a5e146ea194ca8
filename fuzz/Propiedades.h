#pragma once
// What every fuzz target checks besides crashes: a broken property aborts, so
// libFuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/Utf8.h"

namespace quorvex::fuzz {

inline void Exige(bool cumple, const char* propiedad) {
  if (cumple) return;
  std::fprintf(stderr, "Property broken: %s\n", propiedad);
  std::abort();
}

inline bool EsUtf8(std::string_view texto) {
  while (!texto.empty()) {
    const auto secuencia = LeeSecuenciaUtf8(texto);
    if (!secuencia.valida) return false;
    texto.remove_prefix(secuencia.largo);
  }
  return true;
}

}  // namespace quorvex::fuzz
