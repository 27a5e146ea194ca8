#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hosting/rest/SesionesRest.h"

namespace quorvex {
namespace {

using namespace std::chrono_literals;

// Sessions on a clock the test moves by hand.
class Sesiones : public ::testing::Test {
 protected:
  std::chrono::steady_clock::time_point ahora_{};
  // Idle timeout of 1000 ms; ahora_ is declared first, so it is set before the lambda can ever be
  // called.
  SesionesRest sesiones_{1000ms, [this] { return ahora_; }};
};

TEST_F(Sesiones, UnaSesionSeEncuentraPorSuIdentificador) {
  auto a = sesiones_.Nueva();
  auto b = sesiones_.Nueva();
  EXPECT_NE(a->Id(), b->Id());
  EXPECT_EQ(sesiones_.Busca(a->Id()), a);
  EXPECT_EQ(sesiones_.Busca(b->Id()), b);
  EXPECT_EQ(sesiones_.Busca("123.456.789"), nullptr);
  EXPECT_EQ(sesiones_.Busca(""), nullptr);
}

TEST_F(Sesiones, CaducaTrasElTiempoSinUsoYNoAntes) {
  auto s = sesiones_.Nueva();
  ahora_ += 999ms;
  EXPECT_EQ(sesiones_.Busca(s->Id()), s);  // use restarts the idle time
  ahora_ += 999ms;
  sesiones_.Renueva(*s, false);
  ahora_ += 999ms;
  EXPECT_EQ(sesiones_.Busca(s->Id()), s);
  // Idle for exactly 1000 ms since the last lookup already ends the session, so the timeout bound
  // is inclusive.
  ahora_ += 1000ms;
  EXPECT_EQ(sesiones_.Busca(s->Id()), nullptr);
  ahora_ -= 1000ms;  // an expired session stays ended
  EXPECT_EQ(sesiones_.Busca(s->Id()), nullptr);
}

TEST_F(Sesiones, LaDepuracionTerminaSoloLasCaducadas) {
  auto vieja = sesiones_.Nueva();
  ahora_ += 600ms;
  auto nueva = sesiones_.Nueva();
  ahora_ += 600ms;
  // At 1200 ms vieja has been idle 1200 ms, past the timeout, while nueva has been idle only 600
  // ms.
  sesiones_.Depura();
  EXPECT_EQ(sesiones_.Cantidad(), 1u);
  EXPECT_EQ(sesiones_.Busca(nueva->Id()), nueva);
  EXPECT_EQ(sesiones_.Busca(vieja->Id()), nullptr);
}

TEST_F(Sesiones, TerminarTodasDejaSinSesiones) {
  auto s = sesiones_.Nueva();
  sesiones_.Nueva();
  sesiones_.TerminaTodas();
  EXPECT_EQ(sesiones_.Cantidad(), 0u);
  EXPECT_EQ(sesiones_.Busca(s->Id()), nullptr);
}

TEST_F(Sesiones, LosIdentificadoresNoSeRepitenYCabenEnElPragma) {
  std::set<std::string> ids;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = sesiones_.Nueva()->Id();
    EXPECT_EQ(id.find_first_of(", ;="), std::string::npos) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 2000u);
}

// At the bound the session idle longest ends, whatever its age: use, not
// creation, decides.
TEST_F(Sesiones, PasadoElMaximoTerminaLaQueLlevaMasSinUso) {
  SesionesRest cinco{1000ms, [this] { return ahora_; }, kConexionesRetenidas, 5};
  std::vector<std::shared_ptr<SesionRest>> s;
  for (int i = 0; i < 5; ++i) {
    s.push_back(cinco.Nueva());
    ahora_ += 10ms;
  }
  // Times: s[0] was created at 0 ms through s[4] at 40 ms, and it is now 50 ms; after this lookup
  // and the renewal of s[2], s[1]'s last use at 10 ms is the oldest.
  EXPECT_EQ(cinco.Busca(s[0]->Id()), s[0]);  // s[1] is now the idle longest
  cinco.Renueva(*s[2], false);
  const auto sexta = cinco.Nueva();
  EXPECT_EQ(cinco.Cantidad(), 5u);
  EXPECT_EQ(cinco.Busca(s[1]->Id()), nullptr);
  for (int i : {0, 2, 3, 4}) EXPECT_EQ(cinco.Busca(s[i]->Id()), s[i]) << i;
  EXPECT_EQ(cinco.Busca(sexta->Id()), sexta);

  // The ended one may still finish a call; that does not bring it back.
  cinco.Renueva(*s[1], false);
  cinco.Nueva();
  EXPECT_EQ(cinco.Cantidad(), 5u);
  EXPECT_EQ(cinco.Busca(s[1]->Id()), nullptr);
  // The loop above touched every remaining session at the same 50 ms, so the tie falls to the
  // earliest of those uses, which was s[0]'s.
  EXPECT_EQ(cinco.Busca(s[0]->Id()), nullptr);  // the first looked up above
  EXPECT_EQ(cinco.Busca(s[2]->Id()), s[2]);
}

TEST_F(Sesiones, UnaRafagaSinPragmaNoPasaDelMaximo) {
  SesionesRest pocas{1000ms, [this] { return ahora_; }, kConexionesRetenidas, 50};
  const auto propia = pocas.Nueva();
  for (int i = 0; i < 10'000; ++i) {
    pocas.Nueva();
    // Only 40 sessions are created between two lookups, fewer than the 49 other places under the
    // bound, so the caller's session is never the one idle longest.
    if (i % 40 == 0) {
      EXPECT_EQ(pocas.Busca(propia->Id()), propia) << i;  // a caller that keeps its session
    }
  }
  EXPECT_EQ(pocas.Cantidad(), 50u);
}

TEST(Pragma, EncuentraLaSesionEntreLosElementos) {
  // Elements are split at commas and trimmed, dssessionexpires is never taken for dssession, and
  // an empty value is an empty id, distinct from no id at all.
  EXPECT_EQ(SesionDePragma("dssession=1.2.3"), "1.2.3");
  EXPECT_EQ(SesionDePragma("dssession=1.2.3,dssessionexpires=1200000"), "1.2.3");
  EXPECT_EQ(SesionDePragma("no-cache, dssession=77 "), "77");
  EXPECT_EQ(SesionDePragma("dssessionexpires=5,dssession=9"), "9");
  EXPECT_EQ(SesionDePragma("dssession="), "");
  EXPECT_EQ(SesionDePragma("dssessionexpires=5"), std::nullopt);
  EXPECT_EQ(SesionDePragma("no-cache"), std::nullopt);
  EXPECT_EQ(SesionDePragma(""), std::nullopt);
}

TEST(Pragma, LaRespuestaLlevaIdentificadorYCaducidad) {
  // The expiry is written in milliseconds: 20 minutes give 1200000.
  EXPECT_EQ(PragmaDeSesion("1.2.3", std::chrono::minutes(20)), "dssession=1.2.3,dssessionexpires=1200000");
}

}  // namespace
}  // namespace quorvex
