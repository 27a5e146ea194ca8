/*
 * Text helpers shared by the services: literal replacement, strict integer parsing, dates read
 * from fixed slices of "YYYY-MM-DD" text, today's local date, random UUID text and JSON string
 * writing. Sustituye is built on one-pass ReemplazaTodo, and StringToFecha reads its slices
 * through EnteroEn and TextoAEntero. AgregaDatoJson appends "name": "value" pairs through
 * AgregaTextoJson, which sorts each byte with the kClase table and checks non-ASCII bytes with
 * LeeSecuenciaUtf8.
 */
#include "core/Texto.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>

#include "base/Utf8.h"

namespace quorvex {

namespace {

// A single left-to-right pass over non-overlapping matches; inserted text is not searched again.
// pbuscar must not be empty, because an empty match at desde would never advance; Sustituye checks
// for that.
std::string ReemplazaTodo(const std::string& pbuscar, const std::string& pRemplazar, const std::string& pCadena) {
  std::string resultado;
  std::size_t desde = 0;
  for (std::size_t encontrado; (encontrado = pCadena.find(pbuscar, desde)) != std::string::npos;
       desde = encontrado + pbuscar.size()) {
    resultado.append(pCadena, desde, encontrado - desde).append(pRemplazar);
  }
  return resultado.append(pCadena, desde);
}

// The integer at a fixed slice of pTexto; pDefecto when the slice is missing
// or is not a number.
int EnteroEn(const std::string& pTexto, std::size_t inicio, std::size_t largo, int pDefecto) {
  if (inicio >= pTexto.size()) return pDefecto;
  return TextoAEntero(std::string_view(pTexto).substr(inicio, largo), pDefecto);
}

}  // namespace

// The whole text must be the number. Anything else gives pDefecto: an empty text, a leading space
// or '+', trailing characters such as "12a", or a value outside int.
int TextoAEntero(std::string_view pTexto, int pDefecto) {
  int valor = 0;
  const auto [fin, error] = std::from_chars(pTexto.data(), pTexto.data() + pTexto.size(), valor);
  if (error != std::errc{} || fin != pTexto.data() + pTexto.size()) return pDefecto;
  return valor;
}

// A shorter replacement is applied again until no match remains, for example ("aa", "a", "aaaa")
// gives "aa" and then "a". An equal or longer one makes a single pass, so matches it creates stay
// in the text.
std::string Sustituye(const std::string& pbuscar, const std::string& pRemplazar, const std::string& pCadena) {
  if (pbuscar.empty()) return pCadena;
  std::string resultado = ReemplazaTodo(pbuscar, pRemplazar, pCadena);
  // Each further pass shortens the text, so the repetition ends.
  while (pRemplazar.size() < pbuscar.size() && resultado.find(pbuscar) != std::string::npos) {
    resultado = ReemplazaTodo(pbuscar, pRemplazar, resultado);
  }
  return resultado;
}

// Separators are not checked. Missing slices take defaults, so "" gives 2014-01-01 and "2024"
// gives 2024-01-01. Negative parts raise ErrorFecha, and so does an impossible day such as
// "2024-02-30", through ok().
std::chrono::year_month_day StringToFecha(const std::string& pFecha) {
  const int anio = EnteroEn(pFecha, 0, 4, 2014);
  const int mes = EnteroEn(pFecha, 5, 2, 1);
  const int dia = EnteroEn(pFecha, 8, 2, 1);
  if (anio < 1 || mes < 1 || dia < 1) throw ErrorFecha("Fecha no válida: \"" + pFecha + "\"");
  const std::chrono::year_month_day fecha{std::chrono::year{anio}, std::chrono::month(static_cast<unsigned>(mes)),
                                          std::chrono::day(static_cast<unsigned>(dia))};
  if (!fecha.ok()) throw ErrorFecha("Fecha no válida: \"" + pFecha + "\"");
  return fecha;
}

// tm_year counts from 1900 and tm_mon from 0, hence the offsets.
std::chrono::year_month_day HoyLocal() {
  const std::time_t ahora = std::time(nullptr);
  std::tm local{};
  localtime_r(&ahora, &local);
  return {std::chrono::year{local.tm_year + 1900}, std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
          std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

// Four 32-bit draws fill the 16 bytes. Version and variant bits are then forced, for example 0xA7
// in byte 6 becomes 0x47, and the text is uppercase 8-4-4-4-12 hex: 36 characters plus the NUL.
std::string Creauuid() {
  thread_local std::random_device azar;
  std::uint8_t bytes[16];
  for (std::size_t k = 0; k < sizeof bytes; k += 4) {
    const std::uint32_t palabra = azar();
    for (std::size_t j = 0; j < 4; ++j) bytes[k + j] = static_cast<std::uint8_t>(palabra >> (8 * j));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4: random
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  char texto[37];
  std::snprintf(texto, sizeof texto, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return texto;
}

// Runs of characters that need no escape are copied whole: this is the hot
// path of every data set. The escapes are the writer's own (\" \\ \b \f \n
// \r \t, \u00XX for other control characters, NUL included); well-formed
// UTF-8 passes through and each ill-formed sequence becomes U+FFFD, so the
// answer is UTF-8 whatever the data holds.
namespace {

enum Clase : unsigned char { kTal, kEscape, kNoAscii };

// Bytes 0x00–0x1F, '"' and '\\' need an escape, and 0x80–0xFF start a multi-byte check; everything
// else, 0x7F included, is copied as it stands.
constexpr std::array<Clase, 256> kClase = [] {
  std::array<Clase, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = kEscape;
  t['"'] = t['\\'] = kEscape;
  for (int c = 0x80; c < 0x100; ++c) t[c] = kNoAscii;
  return t;
}();

constexpr std::string_view kReemplazo = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

void AgregaTextoJson(std::string& destino, std::string_view texto) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  destino += '"';
  // Start of the bytes read but not yet appended. It is flushed only before an escape or a
  // replacement, so valid multi-byte sequences stay inside the run.
  std::size_t corrida = 0;
  for (std::size_t i = 0; i < texto.size();) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if (kClase[c] == kTal) {
      ++i;
      continue;
    }
    if (kClase[c] == kNoAscii) {
      const SecuenciaUtf8 secuencia = LeeSecuenciaUtf8(texto.substr(i));
      if (!secuencia.valida) {
        destino.append(texto.data() + corrida, i - corrida);
        destino += kReemplazo;
        corrida = i + secuencia.largo;
      }
      i += secuencia.largo;
      continue;
    }
    destino.append(texto.data() + corrida, i - corrida);
    corrida = ++i;
    switch (c) {
      case '"':
        destino += "\\\"";
        break;
      case '\\':
        destino += "\\\\";
        break;
      case '\b':
        destino += "\\b";
        break;
      case '\f':
        destino += "\\f";
        break;
      case '\n':
        destino += "\\n";
        break;
      case '\r':
        destino += "\\r";
        break;
      case '\t':
        destino += "\\t";
        break;
      default:
        destino += "\\u00";
        destino += kHex[c >> 4];
        destino += kHex[c & 0xF];
    }
  }
  destino.append(texto.data() + corrida, texto.size() - corrida);
  destino += '"';
}

// A comma goes in only when pJson already holds something, and no braces are added, so the caller
// wraps the pairs. Both sides are always written as JSON strings: ("a", "1") then ("b", "2") gives
// "a": "1","b": "2" with each name and value in quotes.
void AgregaDatoJson(std::string& pJson, std::string_view pDato, std::string_view pValor) {
  if (!pJson.empty()) pJson += ',';
  AgregaTextoJson(pJson, pDato);
  pJson += ": ";
  AgregaTextoJson(pJson, pValor);
}

}  // namespace quorvex
