// The service binary as an operator runs it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "config/IpPublica.h"
#include "core/Registro.h"
#include "hosting/http/Certificado.h"
#include "tests/ClienteHttpsPrueba.h"
#include "tests/DirectorioTemporal.h"
#include "tests/ServicioFalsoPrueba.h"

namespace quorvex {
namespace {

// Exit status and combined output of one run of the service binary.
struct Salida {
  int estado;
  std::string texto;  // stdout and stderr together
};

// Runs the binary through the shell, so quoting in the arguments is shell quoting; 2>&1 merges
// stderr into the text read from the pipe.
Salida Ejecuta(const std::string& argumentos) {
  const std::string orden = std::string(QUORVEX_BINARY) + " " + argumentos + " 2>&1";
  FILE* tubo = popen(orden.c_str(), "r");
  Salida salida{-1, {}};
  std::array<char, 4096> bloque{};
  while (std::size_t n = fread(bloque.data(), 1, bloque.size(), tubo)) salida.texto.append(bloque.data(), n);
  // pclose returns a wait status, and WEXITSTATUS takes the program's exit code from it.
  salida.estado = WEXITSTATUS(pclose(tubo));
  return salida;
}

class Servicio : public pruebas::ConDirectorioTemporal {
 protected:
  // Single quotes keep a temporary path that contains spaces as one shell argument.
  std::string Home() const { return "--home '" + directorio_.Ruta().string() + "' "; }

