// The HTTPS server's bounds: connections in all and per address, the allowed
// networks, the TLS suites, the answers that do not wait for database work,
// the turns of database calls, and the stop that does not wait for held or endless calls.
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <atomic>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Registro.h"
#include "core/Token.h"
#include "hosting/http/Certificado.h"
#include "hosting/http/ColaLlamadas.h"
#include "hosting/http/Plazos.h"
#include "hosting/http/ServidorHttps.h"
#include "tests/ClienteHttpsPrueba.h"
#include "tests/DirectorioTemporal.h"
#include "tests/ServidorDemoPrueba.h"

namespace quorvex {
namespace {

using pruebas::ClienteHttps;
using pruebas::ContextoCliente;
using pruebas::RespuestaHttp;
namespace http = boost::beast::http;
namespace net = boost::asio;

const std::string kRuta = "/datasnap/rest/TServerMethodsSync/";
const std::string kToken = "1111111112adDemo";

class Limites : public pruebas::ConDirectorioTemporal {
 protected:
  void SetUp() override {
    TokenAcceso::Global().Fija("111111111", "222222222");
    GeneraCertificadoAutofirmado(directorio_.Ruta());
  }
  void Arranca(OpcionesServidor opciones) {
    opciones.directorio = directorio_.Ruta();
    servidor_.emplace(std::move(opciones));
    servidor_->Start(0);
    puerto_ = servidor_->Puerto();
  }
  std::unique_ptr<ClienteHttps> Conecta(ContextoCliente& contexto) {
    return std::make_unique<ClienteHttps>(contexto, puerto_);
  }
  std::unique_ptr<ClienteHttps> Conecta() { return Conecta(contexto_); }

  // A refused connection fails at once: the server closes it, the client
  // does not wait for its time limit.
  void EsperaRechazo(ContextoCliente& contexto) {
    try {
      Conecta(contexto);
      ADD_FAILURE() << "the connection was admitted";
    } catch (const boost::system::system_error& e) {
      EXPECT_NE(e.code(), boost::beast::error::timeout);
    }
  }
  void EsperaRechazo() { EsperaRechazo(contexto_); }

