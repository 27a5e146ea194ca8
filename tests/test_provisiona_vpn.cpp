// VPN provisioning and start against a fake directory, a fake profile server
// and a fake openvpn program made at test time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/ProvisionaVpn.h"
#include "core/Registro.h"
#include "hosting/http/Certificado.h"
#include "tests/DirectorioTemporal.h"
#include "tests/ProgramaPrueba.h"
#include "tests/ServicioFalsoPrueba.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;
using pruebas::EscribeGuion;
using pruebas::EsperaArchivo;
using pruebas::Lee;
using pruebas::RespuestaFalsa;
using pruebas::ServicioFalso;
using pruebas::SobreResultado;

// Served by the fake profile server for every request; it holds a key block, hence the owner-only
// permissions checked on the written profile.
constexpr const char* kPerfil = "client\ndev tun\nremote vpn.velmor.mx 1194\n<key>\nsecreta\n</key>\n";

// The OpenVPN configuration folder and a fake openvpn program in the test's
// directory; the fake writes its arguments, one a line, to "argumentos" and
// the machine "has" a VPN address from then on.
class ProvisionaVpnPrueba : public pruebas::ConDirectorioTemporal {
 protected:
  void SetUp() override {
    // The self-signed certificate is made in the test directory and its path stored as ArchivoCA;
    // both fake services are built on that same directory.
    GeneraCertificadoAutofirmado(directorio_.Ruta());
    GuardaDatoRegestry("ArchivoCA", (directorio_.Ruta() / kArchivoCertificado).string());
    // The identifier the request to the directory must carry.
    GuardaDatoRegestry("IdMirantSync", "S-01");
    fs::create_directories(directorio_.Ruta() / "bin");
    // The fake writes to a ".tmp" file and renames it, so whoever waits for "argumentos" never
    // reads it half written.
    EscribeGuion(Comando(), "printf '%s\\n' \"$@\" > '" + Argumentos().string() + ".tmp'\nmv '" +
                                Argumentos().string() + ".tmp' '" + Argumentos().string() + "'\n");
    perfiles_ = std::make_unique<ServicioFalso>(directorio_.Ruta(), RespuestaFalsa{.cuerpo = kPerfil});
  }

  fs::path Carpeta() const { return directorio_.Ruta() / "openvpn" / "client"; }
  fs::path Comando() const { return directorio_.Ruta() / "bin" / "openvpn"; }
  fs::path Argumentos() const { return directorio_.Ruta() / "argumentos"; }

  OpcionesVpn Opciones() const {
    OpcionesVpn opciones;
    opciones.ArchivoOVPN = "Tarnlink";
    opciones.carpeta = Carpeta();
    opciones.comando = Comando();
    // Polls for the address every 10 ms, giving up after 20 s.
    opciones.intervaloIP = std::chrono::milliseconds(10);
    opciones.esperaIP = std::chrono::seconds(20);
    // The machine has a VPN address once the fake openvpn has run, that is once "argumentos"
    // exists.
    opciones.ipVPN = [ruta = Argumentos()] { return fs::exists(ruta) ? std::string("172.16.0.9") : std::string(); };
    return opciones;
  }

  // The directory answering the certificate "certificado" at the profile
  // server's address, written with "http:" as the directory writes it.
  std::unique_ptr<ServicioFalso> Directorio(const std::string& resultado) {
    // Every request gets the ObtenerCertificadoOvpn result wrapped by SobreResultado, and
    // RutaToken points at this service, so ProvisionaVpn asks it.
    auto directorio = std::make_unique<ServicioFalso>(
        directorio_.Ruta(), RespuestaFalsa{.cuerpo = SobreResultado("ObtenerCertificadoOvpn", resultado)});
    GuardaDatoRegestry("RutaToken", directorio->Direccion("/CorvaneWSCONTPAQ/WsPutToken.asmx"));
    return directorio;
  }
  std::string Certificado(const std::string& nombre) const {
    std::string url = perfiles_->Direccion("/perfiles/s.ovpn");
    // Direccion begins with "https:", six characters; swapping in "http:" copies the directory's
    // form, yet the download must still use HTTPS.
    url.replace(0, 6, "http:");
    return "<Certificado>" + nombre + "</Certificado><UrlCertificadoOvpn>" + url + "</UrlCertificadoOvpn>";
  }

