/*
 * Turns the path after the REST prefix into a RutaRest. Divide cuts it at "/" into at most a given
 * number of parts. Lee drops one empty trailing part, demands class and method, and strips the
 * method's quotes. LeeRutaRest then decodes every remaining part as an argument. LeeMetodoRest
 * asks for three parts, so everything past the method stays one unread piece.
 */
#include "hosting/rest/RutaRest.h"

#include <algorithm>

#include "hosting/rest/ErrorRest.h"

namespace quorvex {

namespace {

// -1 for anything but a hexadecimal digit, which DecodificaSegmento takes as a bad escape.
int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The segments of texto, at most `maximo`: the last holds the rest.
std::vector<std::string_view> Divide(std::string_view texto, std::size_t maximo) {
  std::vector<std::string_view> partes;
  // With maximo npos the cap never binds and the count of slashes sets the size.
  partes.reserve(std::min(maximo, static_cast<std::size_t>(std::ranges::count(texto, '/')) + 1));
  for (;;) {
    // Once maximo - 1 parts are taken, npos makes the rest one part: "C/M/a/b" with maximo 3 gives
    // "C", "M", "a/b".
    const auto barra = partes.size() + 1 < maximo ? texto.find('/') : std::string_view::npos;
    partes.push_back(texto.substr(0, barra));
    if (barra == std::string_view::npos) return partes;
    texto.remove_prefix(barra + 1);
  }
}

std::string Segmento(std::string_view parte) {
  // A part without "%" is copied as it stands, skipping the decoding loop.
  return parte.find('%') == std::string_view::npos ? std::string(parte) : DecodificaSegmento(parte);
}

// The path split into at most `maximo` segments, and its class and method read.
std::pair<RutaRest, std::vector<std::string_view>> Lee(std::string_view resto, std::size_t maximo) {
  std::vector<std::string_view> partes = Divide(resto, maximo);
  // "C/M/" leaves one empty last part; only that one is dropped, so "C/M//" still keeps one empty
  // argument.
  if (partes.back().empty()) partes.pop_back();
  if (partes.size() < 2)
    throw ErrorTransporte("Invalid request format. /className/methodName and eventual parameters expected.");
  RutaRest ruta;
  ruta.clase = Segmento(partes[0]);
  ruta.metodo = Segmento(partes[1]);
  // At least two characters, so a lone quote is not taken as a quoted name.
  if (ruta.metodo.size() >= 2 && ruta.metodo.front() == '"' && ruta.metodo.back() == '"') {
    ruta.metodo = ruta.metodo.substr(1, ruta.metodo.size() - 2);
    ruta.entreComillas = true;
  }
  return {std::move(ruta), std::move(partes)};
}

}  // namespace

std::string DecodificaSegmento(std::string_view segmento) {
  std::string texto;
  texto.reserve(segmento.size());
  // The runs between escapes go in whole: a movement's text is hundreds of bytes.
  for (std::string_view resto = segmento;;) {
    const auto escape = resto.find('%');
    texto.append(resto.substr(0, escape));
    if (escape == std::string_view::npos) return texto;
    // Both digits must lie inside the segment: "%4" at the end gives -1 here, and a -1 in alto
    // carries into bajo, so one check covers both.
    const int alto = escape + 2 < resto.size() ? ValorHex(resto[escape + 1]) : -1;
    const int bajo = alto >= 0 ? ValorHex(resto[escape + 2]) : -1;
    if (bajo < 0) throw ErrorPeticion("Invalid URL encoding in path segment \"" + std::string(segmento) + "\".");
    // "%41" gives 4 * 16 + 1 = 65.
    texto += static_cast<char>(alto * 16 + bajo);
    resto.remove_prefix(escape + 3);
  }
}

RutaRest LeeRutaRest(std::string_view resto) {
  auto [ruta, partes] = Lee(resto, std::string_view::npos);
  // Lee guarantees at least two parts, so this never wraps.
  ruta.argumentos.reserve(partes.size() - 2);
  for (std::size_t i = 2; i < partes.size(); ++i) ruta.argumentos.push_back(Segmento(partes[i]));
  return std::move(ruta);
}

RutaRest LeeMetodoRest(std::string_view resto) { return Lee(resto, 3).first; }

}  // namespace quorvex
