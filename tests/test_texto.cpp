/*
 * Table-driven tests of the text helpers: Sustituye's repeated replacement and its stopping rules,
 * StringToFecha's lenient parsing with per-field defaults, TextoAEntero's rule that the whole text
 * must be a number, and the format and uniqueness of Creauuid. The parameterized suites pair each
 * input with its expected output, so adding a case means adding one line to a Values list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <string>

#include "core/Texto.h"

namespace quorvex {
namespace {

using namespace std::chrono;

struct CasoSustituye {
  std::string buscar, remplazar, cadena, esperado;
};

class SustituyeCasos : public ::testing::TestWithParam<CasoSustituye> {};

TEST_P(SustituyeCasos, Resultado) {
  const auto& c = GetParam();
  // Arguments go in the order search text, replacement, subject.
  EXPECT_EQ(Sustituye(c.buscar, c.remplazar, c.cadena), c.esperado);
}

// Trace of the "aaabbb" case: removing "ab" leaves "aabb", then "ab", then nothing, which shows
// that replacement repeats.
INSTANTIATE_TEST_SUITE_P(
    Casos, SustituyeCasos,
    ::testing::Values(
        CasoSustituye{"\"", "'", R"(where CCODIGO = "A" and X = "B")", "where CCODIGO = 'A' and X = 'B'"},
        CasoSustituye{"a", "b", "banana", "bbnbnb"},
        CasoSustituye{"A", "x", "aAa", "axa"},  // case-sensitive
        CasoSustituye{"zz", "y", "banana", "banana"},
        CasoSustituye{"a", "b", "", ""},
        CasoSustituye{"", "x", "abc", "abc"},  // empty search text: unchanged
        // A shorter replacement repeats until none is left.
        CasoSustituye{"  ", " ", "a      b", "a b"},
        CasoSustituye{"ab", "", "aaabbb", ""},
        // A replacement holding the searched text ends after one pass.
        CasoSustituye{"_XXXX_", "_a_XXXX_b_", "x_XXXX_y_XXXX_", "x_a_XXXX_b_y_a_XXXX_b_"},
        CasoSustituye{"{GUID}", "{GUID}-1", "use {GUID}", "use {GUID}-1"},
        // A longer replacement that forms the searched text anew also ends.
        CasoSustituye{"ba", "aabb", "baa", "aabba"}));

struct CasoFecha {
  std::string texto;
  year_month_day esperada;
};

class StringToFechaCasos : public ::testing::TestWithParam<CasoFecha> {};

TEST_P(StringToFechaCasos, Resultado) { EXPECT_EQ(StringToFecha(GetParam().texto), GetParam().esperada); }

// Unreadable fields fall back to year 2014, January or day 1, each on its own. A time part and
// slash separators are ignored, and a one-digit day is accepted.
INSTANTIATE_TEST_SUITE_P(Casos, StringToFechaCasos,
                         ::testing::Values(CasoFecha{"2024-01-31", 2024y / January / 31},
                                           CasoFecha{"2024-02-29", 2024y / February / 29},
                                           CasoFecha{"2024-01-31T13:45:00", 2024y / January / 31},
                                           CasoFecha{"2024-01-31 13:45:00.000", 2024y / January / 31},
                                           CasoFecha{"2024/12/05", 2024y / December / 5},
                                           CasoFecha{"abcdefghij", 2014y / January / 1},
                                           CasoFecha{"", 2014y / January / 1},
                                           CasoFecha{"2023", 2023y / January / 1},
                                           CasoFecha{"2023-07", 2023y / July / 1},
                                           CasoFecha{"2023-07-9", 2023y / July / 9},
                                           CasoFecha{"xxxx-07-15", 2014y / July / 15},
                                           CasoFecha{"2023-xx-15", 2023y / January / 15},
                                           CasoFecha{"2023-07-xx", 2023y / July / 1},
                                           CasoFecha{"20a4-07-15", 2014y / July / 15}));

TEST(StringToFecha, FechaImposibleLanza) {
  // Readable fields that form a date that does not exist throw ErrorFecha instead of falling back
  // to defaults; year 0 and a negative month also throw.
  for (const char* texto : {"2024-02-30", "2023-02-29", "2024-13-01", "2024-00-10", "2024-04-31", "2024-01-00",
                            "0000-01-01", "2024--1-01"}) {
    EXPECT_THROW(StringToFecha(texto), ErrorFecha) << texto;
  }
}

TEST(TextoAEntero, TodoElTextoDebeSerNumero) {
  EXPECT_EQ(TextoAEntero("8081", 1), 8081);
  EXPECT_EQ(TextoAEntero("-12", 1), -12);
  // Any text that is not a complete signed decimal within range returns the default: surrounding
  // spaces, a plus sign, hex notation and overflow all do.
  for (const char* texto : {"", "8a", " 8", "8 ", "+8", "0x10", "99999999999"}) {
    EXPECT_EQ(TextoAEntero(texto, 8081), 8081) << texto;
  }
}

TEST(Creauuid, GuidAleatorioEnMayusculas) {
  // Version 4 layout in uppercase: the third group starts with 4, and the fourth group starts with
  // 8, 9, A or B.
  const std::regex forma("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> vistos;
  for (int k = 0; k < 1000; ++k) {
    const std::string guid = Creauuid();
    ASSERT_TRUE(std::regex_match(guid, forma)) << guid;
    vistos.insert(guid);
  }
  // All 1000 calls gave distinct values.
  EXPECT_EQ(vistos.size(), 1000u);
}

}  // namespace
}  // namespace quorvex
