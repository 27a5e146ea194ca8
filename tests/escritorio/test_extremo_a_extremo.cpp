// The desktop build from start to stop on a real X server (run by
// tests/escritorio/prueba_xvfb.sh, skipped elsewhere): the demo installation,
// "Iniciar", VersionSync over HTTPS, every window opened from the menu and
// "Detener", with a screenshot of each window for a person to look at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QTest>
#include <boost/asio/ip/tcp.hpp>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "core/Registro.h"
#include "hosting/escritorio/Escritorio.h"
#include "hosting/servicio/ComandoDemo.h"
#include "tests/ClienteHttpsPrueba.h"
#include "tests/DirectorioTemporal.h"
#include "tests/escritorio/VentanasPrueba.h"

namespace quorvex::escritorio {
namespace {

namespace fs = std::filesystem;

// Calls a TServerMethodsSync method over HTTPS and returns its body; a status other than 200 fails
// the test but the body is still returned, and a refused connection throws.
std::string Cuerpo(unsigned short puerto, const std::string& ruta) {
  pruebas::ContextoCliente contexto;
  pruebas::ClienteHttps cliente(contexto, puerto);
  const auto respuesta = cliente.Get("/datasnap/rest/TServerMethodsSync/" + ruta);
  EXPECT_EQ(respuesta.result_int(), 200) << ruta;
  return respuesta.body();
}

TEST(ExtremoAExtremo, IniciarSirvePorHttpsYDetenerApaga) {
  // The variable names the screenshot folder; without it no X server was prepared, so the test is
  // skipped.
  const char* capturas = getenv("QUORVEX_CAPTURAS");
  if (capturas == nullptr) GTEST_SKIP() << "only on the X server of tests/escritorio/prueba_xvfb.sh";
  const fs::path carpeta(capturas);
  // Saves a PNG of the widget as drawn now; a failed save is recorded as a failure but the test
  // goes on.
  const auto guarda = [&carpeta](QWidget& ventana, const char* nombre) {
    EXPECT_TRUE(ventana.grab().save(QString::fromStdString((carpeta / nombre).string()), "PNG")) << nombre;
  };

  pruebas::DirectorioTemporal directorio;
  std::ostringstream salida;
  // Builds the demo installation in the temporary directory from the SDK library's folder; a
  // nonzero result stops the test and shows the command's output.
  ASSERT_EQ(ComandoDemo(directorio.Ruta(), fs::path(QUORVEX_LIBRERIA_SDK).parent_path(), salida, salida), 0)
      << salida.str();
  // The third argument 1 overwrites any QUORVEX_HOME already set.
  setenv("QUORVEX_HOME", directorio.Ruta().c_str(), 1);
  // No VPN profile of this machine is looked at.
  GuardaDatoRegestry("CarpetaOpenVPN", (directorio.Ruta() / "openvpn").string());
  unsigned short puerto = 0;
  {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor libre(io, {boost::asio::ip::tcp::v4(), 0});
    puerto = libre.local_endpoint().port();
  }
  GuardaDatoRegestry("Puerto", std::to_string(puerto));

  {
    // Escritorio lives only inside this block, so its windows and server are gone before
    // QUORVEX_HOME is unset and the images are checked.
    Escritorio escritorio;
    guarda(escritorio.Splash(), "splash.png");
    TFormConsola1& consola = escritorio.Consola();
    // The test stops here if the console is never exposed on the X server.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&consola));
    EXPECT_FALSE(consola.Consola().Activo());

    consola.Start1->trigger();
    ASSERT_TRUE(consola.Consola().Activo());
    std::smatch token;
    const std::string dameToken = Cuerpo(puerto, "DameToken");
    // The body must be exactly {"result":["<nine digits>"]}; the digits are captured in token[1].
    ASSERT_TRUE(std::regex_match(dameToken, token, std::regex(R"re(\{"result":\["(\d{9})"\]\})re"))) << dameToken;
    // The argument is the captured digits followed by "2adDemo", as one path segment.
    const std::string version = Cuerpo(puerto, "VersionSync/" + token[1].str() + "2adDemo");
    // The result must be a positive integer with no leading zero.
    EXPECT_TRUE(std::regex_match(version, std::regex(R"(\{"result":\[[1-9]\d*\]\})"))) << version;
    guarda(consola, "consola.png");

    // EnLaVentanaModal runs the first action and hands the modal window it opens to the second;
    // the result tells whether one opened.
    const bool abierta = pruebas::EnLaVentanaModal(
        [&] { consola.Configuracion1->trigger(); },
        [&](QWidget* ventana) {
          auto* forma = dynamic_cast<TFormConfiguracionCorvane*>(ventana);
          // ASSERT_NE inside the lambda returns only from the lambda, so the test still reaches
          // Detener.
          ASSERT_NE(forma, nullptr);
          guarda(*forma, "configuracion.png");
          // Button5 and Button6 each open their own modal window on top of the configuration
          // window.
          EXPECT_TRUE(pruebas::EnLaVentanaModal([&] { forma->Button5->click(); },
                                                [&](QWidget* prueba) { guarda(*prueba, "prueba_sdk.png"); }));
          EXPECT_TRUE(pruebas::EnLaVentanaModal([&] { forma->Button6->click(); },
                                                [&](QWidget* ajustes) { guarda(*ajustes, "ajustes_sdk.png"); }));
        });
    EXPECT_TRUE(abierta);

    consola.Stop1->trigger();
    EXPECT_FALSE(consola.Consola().Activo());
    // After Detener nothing listens on the port, so Cuerpo throws instead of returning.
    EXPECT_ANY_THROW(Cuerpo(puerto, "DameToken")) << "nothing listens after Detener";
  }
  // Unset only after Escritorio is destroyed.
  unsetenv("QUORVEX_HOME");

  // Each saved image is read back; more than 100 pixels in width and height shows that a whole
  // window was captured, not an empty grab.
  for (const char* nombre : {"splash.png", "consola.png", "configuracion.png", "prueba_sdk.png", "ajustes_sdk.png"}) {
    const QImage imagen(QString::fromStdString((carpeta / nombre).string()));
    EXPECT_GT(imagen.width(), 100) << nombre;
    EXPECT_GT(imagen.height(), 100) << nombre;
  }
}

}  // namespace
}  // namespace quorvex::escritorio