  ResultadoVpn Provisiona(const OpcionesVpn& opciones) {
    // Cleared per call so memo_ holds only this run's messages.
    memo_.clear();
    return ProvisionaVpn(opciones, [this](const std::string& linea) { memo_.push_back(linea); });
  }
  std::vector<std::string> ArchivosDeCarpeta() const {
    std::vector<std::string> nombres;
    if (fs::exists(Carpeta()))
      for (const auto& e : fs::directory_iterator(Carpeta())) nombres.push_back(e.path().filename().string());
    // Sorted so comparisons do not depend on directory order; a missing folder gives an empty
    // list.
    std::sort(nombres.begin(), nombres.end());
    return nombres;
  }

  std::unique_ptr<ServicioFalso> perfiles_;
  std::vector<std::string> memo_;
};

TEST_F(ProvisionaVpnPrueba, EscribePerfilYGuionArrancaYGuardaLaIP) {
  const auto directorio = Directorio(Certificado("Sucursal-01"));
  GuardaDatoRegestry("IpFija", "");

  EXPECT_EQ(Provisiona(Opciones()), ResultadoVpn::Configurada);
  // In order: the certificate name, the .bat, .ovpn and .sh paths written, the address found, and
  // the success message.
  EXPECT_EQ(memo_,
            (std::vector<std::string>{"Sucursal-01", (Carpeta() / "Sucursal-01.bat").string(),
                                      (Carpeta() / "Tarnlink.ovpn").string(), (Carpeta() / "Tarnlink.sh").string(),
                                      "IP Asignada 172.16.0.9", "VPN Configurada e iniciada con exito"}));
  EXPECT_EQ(LeeDatoRegestry("IpFija"), "172.16.0.9");

  EXPECT_EQ(Lee(Carpeta() / "Tarnlink.ovpn"), kPerfil);
  // The .bat is named after the certificate and holds the same profile bytes.
  EXPECT_EQ(Lee(Carpeta() / "Sucursal-01.bat"), kPerfil);
  EXPECT_EQ(fs::status(Carpeta() / "Tarnlink.ovpn").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write)
      << "the profile holds the installation's keys";
  // The client runs from the folder with the profile named after ArchivoOVPN and logs under that
  // same name.
  EXPECT_EQ(Lee(Argumentos()), "--cd\n" + Carpeta().string() + "\n--config\nTarnlink.ovpn\n--syslog\nTarnlink\n");

  // The start script starts the same program the same way.
  fs::remove(Argumentos());
  const pid_t hijo = fork();
  if (hijo == 0) {
    execl((Carpeta() / "Tarnlink.sh").c_str(), "Tarnlink.sh", static_cast<char*>(nullptr));
    // Only reached if exec fails; 127 makes the status nonzero.
    _exit(127);
  }
  int estado = 0;
  ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
  EXPECT_EQ(estado, 0);
  EXPECT_EQ(Lee(Argumentos()), "--cd\n" + Carpeta().string() + "\n--config\nTarnlink.ovpn\n--syslog\nTarnlink\n");

  // The profile came over HTTPS (the fake speaks nothing else), asked as a browser would.
  const auto descargas = perfiles_->Recibidas();
  ASSERT_EQ(descargas.size(), 1u);
  EXPECT_EQ(descargas[0].metodo + " " + descargas[0].objetivo, "GET /perfiles/s.ovpn");
  ASSERT_EQ(directorio->Recibidas().size(), 1u);
  EXPECT_NE(directorio->Recibidas()[0].cuerpo.find("<IdMirantSync>S-01</IdMirantSync>"), std::string::npos);
}

