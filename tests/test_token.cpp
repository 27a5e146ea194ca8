/*
 * Checks how a token text splits into a nine-character access part, a system type taken from the
 * tenth character and a company name, and how TokenAcceso builds nine-digit tokens, rotates them
 * and accepts the current and the previous one.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "core/Token.h"

namespace quorvex {
namespace {

struct CasoTexto {
  std::string texto;
  std::string acceso;
  int tipo;
  std::string empresa;
};

// Readable test names, stable from build to build.
void PrintTo(const CasoTexto& c, std::ostream* os) { *os << '"' << c.texto << '"'; }

class LecturaTextoToken : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(LecturaTextoToken, SeparaAccesoTipoYEmpresa) {
  const auto& c = GetParam();
  // The first nine characters form the access part. The tenth gives the type if it is a digit, and
  // 2 otherwise. The rest, with blanks trimmed, is the company. A text shorter than ten characters
  // gives type 2 and an empty company. Only type 5 drops three trailing digits, and only when
  // their value is above zero.
  TextoToken t = LeeTextoToken(c.texto);
  EXPECT_EQ(t.acceso, c.acceso);
  EXPECT_EQ(static_cast<int>(t.tipoSistema), c.tipo);
  EXPECT_EQ(t.empresa, c.empresa);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaTextoToken,
    ::testing::Values(CasoTexto{"1234567892adDemo", "123456789", 2, "adDemo"},
                      CasoTexto{"1234567891  apDemo  ", "123456789", 1, "apDemo"},
                      CasoTexto{"123456789XadDemo", "123456789", 2, "adDemo"},  // not a digit: type 2
                      CasoTexto{"123456789", "123456789", 2, ""},              // shorter than 10
                      CasoTexto{"12345", "12345", 2, ""},
                      CasoTexto{"1234567895proDemo001", "123456789", 5, "proDemo"},
                      CasoTexto{"1234567895proDemo000", "123456789", 5, "proDemo000"},  // 000 is not > 0
                      CasoTexto{"1234567895proDemoabc", "123456789", 5, "proDemoabc"},
                      CasoTexto{"1234567892proDemo001", "123456789", 2, "proDemo001"},  // only type 5 shortens
                      CasoTexto{"1234567890adDemo", "123456789", 0, "adDemo"}));

TEST(TextoToken, EmpresaSeCortaTrasLaPosicion110) {
  const std::string empresa(120, 'e');
  // Ten prefix characters plus 100 make 110, so a 120-character company keeps its first 100.
  TextoToken t = LeeTextoToken("1234567892" + empresa);
  EXPECT_EQ(t.empresa, std::string(100, 'e'));
}

TEST(TokenAcceso, UnSorteoCortoSeRellenaConNueves) {
  // A short number is padded on the right with nines up to nine digits: 1234 becomes "1234" plus
  // five nines, and 0 becomes "0" plus eight nines.
  EXPECT_EQ(TokenAcceso::DeNumero(1234), "123499999");
  EXPECT_EQ(TokenAcceso::DeNumero(0), "099999999");
  EXPECT_EQ(TokenAcceso::DeNumero(987654321), "987654321");
}

TEST(TokenAcceso, LaRotacionAceptaElActualYElAnteriorHastaLaSiguiente) {
  TokenAcceso tokens;
  // The first rotation fills both the current and the previous token. Each later rotation moves
  // the current token to the previous slot.
  tokens.Rota();
  const std::string primero = tokens.token1();
  ASSERT_EQ(primero.size(), 9u);
  EXPECT_FALSE(tokens.Token2().empty()) << "the first rotation draws a previous token too";

  tokens.Rota();
  const std::string segundo = tokens.token1();
  EXPECT_EQ(tokens.Token2(), primero);
  EXPECT_TRUE(tokens.Acepta(primero));
  EXPECT_TRUE(tokens.Acepta(segundo));

  tokens.Rota();
  // A draw may repeat the first token. In that case it is current again and must still be
  // accepted, so the rejection is checked only when the values differ.
  if (tokens.token1() != primero) {
    EXPECT_FALSE(tokens.Acepta(primero)) << "two rotations back is rejected";
  }
  EXPECT_TRUE(tokens.Acepta(segundo));
}

TEST(TokenAcceso, SinTokenNadaSeAcepta) {
  TokenAcceso tokens;
  EXPECT_FALSE(tokens.Acepta(""));
  EXPECT_FALSE(tokens.Acepta("123456789"));
}

TEST(TokenAcceso, LosTokensSonNueveDigitosYVarian) {
  TokenAcceso tokens;
  std::set<std::string> vistos;
  for (int i = 0; i < 50; ++i) {
    tokens.Rota();
    const std::string t = tokens.token1();
    ASSERT_EQ(t.size(), 9u);
    EXPECT_EQ(t.find_first_not_of("0123456789"), std::string::npos) << t;
    vistos.insert(t);
  }
  // Fifty draws with more than 45 distinct values allow for a few chance repeats.
  EXPECT_GT(vistos.size(), 45u);
}

}  // namespace
}  // namespace quorvex
