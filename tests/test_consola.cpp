/*
 * Tests the console form that hosts the HTTPS server: the port and server limits it reads from the
 * settings store, starting and stopping the server, and the token timer with its hooks. The
 * fixture writes a self-signed certificate into a temporary directory, stores a free port under
 * "Puerto", and each test builds a TFormConsola1 that reads that port. Server tests reach it
 * through a fresh HTTPS test client per request. Hooks installed with FijaEnganchesToken are
 * global, so TearDown clears them and no test's hooks outlive it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Bitacora.h"
#include "core/Registro.h"
#include "core/Token.h"
#include "hosting/http/Certificado.h"
#include "hosting/servicio/FormConsola.h"
#include "hosting/servicio/OpcionesConfiguradas.h"
#include "tests/ClienteHttpsPrueba.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex {
namespace {

// Binding to port 0 makes the OS pick an unused port, which is returned once the acceptor closes
// at scope end; the port is not reserved, only likely to still be free when the console binds it.
unsigned short PuertoLibre() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor aceptor(io, {boost::asio::ip::tcp::v4(), 0});
  return aceptor.local_endpoint().port();
}

class Consola : public pruebas::ConDirectorioTemporal {
 protected:
  void SetUp() override {
    // The server these tests start speaks HTTPS, so the certificate must exist in the temporary
    // directory before any console is created.
    GeneraCertificadoAutofirmado(directorio_.Ruta());
    puerto_ = PuertoLibre();
    // The console reads its port from this stored value; the first server test checks that
    // gPuerto() matches it.
    GuardaDatoRegestry("Puerto", std::to_string(puerto_));
  }
  void TearDown() override { FijaEnganchesToken({}); }

  std::string Token(const std::string& pragma = {}) {
    pruebas::ContextoCliente contexto;
    pruebas::ClienteHttps cliente(contexto, puerto_);
    return cliente.Get("/datasnap/rest/TServerMethodsSync/DameToken", pragma).body();
  }

  unsigned short puerto_ = 0;
};

TEST(PuertoConfigurado, UsaOchentaYUnoSinNumeroValido) {
  pruebas::DirectorioTemporal directorio;
  // Empty, non-numeric, trailing-letter, zero and out-of-range (70000 > 65535) values all fall
  // back to 8081; only "9443" is taken as given.
  const std::pair<const char*, unsigned short> casos[] = {{"", 8081},  {"abc", 8081},   {"80a", 8081},
                                                          {"0", 8081}, {"70000", 8081}, {"9443", 9443}};
  for (const auto& [valor, esperado] : casos) {
    GuardaDatoRegestry("Puerto", valor);
    EXPECT_EQ(PuertoConfigurado(), esperado) << valor;
  }
}

TEST(OpcionesConfiguradas, LosValoresDelAlmacenFijanLosLimites) {
  pruebas::DirectorioTemporal directorio;
  const OpcionesServidor base;
  // With nothing stored, every limit keeps its compiled default and no network restriction is set.
  const OpcionesServidor vacias = OpcionesConfiguradas(base);
  EXPECT_EQ(vacias.maxSesiones, kMaxSesiones);
  EXPECT_EQ(vacias.maxConexionesPorCliente, kMaxConexionesPorCliente);
  EXPECT_EQ(vacias.limiteSentencia.count(), 0);
  EXPECT_TRUE(vacias.redesPermitidas.Vacia());
  EXPECT_EQ(LimiteBitacoraConfigurado(), kLimiteBitacora);

  // Valid and invalid values are mixed: "abc" is not a number, "-2" and "0" are not positive, and
  // each of those keeps its default instead of failing.
  const std::pair<const char*, const char*> valores[] = {
      {"MaxSesiones", "5"},          {"MaxConexiones", "300"},     {"MaxConexionesPorIP", "abc"},
      {"MaxLlamadasPorIP", "-2"},    {"LimiteSentenciaSeg", "30"}, {"RedesPermitidas", "10.8.0.0/24"},
      {"CifradosTls", "AES128-SHA"}, {"LimiteBitacoraMB", "2"},    {"HilosMetodos", "3"},
      {"ConexionesRetenidas", "0"}};
  for (const auto& [nombre, valor] : valores) GuardaDatoRegestry(nombre, valor);
  const OpcionesServidor o = OpcionesConfiguradas(base);
  EXPECT_EQ(o.maxSesiones, 5u);
  EXPECT_EQ(o.maxConexiones, 300u);
  EXPECT_EQ(o.maxConexionesPorCliente, kMaxConexionesPorCliente) << "not a number";
  EXPECT_EQ(o.llamadasPorCliente, kLlamadasPorCliente) << "not positive";
  EXPECT_EQ(o.limiteSentencia, std::chrono::seconds(30));
  EXPECT_TRUE(o.redesPermitidas.Admite(boost::asio::ip::make_address("10.8.0.7")));
  EXPECT_FALSE(o.redesPermitidas.Admite(boost::asio::ip::make_address("127.0.0.1")));
  EXPECT_EQ(o.cifradosTls, "AES128-SHA");
  // LimiteBitacoraMB is read in megabytes: "2" becomes 2 * 1024 * 1024 = 2097152 bytes.
  EXPECT_EQ(LimiteBitacoraConfigurado(), 2u * 1024 * 1024);
  EXPECT_EQ(o.hilosMetodos, 3u);
  EXPECT_EQ(o.conexionesRetenidas, kConexionesRetenidas) << "not positive";

  // A /40 prefix is longer than an IPv4 address allows, and unlike the bad numbers above it makes
  // the whole read throw instead of falling back.
  GuardaDatoRegestry("RedesPermitidas", "10.8.0.0/40");
  EXPECT_THROW(OpcionesConfiguradas(base), std::invalid_argument);
}

TEST_F(Consola, ElServicioSirveAlCrearseYSeDetieneYReanuda) {
  // With gServicio true the server is listening as soon as the constructor returns.
  TFormConsola1 consola(/*gServicio=*/true);
  ASSERT_TRUE(consola.Activo());
  EXPECT_EQ(consola.gPuerto(), puerto_);
  EXPECT_NE(Token().find(TokenAcceso::Global().token1()), std::string::npos);

  consola.Stop1Click();
  EXPECT_FALSE(consola.Activo());
  pruebas::ContextoCliente contexto;
  // Once stopped nothing listens on the port, so even the connection attempt in the client's
  // constructor throws.
  EXPECT_ANY_THROW(pruebas::ClienteHttps(contexto, puerto_));

  consola.StartServer();
  EXPECT_TRUE(consola.Activo());
  EXPECT_NE(Token().find(TokenAcceso::Global().token1()), std::string::npos);
}