  // A closed connection gives its place back once the server has seen it go.
  std::unique_ptr<ClienteHttps> ConectaCuandoHayaLugar() {
    for (int intento = 0; intento < 100; ++intento) {
      try {
        return Conecta();
      } catch (const boost::system::system_error&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    throw std::runtime_error("no place came free");
  }

  std::optional<ServidorHttps> servidor_;
  unsigned short puerto_ = 0;
  ContextoCliente contexto_;
};

TEST_F(Limites, LasConexionesDeUnaDireccionPasadoSuLimiteSeRechazan) {
  Arranca({.maxConexionesPorCliente = 3});
  std::vector<std::unique_ptr<ClienteHttps>> abiertas;
  for (int i = 0; i < 3; ++i) abiertas.push_back(Conecta());
  EsperaRechazo();
  for (auto& c : abiertas) EXPECT_EQ(c->Get(kRuta + "DameToken").result_int(), 200u);

  abiertas.pop_back();
  EXPECT_EQ(ConectaCuandoHayaLugar()->Get(kRuta + "DameToken").result_int(), 200u);
}

TEST_F(Limites, ElLimiteTotalRechazaAunqueLaDireccionTengaLugar) {
  Arranca({.maxConexiones = 2});
  auto a = Conecta();
  auto b = Conecta();
  EsperaRechazo();
  EXPECT_EQ(a->Get(kRuta + "DameToken").result_int(), 200u);
}

TEST_F(Limites, FueraDeLasRedesPermitidasSeRechazaAntesDeTls) {
  Arranca({.redesPermitidas = RedesPermitidas::Lee("10.0.0.0/8, 192.168.1.20")});
  EsperaRechazo();
  servidor_.reset();
  Arranca({.redesPermitidas = RedesPermitidas::Lee("10.0.0.0/8;127.0.0.0/8")});
  EXPECT_EQ(Conecta()->Get(kRuta + "DameToken").result_int(), 200u);
}

TEST(RedesPermitidas, AdmiteLasDireccionesDeSusRedes) {
  const auto redes = RedesPermitidas::Lee(" 10.8.0.0/24, 192.168.1.20 ;fd00::/8\t172.16.0.0/12 ");
  const struct {
    const char* direccion;
    bool admitida;
  } casos[] = {
      {"10.8.0.1", true},      {"10.8.0.255", true},      {"10.8.1.1", false},   {"192.168.1.20", true},
      {"192.168.1.21", false}, {"172.31.255.1", true},    {"172.32.0.1", false}, {"fd12::1", true},
      {"fe80::1", false},      {"::ffff:10.8.0.9", true}, {"127.0.0.1", false},
  };
  for (const auto& c : casos) EXPECT_EQ(redes.Admite(net::ip::make_address(c.direccion)), c.admitida) << c.direccion;
  EXPECT_TRUE(RedesPermitidas::Lee("").Admite(net::ip::make_address("203.0.113.9")));
  EXPECT_TRUE(RedesPermitidas::Lee(" , ").Vacia());
  EXPECT_TRUE(RedesPermitidas::Lee("0.0.0.0/0").Admite(net::ip::make_address("203.0.113.9")));
}

TEST(RedesPermitidas, UnaListaMalEscritaNoSeAceptaEnSilencio) {
  for (const char* lista : {"10.8.0.0/33", "10.8.0/24", "vpn", "10.0.0.0/", "10.0.0.0/8x", "::1/129"}) {
    try {
      RedesPermitidas::Lee(std::string("127.0.0.1, ") + lista);
      ADD_FAILURE() << lista;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Red no válida en la lista de redes permitidas: ") + lista);
    }
  }
}

// A client that offers only the suites of `lista` (TLS 1.2).
bool Negocia(unsigned short puerto, const char* lista) {
  ContextoCliente contexto;
  SSL_CTX_set_cipher_list(contexto.Tls(), lista);
  try {
    ClienteHttps cliente(contexto, puerto);
    return true;
  } catch (const boost::system::system_error&) {
    ERR_clear_error();
    return false;
  }
}

TEST_F(Limites, SoloSeOfrecenSuitesConSecretoHaciaAdelanteYAead) {
  Arranca({});
  const struct {
    const char* suite;
    bool aceptada;
  } casos[] = {
      {"AES128-SHA", false},               // static RSA, CBC, SHA-1
      {"AES256-SHA256", false},            // static RSA, CBC
      {"AES128-GCM-SHA256", false},        // static RSA, AEAD
      {"ECDHE-RSA-AES128-SHA", false},     // forward secret, CBC, SHA-1
      {"ECDHE-RSA-AES256-SHA384", false},  // forward secret, CBC
      {"ECDHE-RSA-AES128-GCM-SHA256", true},
      {"ECDHE-RSA-AES256-GCM-SHA384", true},
      {"ECDHE-RSA-CHACHA20-POLY1305", true},
      {"DHE-RSA-AES128-GCM-SHA256", true},
  };
  for (const auto& c : casos) EXPECT_EQ(Negocia(puerto_, c.suite), c.aceptada) << c.suite;
}

TEST_F(Limites, UnSitioPuedeConfigurarOtraListaDeSuites) {
  Arranca({.cifradosTls = "ECDHE-RSA-AES128-GCM-SHA256:AES128-SHA"});
  EXPECT_TRUE(Negocia(puerto_, "AES128-SHA"));
  EXPECT_FALSE(Negocia(puerto_, "AES256-SHA256"));
  servidor_.reset();
  try {
    Arranca({.cifradosTls = "NINGUNA-SUITE"});
    ADD_FAILURE() << "started with no suite";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("Lista de cifrados TLS no válida: NINGUNA-SUITE")) << e.what();
  }
}

// Every slot of the database lane is held by a token check ("Congelado"); DameToken and
// the pages are still answered, the next database call waits its turn.
TEST_F(Limites, LasRespuestasLigerasNoEsperanALosTrabajadoresDeBaseDeDatos) {
  Arranca({.hilosMetodos = 2, .llamadasPorCliente = 2});
  GuardaDatoRegestry("Congelado", "S");
  std::vector<std::unique_ptr<ClienteHttps>> retenidas;
  for (int i = 0; i < 3; ++i) {
    retenidas.push_back(Conecta());
    retenidas.back()->Envia({http::verb::get, kRuta + "VersionSync/" + kToken, 11});
  }
  auto ligero = Conecta();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ligero->Get(kRuta + "DameToken").body(), R"({"result":["111111111"]})");
    EXPECT_EQ(ligero->Get("/no-existe").result_int(), 302u);
  }
  GuardaDatoRegestry("Congelado", "N");
  for (auto& c : retenidas) EXPECT_EQ(c->Recibe().body(), R"({"result":[2]})");
}

// DameToken with the session of a call still running waits for that call
// instead of holding a thread.
TEST_F(Limites, DameTokenDeUnaSesionOcupadaEsperaSuTurno) {
  // One I/O thread: a DameToken that waited there for its session would
  // leave none for the others.
  Arranca({.hilosIo = 1});
  const std::string pragma(Conecta()->Get(kRuta + "DameToken")[http::field::pragma]);
  GuardaDatoRegestry("Congelado", "S");
  const auto conPragma = [&](const std::string& metodo) {
    http::request<http::string_body> peticion{http::verb::get, kRuta + metodo, 11};
    peticion.set(http::field::pragma, pragma);
    return peticion;
  };
  auto retenida = Conecta();
  retenida->Envia(conPragma("VersionSync/" + kToken));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a chance for it to hold the session
  auto mismaSesion = Conecta();
  mismaSesion->Envia(conPragma("DameToken"));
  EXPECT_EQ(Conecta()->Get(kRuta + "DameToken").body(), R"({"result":["111111111"]})");
  GuardaDatoRegestry("Congelado", "N");
  EXPECT_EQ(retenida->Recibe().body(), R"({"result":[2]})");
  EXPECT_EQ(mismaSesion->Recibe().body(), R"({"result":["111111111"]})");
}

TEST_F(Limites, LaDetencionNoEsperaAUnaVerificacionRetenida) {
  Arranca({});
  GuardaDatoRegestry("Congelado", "S");
  auto retenida = Conecta();
  retenida->Envia({http::verb::get, kRuta + "VersionSync/" + kToken, 11});
  EXPECT_EQ(Conecta()->Get(kRuta + "DameToken").result_int(), 200u);  // the call above is in by now or queued
  servidor_->Detiene();                                               // returns: the held check gives up
  EXPECT_FALSE(servidor_->Activo());
  GuardaDatoRegestry("Congelado", "N");
}

// A connection that waits longer than its limit for a request is dropped
// (never sooner) and gives its place back; a call that runs longer than that
// limit is not cut.
TEST_F(Limites, UnaConexionOciosaSeCierraPasadaSuEsperaYUnaLlamadaLargaNo) {
  Arranca({.maxConexiones = 1, .esperaPeticion = std::chrono::seconds(1)});
  auto ociosa = Conecta();
  EXPECT_EQ(ociosa->Get(kRuta + "DameToken").result_int(), 200u);
  const auto inicio = std::chrono::steady_clock::now();
  try {
    ociosa->Recibe();
    ADD_FAILURE() << "an answer came unasked";
  } catch (const boost::system::system_error& e) {
    EXPECT_NE(e.code(), boost::beast::error::timeout);  // the server closed it
  }
  EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(1));