TEST_F(ProvisionaVpnPrueba, ElMensajeDelServicioOUnPerfilPrevioNoCambianNada) {
  struct Caso {
    const char* nombre;
    std::string resultado;  // the directory's
    bool perfilPrevio;
    ResultadoVpn esperado;
    std::vector<std::string> memo;
  };
  const Caso casos[] = {
      {"service error",
       "<MensajeError>La licencia no tiene VPN</MensajeError>",
       false,
       ResultadoVpn::RechazadaPorServicio,
       {"La licencia no tiene VPN"}},
      {"already provisioned",
       Certificado("Sucursal-01"),
       true,
       ResultadoVpn::YaConfigurada,
       {"El certificado Sucursal-01 ya se encuentra configurado"}},
  };
  for (const Caso& caso : casos) {
    fs::remove_all(Carpeta());
    if (caso.perfilPrevio) {
      fs::create_directories(Carpeta());
      std::ofstream(Carpeta() / "Tarnlink.ovpn") << "previo";
    }
    GuardaDatoRegestry("IpFija", "200.1.2.3");
    const auto directorio = Directorio(caso.resultado);
    EXPECT_EQ(Provisiona(Opciones()), caso.esperado) << caso.nombre;
    EXPECT_EQ(memo_, caso.memo) << caso.nombre;
    EXPECT_EQ(ArchivosDeCarpeta(),
              caso.perfilPrevio ? std::vector<std::string>{"Tarnlink.ovpn"} : std::vector<std::string>{})
        << caso.nombre;
    if (caso.perfilPrevio) {
      EXPECT_EQ(Lee(Carpeta() / "Tarnlink.ovpn"), "previo");
    }
    EXPECT_EQ(LeeDatoRegestry("IpFija"), "200.1.2.3") << caso.nombre;
  }
  EXPECT_TRUE(perfiles_->Recibidas().empty());
  EXPECT_FALSE(fs::exists(Argumentos())) << "nothing was started";
}

TEST_F(ProvisionaVpnPrueba, SinOpenVPNLoDiceYNoPreguntaNada) {
  const auto directorio = Directorio(Certificado("Sucursal-01"));
  OpcionesVpn opciones = Opciones();
  // A missing file and a directory both count as no openvpn.
  for (const fs::path& comando : {directorio_.Ruta() / "bin" / "no-existe", directorio_.Ruta() / "bin"}) {
    opciones.comando = comando;
    EXPECT_EQ(Provisiona(opciones), ResultadoVpn::SinOpenVPN) << comando;
    ASSERT_FALSE(memo_.empty());
    EXPECT_EQ(memo_[0], kSinOpenVPN);
    EXPECT_NE(memo_.back().find("paquete openvpn"), std::string::npos) << memo_.back();
  }
  // The directory is never asked: the program is checked first.
  EXPECT_TRUE(directorio->Recibidas().empty());
  EXPECT_TRUE(ArchivosDeCarpeta().empty());
}

TEST_F(ProvisionaVpnPrueba, UnNombreDeCertificadoQueSaldriaDeLaCarpetaSeRechazaAntesDeDescargar) {
  // Parent steps, absolute paths, either separator and an empty name are all refused with
  // invalid_argument before any download, file or start.
  for (const std::string& nombre : {std::string("../fuera"), std::string("/tmp/fuera"), std::string("..\\fuera"),
                                    std::string(".."), std::string("sub/dir"), std::string()}) {
    const auto directorio = Directorio(Certificado(nombre));
    EXPECT_THROW(Provisiona(Opciones()), std::invalid_argument) << nombre;
  }
  EXPECT_TRUE(perfiles_->Recibidas().empty());
  EXPECT_TRUE(ArchivosDeCarpeta().empty());
  EXPECT_FALSE(fs::exists(directorio_.Ruta() / "openvpn" / "fuera.bat"));
  EXPECT_FALSE(fs::exists(Argumentos()));
}

TEST_F(ProvisionaVpnPrueba, UnaDescargaFallidaNoDejaElEquipoComoProvisionado) {
  // A 404 from the profile server throws ErrorServicioExterno and leaves no profile, so the
  // machine is not seen as provisioned.
  perfiles_ = std::make_unique<ServicioFalso>(directorio_.Ruta(), RespuestaFalsa{.estado = 404, .cuerpo = "no"});
  const auto directorio = Directorio(Certificado("Sucursal-01"));
  EXPECT_THROW(Provisiona(Opciones()), ErrorServicioExterno);
  EXPECT_FALSE(fs::exists(Carpeta() / "Tarnlink.ovpn"));
  EXPECT_FALSE(fs::exists(Argumentos()));
}

