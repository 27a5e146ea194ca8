#pragma once
// The REST path of a remote call as a client writes it.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace quorvex::pruebas {

// A path segment: every byte but letters, digits and "-._~" percent-encoded.
inline std::string Segmento(const std::string& texto) {
  std::string r;
  for (unsigned char c : texto) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      r += hex;
    }
  }
  return r;
}

// "/datasnap/rest/TServerMethodsSync/" + the method + one segment per argument.
inline std::string RutaMetodo(const std::string& metodo, const std::vector<std::string>& argumentos) {
  std::string ruta = "/datasnap/rest/TServerMethodsSync/" + metodo;
  for (const std::string& a : argumentos) ruta += "/" + Segmento(a);
  return ruta;
}

}  // namespace quorvex::pruebas