  auto larga = ConectaCuandoHayaLugar();
  GuardaDatoRegestry("Congelado", "S");
  larga->Envia({http::verb::get, kRuta + "VersionSync/" + kToken, 11});
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  GuardaDatoRegestry("Congelado", "N");
  EXPECT_EQ(larga->Recibe().body(), R"({"result":[2]})");
}

// A limit runs out at the tick that completes its count, never at the tick
// it was armed in; it is told at every tick until it is disarmed or armed
// again, and one whose guard is gone is told nothing.
TEST(Plazos, UnLimiteVenceCumplidosSusTicksHastaQueSeDesarma) {
  struct Vigilado : Plazos::Vigilado {
    explicit Vigilado(Plazos& p) : Plazos::Vigilado(p) {}
    void AlVencer() override { ++avisos; }
    int avisos = 0;
  };
  Plazos plazos;
  Vigilado a(plazos), b(plazos);
  std::optional<Vigilado> ido(plazos);
  a.Arma(std::chrono::seconds(2));
  b.Arma(std::chrono::seconds(2));
  ido->Arma(std::chrono::seconds(0));
  ido.reset();
  plazos.Avanza();
  b.Arma(std::chrono::seconds(2));  // armed again: counts from here
  plazos.Avanza();
  EXPECT_FALSE(a.Vencido());
  EXPECT_EQ(a.avisos, 0);
  plazos.Avanza();
  EXPECT_TRUE(a.Vencido());
  EXPECT_EQ(a.avisos, 1);
  EXPECT_EQ(b.avisos, 0);
  plazos.Avanza();
  EXPECT_EQ(a.avisos, 2);
  EXPECT_EQ(b.avisos, 1);
  a.Desarma();
  plazos.Avanza();
  EXPECT_FALSE(a.Vencido());
  EXPECT_EQ(a.avisos, 2);
  EXPECT_EQ(b.avisos, 2);
}