  // A certificate (also trusted as the fake services' CA), a free port, a
  // fixed public address: everything the binary needs to serve and register.
  unsigned short Prepara() {
    GeneraCertificadoAutofirmado(directorio_.Ruta());
    GuardaDatoRegestry("ArchivoCA", (directorio_.Ruta() / kArchivoCertificado).string());
    GuardaDatoRegestry("IpFija", "200.1.2.3");
    boost::asio::io_context io;
    // Binding to port 0 lets the system choose a free port. The acceptor closes when Prepara
    // returns, which leaves that port for the binary to bind.
    boost::asio::ip::tcp::acceptor libre(io, {boost::asio::ip::tcp::v4(), 0});
    const unsigned short puerto = libre.local_endpoint().port();
    GuardaDatoRegestry("Puerto", std::to_string(puerto));
    return puerto;
  }
  // Starts the binary without a shell, so the returned pid is the server itself and SIGTERM
  // reaches it directly; exit code 127 marks a failed exec.
  pid_t Arranca() const {
    const pid_t hijo = fork();
    if (hijo == 0) {
      execl(QUORVEX_BINARY, QUORVEX_BINARY, "--home", directorio_.Ruta().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return hijo;
  }
  // DameToken's answer once the server listens, or empty text.
  static std::string DameToken(unsigned short puerto) {
    // Up to 100 attempts 50 ms apart, about five seconds. Any exception, such as a refused
    // connection before the server listens, counts as not ready yet.
    for (int intento = 0; intento < 100; ++intento) {
      try {
        pruebas::ContextoCliente contexto;
        pruebas::ClienteHttps cliente(contexto, puerto);
        return cliente.Get("/datasnap/rest/TServerMethodsSync/DameToken").body();
      } catch (const std::exception&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    return {};
  }
  // Sends SIGTERM and waits for the child. The server must exit normally with status 0, and the
  // wait also reaps the process.
  static void Termina(pid_t hijo) {
    ASSERT_GT(hijo, 0);
    kill(hijo, SIGTERM);
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
  }
};

// set stores a value and get prints it with a newline, or just a newline for a missing key. list
// prints name=value lines, and a key with a trailing space keeps that space.
TEST_F(Servicio, ConfigGuardaLeeYListaValores) {
  EXPECT_EQ(Ejecuta(Home() + "config set Puerto 9443").estado, 0);
  EXPECT_EQ(Ejecuta(Home() + "config set 'Ultimo error ' 'x y'").estado, 0);
  EXPECT_EQ(Ejecuta(Home() + "config get Puerto").texto, "9443\n");
  EXPECT_EQ(Ejecuta(Home() + "config get NoExiste").texto, "\n");
  EXPECT_EQ(Ejecuta(Home() + "config list").texto, "Puerto=9443\nUltimo error =x y\n");
  // The value written by the binary is read here through the library's own reader.
  EXPECT_EQ(LeeDatoRegestry("Puerto"), "9443") << "the binary and the library share the store";
}

TEST_F(Servicio, LosSecretosSeGuardanCifrados) {
  ASSERT_EQ(Ejecuta(Home() + "config set-secret PasswordDB 'Contraseña 1'").estado, 0);
  const std::string guardado = LeeDatoRegestry("PasswordDB");
  // The stored form may contain only the letters a to p and must not start with the plain text;
  // get-secret must still return the original.
  EXPECT_EQ(guardado.find_first_not_of("abcdefghijklmnop"), std::string::npos);
  EXPECT_NE(guardado.find("Contra"), 0u);
  EXPECT_EQ(Ejecuta(Home() + "config get-secret PasswordDB").texto, "Contraseña 1\n");
}

TEST_F(Servicio, UsoIncorrectoTerminaConError) {
  // A bare config, a set with no value, an unknown config verb and an unknown command must all
  // exit non-zero.
  for (const char* mal : {"config", "config set Puerto", "config borra x", "otra-cosa"})
    EXPECT_NE(Ejecuta(Home() + mal).estado, 0) << mal;
}

TEST_F(Servicio, DemoPreparaUnaInstalacionCompletaSinPisarElPuerto) {
  // A Puerto set before demo must survive it, while demo adds the databases, the certificate and
  // the SQLite settings.
  GuardaDatoRegestry("Puerto", "9443");
  ASSERT_EQ(Ejecuta(Home() + "demo").estado, 0);
  const auto datos = directorio_.Ruta() / "datos";
  for (const char* base : {"adDemo", "apDemo", "sapDemo", "proDemo", "CompacWAdmin", "GeneralesSQL", "nomGenerales"})
    EXPECT_TRUE(std::filesystem::exists(datos / (std::string(base) + ".db"))) << base;
  EXPECT_TRUE(std::filesystem::exists(directorio_.Ruta() / kArchivoCertificado));
  EXPECT_EQ(LeeDatoRegestry("Provider"), "SQLite");
  EXPECT_EQ(LeeDatoRegestry("ServidorDB"), datos.string());
  EXPECT_EQ(LeeDatoRegestry("Puerto"), "9443");
  // The SDK bridge loads our SDK library, built beside the program, at start.
  const auto rutaSdk = std::filesystem::path(QUORVEX_BINARY).parent_path() / "sdk";
  // RutaSDK must point to the sdk folder beside the binary, where the build places the SDK
  // library.
  EXPECT_EQ(LeeDatoRegestry("RutaSDK"), rutaSdk.string());
  EXPECT_EQ(std::filesystem::path(QUORVEX_LIBRERIA_SDK), rutaSdk / "MGWServicios.so");
  EXPECT_FALSE(LeeDatoRegestry("UsuarioSDK").empty());
  EXPECT_EQ(LeeDatoRegestry("ErrorSDK"), "");

  // A second demo must not regenerate the certificate, so its modification time stays the same.
  const auto certificado = std::filesystem::last_write_time(directorio_.Ruta() / kArchivoCertificado);
  EXPECT_EQ(Ejecuta(Home() + "demo").estado, 0) << "a second run keeps what is there";
  EXPECT_EQ(std::filesystem::last_write_time(directorio_.Ruta() / kArchivoCertificado), certificado);
}

TEST_F(Servicio, SinCertificadoNoArrancaYLoDice) {
  // Without a certificate the server must exit non-zero and name the expected certificate file in
  // its output.
  const Salida s = Ejecuta(Home());
  EXPECT_NE(s.estado, 0);
  EXPECT_NE(s.texto.find("velmor-app-cert.crt"), std::string::npos) << s.texto;
}

TEST_F(Servicio, SirveHastaSigtermYTerminaLimpio) {
  // A directory that refuses at once: never the real one.
  GuardaDatoRegestry("RutaToken", "https://127.0.0.1:9/CorvaneWSCONTPAQ/WsPutToken.asmx");
  const unsigned short puerto = Prepara();
  const pid_t hijo = Arranca();
  const std::string cuerpo = DameToken(puerto);
  // Only the length is compared because the token differs on each run; the pattern shows the JSON
  // shape around a nine-character token.
  EXPECT_EQ(cuerpo.size(), std::string(R"({"result":["123456789"]})").size()) << cuerpo;
  Termina(hijo);
}

TEST_F(Servicio, RegistraSuTokenEnElDirectorioAlArrancar) {
  const unsigned short puerto = Prepara();
  // The fake directory answers PutToken with true. The server must send the licence, the fixed IP,
  // its port and the token it hands out, in that order.
  pruebas::ServicioFalso directorio(directorio_.Ruta(), {.cuerpo = pruebas::SobreResultado("PutToken", "true")});
  GuardaDatoRegestry("RutaToken", directorio.Direccion("/CorvaneWSCONTPAQ/WsPutToken.asmx"));
  GuardaDatoRegestry("Licencia", "Sucursal Centro");
  const pid_t hijo = Arranca();
  const std::string cuerpo = DameToken(puerto);
  // Waits for one registration and stops the server before asserting, so the child is reaped even
  // when the wait fails.
  const bool registrado = directorio.Espera(1);
  Termina(hijo);
  ASSERT_TRUE(registrado);
  // The token is the nine characters that follow the JSON prefix.
  const std::string token = cuerpo.substr(std::string(R"({"result":[")").size(), 9);
  EXPECT_NE(directorio.Recibidas()[0].cuerpo.find("<licencia>Sucursal Centro</licencia><IP>200.1.2.3</IP><puerto>" +
                                                  std::to_string(puerto) + "</puerto><token>" + token + "</token>"),
            std::string::npos)
      << directorio.Recibidas()[0].cuerpo << " / " << cuerpo;
}

// After a rotation the running server registers the new token, and a caller
// that takes its token from the directory keeps being served.
TEST_F(Servicio, TrasCadaRotacionRegistraElTokenNuevoYLoAcepta) {
  const unsigned short puerto = Prepara();
  pruebas::ServicioFalso directorio(directorio_.Ruta(), {.cuerpo = pruebas::SobreResultado("PutToken", "true")});
  GuardaDatoRegestry("RutaToken", directorio.Direccion("/CorvaneWSCONTPAQ/WsPutToken.asmx"));
  GuardaDatoRegestry("Licencia", "Sucursal Centro");
  // A one-second rotation setting lets three registrations arrive within the wait.
  GuardaDatoRegestry("SegundosToken", "1");
  const pid_t hijo = Arranca();
  ASSERT_FALSE(DameToken(puerto).empty());
  const bool rotado = directorio.Espera(3);  // at start, then two rotations
  const auto recibidas = directorio.Recibidas();
  std::string respuesta;
  // The query runs only when three registrations arrived, and before Termina, because the server
  // must still be running to answer.
  if (rotado) {
    const std::string& cuerpo = recibidas.back().cuerpo;
    const auto inicio = cuerpo.find("<token>") + std::string("<token>").size();
    const std::string token = cuerpo.substr(inicio, cuerpo.find("</token>") - inicio);
    pruebas::ContextoCliente contexto;
    pruebas::ClienteHttps cliente(contexto, puerto);
    // VersionSync is called with the token from the last registration, type digit 2 and adDemo.
    respuesta = cliente.Get("/datasnap/rest/TServerMethodsSync/VersionSync/" + token + "2adDemo").body();
  }
  Termina(hijo);
  ASSERT_TRUE(rotado);
  // The first and third registrations must carry different bodies, since each holds the token of
  // its own rotation.
  EXPECT_NE(recibidas[0].cuerpo, recibidas[2].cuerpo) << "each registration carries the token of its rotation";
  EXPECT_EQ(respuesta, R"({"result":[2]})") << "a rejected token answers 0";
}

// "vpn" prints the provisioning's progress and tells success from failure by
// its exit status.
TEST_F(Servicio, VpnImprimeSuAvanceYTerminaSegunElResultado) {
  // The self-signed certificate also serves as ArchivoCA, so the vpn command trusts each fake
  // directory below.
  GeneraCertificadoAutofirmado(directorio_.Ruta());
  GuardaDatoRegestry("ArchivoCA", (directorio_.Ruta() / kArchivoCertificado).string());
  const auto carpeta = directorio_.Ruta() / "openvpn";
  GuardaDatoRegestry("CarpetaOpenVPN", carpeta.string());
  struct Caso {
    const char* nombre;
    std::string resultado;  // the directory's
    bool perfilPrevio;
    const char* comando;
    const char* idMirantSync;
    int estado;
    std::string texto;
  };
  const std::string certificado =
      "<Certificado>Sucursal-01</Certificado><UrlCertificadoOvpn>http://127.0.0.1:9/s.ovpn</UrlCertificadoOvpn>";
  // A directory error exits 1 and prints the message. An existing Tarnlink.ovpn exits 0 and says
  // it is already configured. A missing openvpn command exits 1, and an empty IdMirantSync exits 1
  // with a message prefix.
  const Caso casos[] = {
      {"service error", "<MensajeError>La licencia no tiene VPN</MensajeError>", false, "/bin/true", "S-01", 1,
       "La licencia no tiene VPN\n"},
      {"already provisioned", certificado, true, "/bin/true", "S-01", 0,
       "El certificado Sucursal-01 ya se encuentra configurado\n"},
      {"no openvpn", certificado, false, "/no/existe/openvpn", "S-01", 1,
       "No se encuentra instalado OpenVPN en el equipo. proceda a instalarlo antes de generar la configuración\n"},
      {"no identifier", certificado, false, "/bin/true", "", 1, "No se pudo configurar la VPN: "},
  };
  for (const Caso& caso : casos) {
    // Removing the folder first keeps one case's profile out of the next case.
    std::filesystem::remove_all(carpeta);
    if (caso.perfilPrevio) {
      std::filesystem::create_directories(carpeta);
      std::ofstream(carpeta / "Tarnlink.ovpn") << "previo";
    }
    // Each case gets its own fake directory, which answers ObtenerCertificadoOvpn with that case's
    // result.
    pruebas::ServicioFalso directorio(directorio_.Ruta(),
                                      {.cuerpo = pruebas::SobreResultado("ObtenerCertificadoOvpn", caso.resultado)});
    GuardaDatoRegestry("RutaToken", directorio.Direccion("/CorvaneWSCONTPAQ/WsPutToken.asmx"));
    GuardaDatoRegestry("ComandoOpenVPN", caso.comando);
    GuardaDatoRegestry("IdMirantSync", caso.idMirantSync);
    const Salida s = Ejecuta(Home() + "vpn");
    EXPECT_EQ(s.estado, caso.estado) << caso.nombre << ": " << s.texto;
    // starts_with is used because the last case's message goes on with detail that varies.
    EXPECT_TRUE(s.texto.starts_with(caso.texto)) << caso.nombre << ": " << s.texto;
  }
}

// A provisioned machine whose VPN is down starts it when the server starts.
TEST_F(Servicio, AlArrancarIniciaLaVPNDeUnEquipoProvisionado) {
  // Skipped when a VPN address is already present, since only a machine whose VPN is down is under
  // test.
  if (!GetIPVPN().empty()) GTEST_SKIP() << "this machine has a VPN address already";
  GuardaDatoRegestry("RutaToken", "https://127.0.0.1:9/CorvaneWSCONTPAQ/WsPutToken.asmx");
  const unsigned short puerto = Prepara();
  const auto carpeta = directorio_.Ruta() / "openvpn";
  std::filesystem::create_directories(carpeta);
  std::ofstream(carpeta / "Tarnlink.ovpn") << "client\n";
  const auto comando = directorio_.Ruta() / "openvpn-falso";
  const auto marca = directorio_.Ruta() / "iniciada";
  // The fake openvpn writes its arguments into the marker file, so the marker existing shows the
  // server ran the stored command.
  std::ofstream(comando) << "#!/bin/sh\necho \"$@\" > '" << marca.string() << "'\n";
  // owner_all makes the script executable for the server to run.
  std::filesystem::permissions(comando, std::filesystem::perms::owner_all);
  GuardaDatoRegestry("CarpetaOpenVPN", carpeta.string());
  GuardaDatoRegestry("ComandoOpenVPN", comando.string());

  const pid_t hijo = Arranca();
  EXPECT_FALSE(DameToken(puerto).empty());
  Termina(hijo);
  // The marker may appear after the server has answered, so the loop checks every 10 ms for up to
  // 20 seconds.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(marca) && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists(marca));
}

}  // namespace
}  // namespace quorvex
