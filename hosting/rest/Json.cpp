#include "hosting/rest/Json.h"

#include <rapidjson/internal/dtoa.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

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

// Whether a number too far from 1 for a double is too small rather than too
// large: the decimal exponent of its first significant digit is negative.
bool Subdesborda(std::string_view numero) {
  const auto e = numero.find_first_of("eE");
  const auto significando = numero.substr(0, e);
  const auto punto = std::min(significando.find('.'), significando.size());
  const auto primera = significando.find_first_of("123456789");
  if (primera == std::string_view::npos) return true;
  long long exponente = primera < punto ? static_cast<long long>(punto - primera) - 1
                                        : -static_cast<long long>(primera - punto);
  if (e != std::string_view::npos) {
    auto texto = numero.substr(e + 1);
    if (!texto.empty() && texto.front() == '+') texto.remove_prefix(1);
    long long explicito = 0;
    // An exponent beyond any long long still has its sign.
    if (std::from_chars(texto.data(), texto.data() + texto.size(), explicito).ec != std::errc{})
      return texto.front() == '-';
    exponente += explicito;
  }
  return exponente < 0;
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
  // Numbers arrive as their text and are converted here: the JSON library's
  // own full-precision conversion misreads a zero under a large exponent
  // ("0e126" became -8.9e-162) and overflows on long fractions with large
  // negative exponents. Integers keep the library's types (beyond 64 bits a
  // double); a double is the nearest to the text, a too small one zero, a
  // too large one refused, as the library does.
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    const std::string_view numero(s, n);
    const char* fin = s + n;
    if (numero.find_first_of(".eE") == std::string_view::npos) {
      std::int64_t i = 0;
      if (std::from_chars(s, fin, i).ec == std::errc{}) return documento_.Int64(i);
      std::uint64_t u = 0;
      if (std::from_chars(s, fin, u).ec == std::errc{}) return documento_.Uint64(u);
    }
    double d = 0;
    const auto [final, error] = std::from_chars(s, fin, d);
    if (error == std::errc::result_out_of_range && Subdesborda(numero))
      return documento_.Double(numero.front() == '-' ? -0.0 : 0.0);
    return error == std::errc{} && final == fin && documento_.Double(d);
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
