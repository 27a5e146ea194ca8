#include "hosting/rest/Json.h"

#include <rapidjson/internal/dtoa.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace quorvex {

namespace {

// Amounts (prices, costs, percentages) have a few decimals. Below kTopeFijo a
// value with at most kDecimales decimals is that many-decimal integer m over
// 10^kDecimales, m exact in a double, and the nearest such decimal is the only
// one within half a unit in the last place of the value; so when m / 10^k
// gives the value back, m with its trailing zeros dropped is the shortest
// form, written without the general algorithm.
constexpr int kDecimales = 6;
constexpr std::uint64_t kEscala = 1'000'000;
constexpr double kTopeFijo = 1e9;

void AgregaEnteroSinSigno(std::string& destino, std::uint64_t n) {
  char cifras[24];
  destino.append(cifras, std::to_chars(cifras, cifras + sizeof cifras, n).ptr);
}

}  // namespace

void AgregaDobleJson(std::string& destino, double d) {
  if (!std::isfinite(d)) {
    destino += "null";
    return;
  }
  const double a = std::fabs(d);
  if (a < kTopeFijo) {
    const auto m = static_cast<std::uint64_t>(std::nearbyint(a * kEscala));
    if (static_cast<double>(m) / kEscala == a) {
      if (std::signbit(d)) destino += '-';  // also "-0.0", as the writer
      AgregaEnteroSinSigno(destino, m / kEscala);
      auto fraccion = static_cast<std::uint32_t>(m % kEscala);
      if (fraccion == 0) {
        destino += ".0";
        return;
      }
      char cifras[kDecimales];
      int largo = kDecimales;
      while (fraccion % 10 == 0) {
        fraccion /= 10;
        --largo;
      }
      for (int i = largo - 1; i >= 0; --i, fraccion /= 10) cifras[i] = static_cast<char>('0' + fraccion % 10);
      destino += '.';
      destino.append(cifras, static_cast<std::size_t>(largo));
      return;
    }
  }
  char cifras[32];
  destino.append(cifras, rapidjson::internal::dtoa(d, cifras));
}

namespace {

// "0.0", "-0e126": a number the library reads as a double whose digits before
// the exponent are all zeros. A plain "0" stays an integer.
bool EsCeroConExponenteOFraccion(std::string_view numero) {
  const auto exponente = numero.find_first_of("eE");
  const auto significando = numero.substr(0, exponente);
  if (exponente == std::string_view::npos && significando.find('.') == std::string_view::npos) return false;
  return significando.find_first_not_of("-0.") == std::string_view::npos;
}

// Hands the reader's events to the document, counting open arrays and objects.
class LimiteProfundidad : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, LimiteProfundidad> {
 public:
  explicit LimiteProfundidad(rapidjson::Document& documento) : documento_(documento) {}

  bool Null() { return documento_.Null(); }
  bool Bool(bool b) { return documento_.Bool(b); }
  bool Int(int i) { return documento_.Int(i); }
  bool Uint(unsigned u) { return documento_.Uint(u); }
  bool Int64(std::int64_t i) { return documento_.Int64(i); }
  bool Uint64(std::uint64_t u) { return documento_.Uint64(u); }
  bool Double(double d) { return documento_.Double(d); }
  // Numbers arrive as their text: the library's full-precision conversion
  // misreads a zero significand under a large exponent ("0e126" became
  // -8.9e-162), so that zero is answered here and every other number is
  // converted by the library as before.
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    const std::string_view numero(s, n);
    if (EsCeroConExponenteOFraccion(numero)) return documento_.Double(numero.front() == '-' ? -0.0 : 0.0);
    rapidjson::MemoryStream entrada(s, n);
    rapidjson::Reader lector;
    return !lector.Parse<rapidjson::kParseFullPrecisionFlag>(entrada, documento_).IsError();
  }
  bool String(const char* s, rapidjson::SizeType n, bool copia) { return documento_.String(s, n, copia); }
  bool Key(const char* s, rapidjson::SizeType n, bool copia) { return documento_.Key(s, n, copia); }
  bool StartObject() { return Entra() && documento_.StartObject(); }
  bool EndObject(rapidjson::SizeType n) { return Sale() && documento_.EndObject(n); }
  bool StartArray() { return Entra() && documento_.StartArray(); }
  bool EndArray(rapidjson::SizeType n) { return Sale() && documento_.EndArray(n); }

  bool Excedida() const { return excedida_; }

 private:
  bool Entra() {
    excedida_ = ++profundidad_ > kProfundidadJson;
    return !excedida_;
  }
  bool Sale() {
    --profundidad_;
    return true;
  }

  rapidjson::Document& documento_;
  unsigned profundidad_ = 0;
  bool excedida_ = false;
};

}  // namespace

LecturaJson LeeJson(std::string_view texto, rapidjson::Document& documento) {
  constexpr unsigned kModo = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
  bool leido = false;
  bool excedida = false;
  auto lee = [&](rapidjson::Document& destino) {
    LimiteProfundidad limite(destino);
    rapidjson::MemoryStream entrada(texto.data(), texto.size());
    rapidjson::Reader lector;
    leido = !lector.Parse<kModo>(entrada, limite).IsError();
    excedida = limite.Excedida();
    return leido;
  };
  documento.Populate(lee);
  if (excedida) return LecturaJson::DemasiadoProfunda;
  return leido ? LecturaJson::Valida : LecturaJson::Invalida;
}

std::string ObjetoError(std::string_view mensaje) {
  std::string cuerpo = "{\"error\":";
  AgregaTextoJson(cuerpo, mensaje);
  cuerpo += '}';
  return cuerpo;
}

}  // namespace quorvex