// Calls that block until the test lets them go, counting how many run at once.
class LlamadasRetenidas {
 public:
  // The client is the name's first letter.
  std::function<void()> Una(const std::string& nombre) {
    return [this, nombre, cliente = nombre.substr(0, 1)] {
      std::unique_lock bloqueo(mutex_);
      maximo_[cliente] = std::max(maximo_[cliente], ++dentro_[cliente]);
      maximoTotal_ = std::max(maximoTotal_, ++dentroTotal_);
      orden_.push_back(nombre);
      cambio_.notify_all();
      cambio_.wait(bloqueo, [&] { return suelta_; });
      --dentro_[cliente];
      --dentroTotal_;
      ++hechas_;
      cambio_.notify_all();
    };
  }
  // Waits until `n` calls have started.
  void EsperaInicios(std::size_t n) {
    std::unique_lock bloqueo(mutex_);
    cambio_.wait(bloqueo, [&] { return orden_.size() >= n; });
  }
  void SueltaYEspera(int n) {
    std::unique_lock bloqueo(mutex_);
    suelta_ = true;
    cambio_.notify_all();
    cambio_.wait(bloqueo, [&] { return hechas_ == n; });
  }
  int Maximo(const std::string& cliente) { return maximo_[cliente]; }
  int MaximoTotal() const { return maximoTotal_; }
  std::vector<std::string> Orden() {
    std::lock_guard bloqueo(mutex_);
    return orden_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cambio_;
  bool suelta_ = false;
  std::map<std::string, int> dentro_, maximo_;  // by client
  int dentroTotal_ = 0, maximoTotal_ = 0, hechas_ = 0;
  std::vector<std::string> orden_;
};

// One client's calls beyond its share wait in its own queue; another
// client's call runs meanwhile, and the total is never passed.
TEST(ColaLlamadas, UnClienteNoTomaTodosLosLugares) {
  net::thread_pool hilos(8);
  db::Interrupcion interrupcion;
  ColaLlamadas cola(hilos.get_executor(), interrupcion, 3, 2, 0);
  LlamadasRetenidas llamadas;
  for (int i = 0; i < 6; ++i)
    net::post(hilos, [&, i] { cola.Ejecuta("10.0.0.1", llamadas.Una("A" + std::to_string(i))); });
  llamadas.EsperaInicios(2);
  net::post(hilos, [&] { cola.Ejecuta("10.0.0.2", llamadas.Una("B")); });
  llamadas.EsperaInicios(3);
  EXPECT_EQ(llamadas.Orden().back(), "B");
  llamadas.SueltaYEspera(7);
  EXPECT_EQ(llamadas.Maximo("A"), 2);
  EXPECT_EQ(llamadas.MaximoTotal(), 3);
  hilos.join();
}

// A call the limits allow runs on the calling thread while fewer than
// enLinea do, else on the executor.
TEST(ColaLlamadas, SoloEnLineaLlamadasCorrenEnLosHilosQueLasPiden) {
  net::thread_pool hilos(2);
  db::Interrupcion interrupcion;
  ColaLlamadas cola(hilos.get_executor(), interrupcion, 4, 4, 1);
  std::thread::id primera, segunda, tercera;
  std::promise<void> segundaHecha;
  cola.Ejecuta("10.0.0.1", [&] {
    primera = std::this_thread::get_id();
    cola.Ejecuta("10.0.0.2", [&] {
      segunda = std::this_thread::get_id();
      segundaHecha.set_value();
    });
    segundaHecha.get_future().wait();
  });
  cola.Ejecuta("10.0.0.1", [&] { tercera = std::this_thread::get_id(); });
  EXPECT_EQ(primera, std::this_thread::get_id());
  EXPECT_NE(segunda, std::this_thread::get_id());  // the one seat was taken
  EXPECT_EQ(tercera, std::this_thread::get_id());  // and free again
  hilos.join();
}

// With every slot taken, a client's waiting call runs before the rest of
// another client's backlog: turns go by client, not by arrival alone.
TEST(ColaLlamadas, LosTurnosSeAlternanEntreClientes) {
  net::thread_pool hilos(2);
  db::Interrupcion interrupcion;
  ColaLlamadas cola(hilos.get_executor(), interrupcion, 1, 1, 0);
  LlamadasRetenidas llamadas;
  net::post(hilos, [&] { cola.Ejecuta("10.0.0.1", llamadas.Una("A1")); });
  llamadas.EsperaInicios(1);
  // Every slot is taken: these only queue, in this order.
  cola.Ejecuta("10.0.0.1", llamadas.Una("A2"));
  cola.Ejecuta("10.0.0.1", llamadas.Una("A3"));
  cola.Ejecuta("10.0.0.2", llamadas.Una("B1"));
  cola.Ejecuta("10.0.0.2", llamadas.Una("B2"));
  llamadas.SueltaYEspera(5);
  EXPECT_EQ(llamadas.Orden(), (std::vector<std::string>{"A1", "B1", "A2", "B2", "A3"}));
  EXPECT_EQ(llamadas.MaximoTotal(), 1);
  hilos.join();
}

// A worker that finishes a call runs the next waiting one itself instead of
// handing it on, which would wake a thread for nothing; once the server
// stops, it hands it on, so that the stopping pool drops what still waits.
// The executor's run counts the handlers: one means the second call ran
// inside the first's.
TEST(ColaLlamadas, ElTrabajadorSigueConLaLlamadaQueEsperaSalvoAlDetenerse) {
  for (const bool detenido : {false, true}) {
    net::io_context io;
    db::Interrupcion interrupcion;
    ColaLlamadas cola(io.get_executor(), interrupcion, 1, 2, 0);
    std::promise<void> empezada, suelta;
    std::shared_future<void> sueltaCompartida = suelta.get_future().share();
    bool segundaCorrio = false;
    cola.Ejecuta("10.0.0.1", [&] {
      empezada.set_value();
      sueltaCompartida.wait();
    });
    std::size_t manejadores = 0;
    std::thread trabajador([&] { manejadores = io.run(); });
    empezada.get_future().wait();
    cola.Ejecuta("10.0.0.2", [&] { segundaCorrio = true; });  // waits: the one slot is taken
    if (detenido) interrupcion.Interrumpe();
    suelta.set_value();
    trabajador.join();
    EXPECT_TRUE(segundaCorrio) << detenido;
    EXPECT_EQ(manejadores, detenido ? 2u : 1u) << detenido;
  }
}

class LimitesDemo : public pruebas::ConServidorDemo {};

TEST_F(LimitesDemo, UnaSentenciaQuePasaElLimiteConfiguradoDaLaTablaError) {
  servidor_.reset();
  servidor_.emplace(
      OpcionesServidor{.directorio = directorio_.Ruta(), .limiteSentencia = std::chrono::milliseconds(300)});
  servidor_->Start(0);
  ClienteHttps cliente(contexto_, servidor_->Puerto());
  const RespuestaHttp r = cliente.Get(kRuta + "DameConsultaSQL/" + kToken +
                                      "/WITH%20c(x)%20AS%20(SELECT%201%20UNION%20ALL%20SELECT%20x%2B1%20FROM%20c)"
                                      "%20SELECT%20count(*)%20FROM%20c/null");
  EXPECT_EQ(r.result_int(), 200u);
  EXPECT_NE(r.body().find(R"("Error":["La sentencia excedió el límite de tiempo (300 ms))"), std::string::npos)
      << r.body().substr(0, 300);
  EXPECT_EQ(cliente.Get(kRuta + "GetAlmacenes/" + kToken).result_int(), 200u);  // the next one runs
}

TEST_F(LimitesDemo, LaDetencionInterrumpeUnaSentenciaSinFin) {
  auto cliente = std::make_unique<ClienteHttps>(contexto_, servidor_->Puerto());
  cliente->Envia({http::verb::get,
                  kRuta + "DameConsultaSQL/" + kToken +
                      "/WITH%20c(x)%20AS%20(SELECT%201%20UNION%20ALL%20SELECT%20x%2B1%20FROM%20c)"
                      "%20SELECT%20count(*)%20FROM%20c/null",
                  11});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a chance to start; either way the stop returns
  servidor_->Detiene();
  EXPECT_FALSE(servidor_->Activo());
}

}  // namespace
}  // namespace quorvex