TEST_F(Consola, ElEscritorioEmpiezaInactivo) {
  TFormConsola1 consola(/*gServicio=*/false);
  EXPECT_FALSE(consola.Activo());
  // Token1 already holds a nine-character token after construction, even though the server never
  // started.
  EXPECT_EQ(TokenAcceso::Global().token1().size(), 9u) << "the first token exists from creation";
}

TEST_F(Consola, UnPuertoOcupadoImpideIniciar) {
  boost::asio::io_context io;
  // Holding the port with another acceptor makes the console's bind fail; StartServer throws and
  // the console stays inactive.
  boost::asio::ip::tcp::acceptor ocupante(io, {boost::asio::ip::tcp::v4(), puerto_});
  TFormConsola1 consola(/*gServicio=*/false);
  EXPECT_THROW(consola.StartServer(), std::runtime_error);
  EXPECT_FALSE(consola.Activo());
}

TEST_F(Consola, ElTemporizadorRotaElTokenYRegistraCadaToken) {
  std::mutex mutex;
  std::vector<std::string> registrados;
  // The hook is called from the timer's thread, so the shared vector is guarded by the mutex on
  // both sides.
  FijaEnganchesToken({.registra =
                          [&](const std::string& t) {
                            std::lock_guard lock(mutex);
                            registrados.push_back(t);
                          },
                      .mantenSDK = {}});
  // A 50 ms interval gives the four registrations needed well within the ten-second limit.
  TFormConsola1 consola(/*gServicio=*/true, {.intervaloToken = std::chrono::milliseconds(50), .servidor = {}});
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (registrados.size() >= 4) break;
    }
    ASSERT_LT(std::chrono::steady_clock::now(), limite) << "the timer did not rotate";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::lock_guard lock(mutex);
  // Every registration after the first is nine characters long, and the first and last differ,
  // which shows the token rotated.
  for (std::size_t i = 1; i < registrados.size(); ++i) EXPECT_EQ(registrados[i].size(), 9u);
  EXPECT_NE(registrados.front(), registrados.back());
}

// The SDK keep-alive rides on the token timer for as long as the console lives.
TEST_F(Consola, ElTemporizadorMantieneVivoElSdkMientrasExisteLaConsola) {
  std::atomic<int> llamadas{0};
  {
    // Only mantenSDK is set, and the server never starts, so these calls come from the timer
    // alone.
    TFormConsola1 consola(/*gServicio=*/false, {.intervaloToken = std::chrono::milliseconds(20),
                                                .servidor = {},
                                                .registraToken = {},
                                                .mantenSDK = [&] { ++llamadas; }});
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (llamadas < 3) {
      ASSERT_LT(std::chrono::steady_clock::now(), limite) << "the timer did not keep the SDK alive";
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  const int alCerrar = llamadas;
  // Ticking by hand after the console is destroyed must not reach its keep-alive callback.
  TimerTokenTimer();
  EXPECT_EQ(llamadas, alCerrar);
}

TEST_F(Consola, RegistraCadaTokenConSuPuertoSoloMientrasSirve) {
  std::mutex mutex;
  std::vector<std::pair<unsigned short, std::string>> registrados;
  // Returns a copy taken under the lock, so assertions never read the vector while the timer
  // thread may be appending.
  const auto Registrados = [&] {
    std::lock_guard lock(mutex);
    return registrados;
  };
  {
    TFormConsola1 consola(/*gServicio=*/false,
                          {.servidor = {}, .registraToken = [&](unsigned short gPuerto, const std::string& token) {
                             std::lock_guard lock(mutex);
                             registrados.emplace_back(gPuerto, token);
                           }});
    // A tick while the server is inactive registers nothing.
    TimerTokenTimer();
    EXPECT_TRUE(Registrados().empty()) << "nothing is registered while the server is inactive";

    consola.StartServer();
    TimerTokenTimer();
    // The token registered at start now sits in Token2 and the one registered by the tick is
    // token1, so one rotation moves token1 into the second slot; both carry the configured port.
    const std::vector<std::pair<unsigned short, std::string>> esperados = {{puerto_, TokenAcceso::Global().Token2()},
                                                                           {puerto_, TokenAcceso::Global().token1()}};
    EXPECT_EQ(Registrados(), esperados) << "at the server's start and after a rotation";

    consola.Stop1Click();
    // After a stop, ticks add nothing to the two entries already registered.
    TimerTokenTimer();
    EXPECT_EQ(Registrados().size(), 2u);
  }
  TimerTokenTimer();
  EXPECT_EQ(Registrados().size(), 2u) << "the console takes its registration away with it";
}

}  // namespace
}  // namespace quorvex