TEST_F(ProvisionaVpnPrueba, SinIPDeLaVPNEnElLimiteSeGuardaLaDeEspera) {
  const auto directorio = Directorio(Certificado("Sucursal-01"));
  OpcionesVpn opciones = Opciones();
  opciones.esperaIP = std::chrono::milliseconds(50);
  opciones.ipVPN = [] { return std::string(); };
  EXPECT_EQ(Provisiona(opciones), ResultadoVpn::SinDireccion);
  EXPECT_EQ(LeeDatoRegestry("IpFija"), "172.16.0.0");
  ASSERT_GE(memo_.size(), 5u);
  EXPECT_EQ(memo_[4], "IP Asignada 172.16.0.0");
  EXPECT_EQ(std::count(memo_.begin(), memo_.end(), "VPN Configurada e iniciada con exito"), 0);
  EXPECT_TRUE(EsperaArchivo(Argumentos())) << "the client was started all the same";
}

// ArrancaVPN starts the client and returns true only when there is no VPN address and
// Tarnlink.ovpn exists.
TEST_F(ProvisionaVpnPrueba, IniciaVPNSoloSinIPDeVPNYConPerfil) {
  struct Caso {
    const char* nombre;
    const char* ipVPN;
    bool perfil;
    bool arranca;
  };
  const Caso casos[] = {
      {"provisioned, VPN down", "", true, true},
      {"VPN already up", "172.16.0.9", true, false},
      {"not provisioned", "", false, false},
  };
  for (const Caso& caso : casos) {
    fs::remove_all(Carpeta());
    fs::remove(Argumentos());
    fs::create_directories(Carpeta());
    if (caso.perfil) std::ofstream(Carpeta() / "Tarnlink.ovpn") << kPerfil;
    OpcionesVpn opciones = Opciones();
    opciones.ipVPN = [ip = std::string(caso.ipVPN)] { return ip; };
    EXPECT_EQ(ArrancaVPN(opciones), caso.arranca) << caso.nombre;
    if (caso.arranca) {
      EXPECT_TRUE(EsperaArchivo(Argumentos())) << caso.nombre;
    }
  }
  // At server start a failure is only logged.
  std::ofstream(Carpeta() / "Tarnlink.ovpn") << kPerfil;
  OpcionesVpn sinPrograma = Opciones();
  sinPrograma.ipVPN = [] { return std::string(); };
  sinPrograma.comando = directorio_.Ruta() / "bin" / "no-existe";
  // ArrancaVPN reports a missing program by throwing; IniciaVPN catches it and stores the message
  // under "Ultimo error ".
  EXPECT_THROW(ArrancaVPN(sinPrograma), std::runtime_error);
  IniciaVPN(sinPrograma);
  EXPECT_NE(LeeDatoRegestry("Ultimo error ").find("No se pudo iniciar la VPN"), std::string::npos);
}

TEST_F(ProvisionaVpnPrueba, LaConfiguracionNombraCarpetaYPrograma) {
  // With nothing registered, the folder is kCarpetaOpenVPN.
  EXPECT_EQ(OpcionesVpnConfiguradas("Tarnlink").carpeta, fs::path(kCarpetaOpenVPN));
  GuardaDatoRegestry("CarpetaOpenVPN", Carpeta().string());
  GuardaDatoRegestry("ComandoOpenVPN", Comando().string());
  const OpcionesVpn opciones = OpcionesVpnConfiguradas("Tarnlink");
  EXPECT_EQ(opciones.ArchivoOVPN, "Tarnlink");
  EXPECT_EQ(opciones.carpeta, Carpeta());
  // ProgramaOpenVPN returns the program registered as ComandoOpenVPN.
  EXPECT_EQ(ProgramaOpenVPN(opciones), Comando());
}

}  // namespace
}  // namespace quorvex
