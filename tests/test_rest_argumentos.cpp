/*
 * Tests the conversion of one REST argument into an Argumento of the parameter's type, either from
 * a URL path segment through ConvierteSegmento or from a parsed JSON value through
 * ConvierteValorJson, along with the ErrorTransporte text each rejected input produces. Three
 * parameterised suites each run a table of cases through a single assertion, and the stream
 * operators give gtest a readable name for a failing case. A last test checks that LeeJson gives
 * each number of a body the integer or double type and the exact value, sign of zero included, and
 * rejects malformed or out-of-range numbers.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cmath>
#include <ostream>
#include <string>

#include "hosting/rest/ArgumentosRest.h"
#include "hosting/rest/ErrorRest.h"
#include "hosting/rest/Json.h"

namespace quorvex {
namespace {

using namespace std::chrono;
using T = TipoParametro;

// Builds the expected FechaHora from a calendar day through sys_days plus the time parts, so
// Fecha(2024, 2, 29, 13, 45, 7, 123) is the leap day at 13:45:07.123; Fecha(1899, 12, 30) is what
// a null date converts to.
db::FechaHora Fecha(int a, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return sys_days(year{a} / m / d) + hours(h) + minutes(mi) + seconds(s) + milliseconds(ms);
}

struct CasoConversion {
  std::string segmento;
  TipoParametro tipo;
  Argumento esperado;
  // Prints the segment in quotes and the type as its number, so a failing parameter shows which
  // input and type it was.
  friend std::ostream& operator<<(std::ostream& os, const CasoConversion& c) {
    return os << '"' << c.segmento << "\" tipo " << static_cast<int>(c.tipo);
  }
};

class ConversionSegmento : public ::testing::TestWithParam<CasoConversion> {};

TEST_P(ConversionSegmento, DaElValorDelTipo) {
  const auto& c = GetParam();
  EXPECT_EQ(ConvierteSegmento(c.segmento, c.tipo), c.esperado) << c.segmento;
}

// "null" gives each type's empty value: empty text, 0, 0.0, false and 1899-12-30. Text keeps any
// other segment verbatim, "true" and "12" included. Entero covers the whole int32 range, written
// as -2147483647 - 1 for the minimum, and takes true/false as 1/0, as Doble does. FechaHora takes
// a space or a T between date and time, with or without three-digit milliseconds.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConversionSegmento,
    ::testing::Values(
        CasoConversion{"abc 1/2", T::Texto, std::string("abc 1/2")}, CasoConversion{"", T::Texto, std::string()},
        CasoConversion{"true", T::Texto, std::string("true")}, CasoConversion{"12", T::Texto, std::string("12")},
        CasoConversion{"null", T::Texto, std::string()}, CasoConversion{"null", T::Entero, std::int32_t{0}},
        CasoConversion{"null", T::Doble, 0.0}, CasoConversion{"null", T::Booleano, false},
        CasoConversion{"null", T::FechaHora, Fecha(1899, 12, 30)}, CasoConversion{"42", T::Entero, std::int32_t{42}},
        CasoConversion{"-7", T::Entero, std::int32_t{-7}},
        CasoConversion{"2147483647", T::Entero, std::int32_t{2147483647}},
        CasoConversion{"-2147483648", T::Entero, std::int32_t{-2147483647 - 1}},
        CasoConversion{"true", T::Entero, std::int32_t{1}}, CasoConversion{"false", T::Entero, std::int32_t{0}},
        CasoConversion{"1.5", T::Doble, 1.5}, CasoConversion{"-0.25", T::Doble, -0.25},
        CasoConversion{"3", T::Doble, 3.0}, CasoConversion{"1e3", T::Doble, 1000.0},
        CasoConversion{"true", T::Doble, 1.0}, CasoConversion{"false", T::Doble, 0.0},
        CasoConversion{"true", T::Booleano, true}, CasoConversion{"false", T::Booleano, false},
        CasoConversion{"2024-02-29 13:45:07.123", T::FechaHora, Fecha(2024, 2, 29, 13, 45, 7, 123)},
        CasoConversion{"2024-02-29T13:45:07.123", T::FechaHora, Fecha(2024, 2, 29, 13, 45, 7, 123)},
        CasoConversion{"1999-12-31 23:59:59", T::FechaHora, Fecha(1999, 12, 31, 23, 59, 59)},
        CasoConversion{"2023-01-05T00:00:00", T::FechaHora, Fecha(2023, 1, 5)}));

struct CasoFallido {
  std::string segmento;
  TipoParametro tipo;
  std::string mensaje;
  friend std::ostream& operator<<(std::ostream& os, const CasoFallido& c) {
    return os << '"' << c.segmento << "\" tipo " << static_cast<int>(c.tipo);
  }
};

class ConversionFallida : public ::testing::TestWithParam<CasoFallido> {};

TEST_P(ConversionFallida, DaElMensajeDelTransporte) {
  const auto& c = GetParam();
  try {
    // Reaching FAIL means the segment was accepted; the expected outcome is an ErrorTransporte,
    // and an exception of any other type is reported by gtest as a failure of the test.
    ConvierteSegmento(c.segmento, c.tipo);
    FAIL() << "aceptó " << c.segmento;
  } catch (const ErrorTransporte& e) {
    EXPECT_EQ(e.what(), c.mensaje);
  }
}

// The message puts the segment in unchanged, so " 1" and "" leave two spaces next to "value".
// Entero rejects a fraction, 2147483648 (one past int32), a plus sign, a leading blank and "True";
// Boolean rejects "1" and "yes"; the date cases reject Feb 30, hour 24, missing seconds, a date
// alone, a one-digit fraction, day-first order and any separator other than space or T.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConversionFallida,
    ::testing::Values(CasoFallido{"abc", T::Entero, "Cannot convert JSON value abc input into Integer"},
                      CasoFallido{"1.5", T::Entero, "Cannot convert JSON value 1.5 input into Integer"},
                      CasoFallido{"2147483648", T::Entero, "Cannot convert JSON value 2147483648 input into Integer"},
                      CasoFallido{"+1", T::Entero, "Cannot convert JSON value +1 input into Integer"},
                      CasoFallido{" 1", T::Entero, "Cannot convert JSON value  1 input into Integer"},
                      CasoFallido{"", T::Entero, "Cannot convert JSON value  input into Integer"},
                      CasoFallido{"True", T::Entero, "Cannot convert JSON value True input into Integer"},
                      CasoFallido{"1,5", T::Doble, "Cannot convert JSON value 1,5 input into Double"},
                      CasoFallido{"inf", T::Doble, "Cannot convert JSON value inf input into Double"},
                      CasoFallido{"nan", T::Doble, "Cannot convert JSON value nan input into Double"},
                      CasoFallido{"1", T::Booleano, "Cannot convert JSON value 1 input into Boolean"},
                      CasoFallido{"yes", T::Booleano, "Cannot convert JSON value yes input into Boolean"},
                      CasoFallido{"2024-02-30 00:00:00", T::FechaHora,
                                  "Cannot convert JSON value 2024-02-30 00:00:00 input into TDateTime"},
                      CasoFallido{"2024-01-01 24:00:00", T::FechaHora,
                                  "Cannot convert JSON value 2024-01-01 24:00:00 input into TDateTime"},
                      CasoFallido{"2024-01-01 10:00", T::FechaHora,
                                  "Cannot convert JSON value 2024-01-01 10:00 input into TDateTime"},
                      CasoFallido{"2024-01-01", T::FechaHora,
                                  "Cannot convert JSON value 2024-01-01 input into TDateTime"},
                      CasoFallido{"2024-01-01 10:00:00.5", T::FechaHora,
                                  "Cannot convert JSON value 2024-01-01 10:00:00.5 input into TDateTime"},
                      CasoFallido{"01/02/2024 10:00:00", T::FechaHora,
                                  "Cannot convert JSON value 01/02/2024 10:00:00 input into TDateTime"},
                      CasoFallido{"2024-01-01x10:00:00", T::FechaHora,
                                  "Cannot convert JSON value 2024-01-01x10:00:00 input into TDateTime"}));

struct CasoJson {
  std::string json;
  TipoParametro tipo;
  Argumento esperado;
  friend std::ostream& operator<<(std::ostream& os, const CasoJson& c) {
    return os << c.json << " tipo " << static_cast<int>(c.tipo);
  }
};

class ConversionJson : public ::testing::TestWithParam<CasoJson> {};

TEST_P(ConversionJson, DaElValorDelTipo) {
  const auto& c = GetParam();
  rapidjson::Document d;
  d.Parse(c.json.c_str());
  // Guards the table itself: an invalid JSON case would otherwise show up as a conversion failure.
  ASSERT_FALSE(d.HasParseError()) << c.json;
  EXPECT_EQ(ConvierteValorJson(d, c.tipo), c.esperado) << c.json;
}

// Unlike a path segment, a JSON string "17" is still accepted as Entero, a number 12 taken as
// Texto gives its text "12", and an object taken as Texto gives its compact JSON text.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConversionJson,
    ::testing::Values(CasoJson{R"("x/y")", T::Texto, std::string("x/y")},
                      // In a body "null" as a string is text; only JSON null is the null argument.
                      CasoJson{R"("null")", T::Texto, std::string("null")}, CasoJson{"null", T::Texto, std::string()},
                      CasoJson{"null", T::Entero, std::int32_t{0}}, CasoJson{"null", T::FechaHora, Fecha(1899, 12, 30)},
                      CasoJson{"17", T::Entero, std::int32_t{17}}, CasoJson{R"("17")", T::Entero, std::int32_t{17}},
                      CasoJson{"true", T::Entero, std::int32_t{1}}, CasoJson{"2.5", T::Doble, 2.5},
                      CasoJson{"2", T::Doble, 2.0}, CasoJson{"false", T::Booleano, false},
                      CasoJson{"12", T::Texto, std::string("12")},
                      CasoJson{R"({"a":[1,"b"]})", T::Texto, std::string(R"({"a":[1,"b"]})")},
                      CasoJson{R"("2024-03-01T08:09:10")", T::FechaHora, Fecha(2024, 3, 1, 8, 9, 10)}));

TEST(ConversionJsonFallida, NombraElValorComoTextoJson) {
  rapidjson::Document d;
  d.Parse(R"({"a":1})");
  try {
    // An object is not a scalar; its message quotes the value as JSON text, which shows how a
    // non-string value is named.
    ConvierteValorJson(d, T::Entero);
    FAIL();
  } catch (const ErrorTransporte& e) {
    EXPECT_STREQ(e.what(), R"(Cannot convert JSON value {"a":1} input into Integer)");
  }
  d.Parse("1.5");
  EXPECT_THROW(ConvierteValorJson(d, T::Entero), ErrorTransporte);
  // 3000000000 fits in int64 but not in int32, so Entero rejects it.
  d.Parse("3000000000");
  EXPECT_THROW(ConvierteValorJson(d, T::Entero), ErrorTransporte);
  d.Parse("1");
  EXPECT_THROW(ConvierteValorJson(d, T::Booleano), ErrorTransporte);
}

// Every number of a body keeps the type and value the JSON reader gives it,
// zeros under an exponent and long fractions under large negative exponents
// included (the reader's full-precision path once read "0e126" as -8.9e-162
// and overflowed on the second).
TEST(LecturaJson, CadaNumeroConservaTipoYValor) {
  // entero is whether the reader reports an int64 or uint64 value, valor is the expected double,
  // and negativo is the expected sign bit.
  struct Caso {
    const char* json;
    bool entero;
    double valor;
    bool negativo;
  };
  // "-0" reads as an integer, and its sign bit is clear, while "-0.0" and "-0e300" are doubles
  // that keep a negative zero. 1e-400 underflows to 0, the uint64 maximum stays an integer, and a
  // 24-digit integer becomes the nearest double.
  for (const Caso& c : {Caso{"0", true, 0, false}, Caso{"-0", true, 0, false}, Caso{"17", true, 17, false},
                        Caso{"-3000000000", true, -3e9, true}, Caso{"18446744073709551615", true, 18446744073709551615.0, false},
                        Caso{"0e126", false, 0, false}, Caso{"-0e300", false, 0, true}, Caso{"0.000E+99", false, 0, false},
                        Caso{"-0.0", false, 0, true}, Caso{"2.5", false, 2.5, false}, Caso{"1e-400", false, 0, false},
                        Caso{"-0.00000000000000000000000001491847730245682201633e-333", false, 0, true},
                        Caso{"1.7976931348623157e308", false, 1.7976931348623157e308, false},
                        Caso{"4.9406564584124654e-324", false, 4.9406564584124654e-324, false},
                        Caso{"0.1e1", false, 1, false}, Caso{"123456789012345678901234", false, 1.2345678901234568e23, false},
                        Caso{"0.30000000000000004", false, 0.30000000000000004, false}}) {
    rapidjson::Document d;
    // Each number is wrapped in an array so it is parsed as an element of a body.
    const std::string cuerpo = std::string("[") + c.json + "]";
    ASSERT_EQ(LeeJson(cuerpo, d), LecturaJson::Valida) << c.json;
    const auto& v = d[0];
    EXPECT_EQ(v.IsInt64() || v.IsUint64(), c.entero) << c.json;
    EXPECT_EQ(v.GetDouble(), c.valor) << c.json;
    // The sign bit is checked apart because -0.0 == 0.0, so the value check alone cannot tell them
    // apart.
    EXPECT_EQ(std::signbit(v.GetDouble()), c.negativo) << c.json;
  }
  // Rejected: numbers beyond the double range (1e400, 1.8e308, a huge exponent), a leading zero,
  // and a sign, point or exponent with no digits after it, or a point with no digits before it.
  for (const char* invalido : {"[1e400]", "[1.8e308]", "[1000e99999999999999999999]", "[00]", "[-]", "[1.]", "[.5]", "[0e]"}) {
    rapidjson::Document d;
    EXPECT_EQ(LeeJson(invalido, d), LecturaJson::Invalida) << invalido;
  }
}

}  // namespace
}  // namespace quorvex
