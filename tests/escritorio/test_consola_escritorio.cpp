// The desktop console: the server starts inactive, "Iniciar" and "Detener"
// alternate with their menu items, a busy port is named in the message, and
// "Detener" ends the REST sessions.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <string>

#include "core/Registro.h"
#include "core/Token.h"
#include "hosting/escritorio/FormConsola.h"
#include "hosting/http/Certificado.h"
#include "tests/ClienteHttpsPrueba.h"
#include "tests/DirectorioTemporal.h"
#include "tests/escritorio/VentanasPrueba.h"

namespace quorvex::escritorio {
namespace {

// Fixture for each console test: a temporary directory with a self-signed certificate in it, and a
// port the system reported free, saved as "Puerto" in the registry.
class ConsolaEscritorio : public pruebas::ConDirectorioTemporal {
 protected:
  void SetUp() override {
    // Generated before any test triggers Iniciar, so the HTTPS server finds it in the temporary
    // directory.
    GeneraCertificadoAutofirmado(directorio_.Ruta());
    // A port the system gives out as free; released before the console takes it.
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor libre(io, {boost::asio::ip::tcp::v4(), 0});
    puerto_ = libre.local_endpoint().port();
    // The busy-port test expects this same number in the console's warning text.
    GuardaDatoRegestry("Puerto", std::to_string(puerto_));
  }
  // Calls FijaEnganchesToken with an empty value so nothing set during one test carries over to
  // the next.
  void TearDown() override { FijaEnganchesToken({}); }

  // The two menu items are always in opposite states: with activo true, only Detener can be
  // triggered.
  static void EsperaMenu(const TFormConsola1& consola, bool activo) {
    EXPECT_EQ(consola.Start1->isEnabled(), !activo);
    EXPECT_EQ(consola.Stop1->isEnabled(), activo);
  }

  pruebas::RespuestaHttp Get(const std::string& ruta, const std::string& pragma = {}) {
    pruebas::ContextoCliente contexto;
    pruebas::ClienteHttps cliente(contexto, puerto_);
    return cliente.Get(ruta, pragma);
  }

  unsigned short puerto_ = 0;
};

TEST_F(ConsolaEscritorio, IniciarYDetenerSeAlternanYDetenerTerminaLasSesiones) {
  int configuraciones = 0;
  // The second argument is called when Configuración is triggered; the counter shows it ran
  // exactly once.
  TFormConsola1 consola({}, [&configuraciones](QWidget*) { ++configuraciones; });
  EXPECT_EQ(consola.windowTitle().toStdString(), "Quorvex");
  EXPECT_EQ(consola.Start1->text().toStdString(), "Iniciar");
  EXPECT_EQ(consola.Stop1->text().toStdString(), "Detener");
  EXPECT_EQ(consola.Configuracion1->text().toStdString(), "Configuración");
  EXPECT_FALSE(consola.Consola().Activo()) << "the desktop build waits for Iniciar";
  EsperaMenu(consola, false);

  consola.Start1->trigger();
  ASSERT_TRUE(consola.Consola().Activo());
  EsperaMenu(consola, true);
  const auto primera = Get("/datasnap/rest/TServerMethodsSync/DameToken");
  ASSERT_EQ(primera.result_int(), 200);
  const std::string sesion(primera["Pragma"]);
  ASSERT_NE(sesion.find("dssession="), std::string::npos);

  consola.Stop1->trigger();
  EXPECT_FALSE(consola.Consola().Activo());
  EsperaMenu(consola, false);

  consola.Start1->trigger();
  EsperaMenu(consola, true);
  // The session from before Detener is refused after a restart, so stopping ended the session and
  // did not only close the listener.
  const auto vieja = Get("/datasnap/rest/TServerMethodsSync/DameToken", sesion.substr(0, sesion.find(',')));
  EXPECT_EQ(vieja.result_int(), 403);
  EXPECT_EQ(std::string(vieja.reason()), "Session has expired");

  consola.Configuracion1->trigger();
  EXPECT_EQ(configuraciones, 1);
}

TEST_F(ConsolaEscritorio, UnPuertoOcupadoSeNombraEnElMensaje) {
  boost::asio::io_context io;
  // This acceptor holds the port on every IPv4 address for the whole test, so Iniciar cannot bind
  // it.
  boost::asio::ip::tcp::acceptor ocupante(io, {boost::asio::ip::make_address("0.0.0.0"), puerto_});
  TFormConsola1 consola({}, [](QWidget*) {});
  consola.show();
  EXPECT_EQ(pruebas::TextoDelAviso([&] { consola.Start1->trigger(); }),
            "El puerto " + std::to_string(puerto_) +
                " se encuentra actualmente ocupado\n"
                "verifique si el servicio Quorvex se encuentra iniciado\n"
                "o si algún otro programa o servicio ocupa el puerto");
  // A failed start leaves the console inactive, with Iniciar still enabled for another try.
  EXPECT_FALSE(consola.Consola().Activo());
  EsperaMenu(consola, false);
}

}  // namespace
}  // namespace quorvex::escritorio
