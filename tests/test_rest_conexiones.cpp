// Which sessions keep their database connection between calls.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hosting/rest/Rest.h"
#include "tests/BaseEmpresaPrueba.h"

namespace quorvex {
namespace {

namespace http = boost::beast::http;
using namespace std::chrono_literals;

// A transport on the real catalogue whose sessions may hold two connections,
// on a clock that moves one second per call.
class ConexionesDeSesion : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    ConBaseEmpresa::SetUp();
    Crea("ad", "comercial", "insert into admParametros (CIDEMPRESA, CGUIDDSL) values (1, 'GUID-AD');");
  }

  // Calls ValidaToken, which opens the company connection; returns the session id.
  std::string Llama(const std::string& id = {}) {
    ahora_ += 1s;
    const std::string objetivo = "/datasnap/rest/TServerMethodsSync/ValidaToken/" + pruebas::TokenDe(2, "ad");
    Respuesta r = transporte_.Atiende({http::verb::get, objetivo, {}, id.empty() ? "" : "dssession=" + id});
    EXPECT_EQ(r.http.body(), R"({"result":[true]})");
    const std::string nuevo = *SesionDePragma(std::string(r.http[http::field::pragma]));
    // Looked up at the time of its own call, so the lookup moves no idle time.
    if (!sesionPorId_.contains(nuevo)) sesionPorId_[nuevo] = sesiones_.Busca(nuevo);
    return nuevo;
  }

  bool TieneConexion(const std::string& id) {
    const auto& sesion = sesionPorId_.at(id);
    std::lock_guard turno(sesion->Turno());
    return sesion->Instancia().EmpresaActual().Conexion() != nullptr;
  }

  std::chrono::steady_clock::time_point ahora_{};
  std::map<std::string, std::shared_ptr<SesionRest>> sesionPorId_;
  SesionesRest sesiones_{kCaducidadSesion, [this] { return ahora_; }, 2};
  TransporteRest transporte_{sesiones_};
};

TEST_F(ConexionesDeSesion, SoloLaSesionQueVuelveConservaSuConexion) {
  const std::string id = Llama();
  EXPECT_FALSE(TieneConexion(id)) << "a caller without its Pragma never comes back to it";
  Llama(id);
  EXPECT_TRUE(TieneConexion(id));
  Llama(id);
  EXPECT_TRUE(TieneConexion(id));
}

TEST_F(ConexionesDeSesion, MasAllaDelLimiteSueltaLaMasOciosa) {
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(Llama());
  Llama(ids[0]);
  Llama(ids[1]);
  Llama(ids[0]);  // ids[1] is now the longest idle of the two
  EXPECT_TRUE(TieneConexion(ids[0]));
  EXPECT_TRUE(TieneConexion(ids[1]));
  Llama(ids[2]);
  EXPECT_TRUE(TieneConexion(ids[0]));
  EXPECT_FALSE(TieneConexion(ids[1]));
  EXPECT_TRUE(TieneConexion(ids[2]));
  // Coming back takes a connection again and gives up the longest idle one's.
  Llama(ids[1]);
  EXPECT_FALSE(TieneConexion(ids[0]));
  EXPECT_TRUE(TieneConexion(ids[1]));
  EXPECT_TRUE(TieneConexion(ids[2]));
}

// An ended session no longer counts against the bound, whether it expired or
// all sessions ended: the next sessions that come back keep theirs.
TEST_F(ConexionesDeSesion, UnaSesionTerminadaDejaSuLugar) {
  const std::string vieja = Llama();
  Llama(vieja);
  ahora_ += kCaducidadSesion;
  sesiones_.Depura();
  std::vector<std::string> ids;
  for (int i = 0; i < 2; ++i) Llama(ids.emplace_back(Llama()));
  EXPECT_TRUE(TieneConexion(ids[0]));
  EXPECT_TRUE(TieneConexion(ids[1]));

  sesiones_.TerminaTodas();
  ids.clear();
  for (int i = 0; i < 2; ++i) Llama(ids.emplace_back(Llama()));
  EXPECT_TRUE(TieneConexion(ids[0]));
  EXPECT_TRUE(TieneConexion(ids[1]));
}

}  // namespace
}  // namespace quorvex
