// The configuration window driven through its widgets: what a fresh machine
// shows, what "Guardar" writes and opens, "Probar Conexión", and "Configurar
// VPN" against a fake directory, profile server, openvpn and systemctl.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Cifrado.h"
#include "core/Registro.h"
#include "db/OdbcEntorno.h"
#include "hosting/escritorio/ConfiguracionSyncForm.h"
#include "hosting/escritorio/PruebaSDKForm.h"
#include "hosting/http/Certificado.h"
#include "tests/DirectorioTemporal.h"
#include "tests/ProgramaPrueba.h"
#include "tests/ServicioFalsoPrueba.h"
#include "tests/escritorio/VentanasPrueba.h"

namespace quorvex::escritorio {
namespace {

namespace fs = std::filesystem;
using pruebas::EscribeGuion;
using pruebas::Lee;
using pruebas::TextoDelAviso;

// A fake program that writes its arguments, one a line, to the file salida
// (appending: one block per run) and ends with estado.
void ProgramaFalso(const fs::path& ruta, const fs::path& salida, int estado = 0, const std::string& error = {}) {
  // printf '%s\n' writes each argument on its own line, so a run with "--port 9443" appends
  // "--port\n9443\n". When error is set, it goes to stderr before the exit.
  EscribeGuion(ruta, "printf '%s\\n' \"$@\" >> '" + salida.string() + "'\n" +
                         (error.empty() ? "" : "echo '" + error + "' >&2\n") + "exit " + std::to_string(estado) + "\n");
}

// Fixture over a temporary directory that holds the fake programs and the files they write.
class Configuracion : public pruebas::ConDirectorioTemporal {
 protected:
  fs::path Ruta(const char* nombre) const { return directorio_.Ruta() / nombre; }

  // The window's options: the fake firewall helper and systemctl.
  OpcionesConfiguracion Opciones() const {
    // The "unidades" folder exists only when a test creates it, which is how the unit-file write
    // is made to fail.
    OpcionesConfiguracion opciones;
    opciones.sistema.ayudanteFirewall = Ruta("firewall");
    opciones.sistema.carpetaUnidades = Ruta("unidades");
    opciones.sistema.systemctl = Ruta("systemctl").string();
    return opciones;
  }
  // Every test starts with a firewall helper that succeeds, so Guardar's rule step never reaches
  // the machine's firewall.
  void SetUp() override { ProgramaFalso(Ruta("firewall"), Ruta("firewall.txt")); }
};

TEST_F(Configuracion, UnaMaquinaNuevaMuestraLosValoresPredeterminados) {
  TFormConfiguracionCorvane forma(Opciones());
  EXPECT_EQ(forma.windowTitle().toStdString(), "Configuración Quorvex");
  EXPECT_EQ(forma.EditPuerto->text().toStdString(), "8081");
  EXPECT_EQ(forma.Edit1RutaSDK->text().toStdString(), kRutaSDKPredeterminada);
  EXPECT_EQ(forma.EditRutaEmpresas->text().toStdString(), kRutaEmpresasPredeterminada);
  EXPECT_FALSE(forma.CheckInterface->isChecked());
  EXPECT_EQ(forma.CheckInterface->text().toStdString(), "Interface Contable");
  for (const QLineEdit* credencial : {forma.EditUsuario, forma.EditPassword, forma.EditUsuarioSDK, forma.EditPassSDK,
                                      forma.EditUsuarioConta, forma.EditPassConta})
    EXPECT_TRUE(credencial->text().isEmpty());
  for (const QLineEdit* oculta : {forma.EditPassword, forma.EditPassSDK, forma.EditPassConta})
    EXPECT_EQ(oculta->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(forma.EditToken->isHidden());
  // The provider shown by default, before anything is saved.
  EXPECT_EQ(forma.ComboBoxProvider->currentText().toStdString(), "SQLNCLI10.1");

  // The embedded back end, every driver unixODBC registers, and the OLE DB names.
  std::vector<std::string> lista;
  for (int i = 0; i < forma.ComboBoxProvider->count(); ++i)
    lista.push_back(forma.ComboBoxProvider->itemText(i).toStdString());
  // Presence is checked, but not order or count, because the system's registered ODBC drivers vary
  // from machine to machine.
  std::vector<std::string> esperados{"SQLite", "SQLNCLI10.1", "SQLNCLI11.1", "SQLOLEDB"};
  for (const auto& driver : db::DriversRegistrados()) esperados.push_back(driver.nombre);
  for (const auto& nombre : esperados) EXPECT_NE(std::find(lista.begin(), lista.end(), nombre), lista.end()) << nombre;
}

TEST_F(Configuracion, GuardarEscribeCadaValorYAbreElPuerto) {
  struct Caso {
    const char* puerto;
    bool interface;
    const char* puertoAbierto;  // what the firewall rule opens
    const char* interfaceGuardada;
  };
  // "abc" is not a port number: it is stored as typed and names the rule "Quorvex abc", while the
  // rule itself opens the default 8081.
  for (const Caso& caso : {Caso{"9443", true, "9443", "S"}, Caso{"abc", false, "8081", "N"}}) {
    // ProgramaFalso appends, so the previous case's output is removed so that only this run's
    // block is read.
    fs::remove(Ruta("firewall.txt"));
    {
      // The window lives inside this block, so it is destroyed before the stored values are read
      // and a second window is opened.
      TFormConfiguracionCorvane forma(Opciones());
      forma.EditPuerto->setText(caso.puerto);
      forma.ComboBoxProvider->setCurrentText("SQLite");
      forma.EditServidor->setText("/srv/datos");
      forma.EditUsuario->setText("quorvex");
      // One password with a ';' and one with non-ASCII letters (ñandú) must both survive the
      // cipher round trip.
      forma.EditPassword->setText("clave;DB");
      forma.Edit1RutaSDK->setText("/opt/sdk");
      forma.EditUsuarioSDK->setText("SUPERVISOR");
      forma.EditPassSDK->setText("sdk");
      forma.EditRutaEmpresas->setText("/srv/empresas");
      forma.CheckInterface->setChecked(caso.interface);
      forma.EditUsuarioConta->setText("conta");
      forma.EditPassConta->setText("ñandú");
      forma.show();
      // An empty text means Guardar showed no message box.
      EXPECT_EQ(TextoDelAviso([&] { QTest::mouseClick(forma.Button1, Qt::LeftButton); }), "") << caso.puerto;
      EXPECT_EQ(forma.result(), QDialog::Accepted);
      EXPECT_FALSE(forma.isVisible()) << "Guardar closes the window";
    }
    EXPECT_EQ(LeeDatoRegestry("Puerto"), caso.puerto) << "stored as typed";
    EXPECT_EQ(LeeDatoRegestry("StringConeccion"), "S");
    EXPECT_EQ(LeeDatoRegestry("Interface contabilidad"), caso.interfaceGuardada);
    for (const auto& [nombre, clave] : {std::pair{"PasswordDB", "clave;DB"}, std::pair{"PassSDK", "sdk"},
                                        std::pair{"PasswordContabilidad", "ñandú"}}) {
      const std::string guardada = LeeDatoRegestry(nombre);
      // Each clear byte becomes two letters from 'a' to 'p'. "ñandú" is 7 bytes in UTF-8, so 14
      // letters are stored.
      EXPECT_EQ(guardada.size(), 2 * std::string(clave).size()) << nombre;
      EXPECT_TRUE(std::all_of(guardada.begin(), guardada.end(), [](char c) { return c >= 'a' && c <= 'p'; }))
          << nombre << " " << guardada;
      EXPECT_EQ(Descifrar(guardada), clave) << nombre;
    }
    // With no address given, the value after "--ip" is an empty line.
    EXPECT_EQ(Lee(Ruta("firewall.txt")), std::string("--port\n") + caso.puertoAbierto +
                                             "\n--direction\nin\n--ip\n\n--name\nQuorvex " + caso.puerto + "\n");

    // Opened again, the window shows what was saved.
    TFormConfiguracionCorvane otra(Opciones());
    EXPECT_EQ(otra.EditPuerto->text().toStdString(), caso.puerto);
    EXPECT_EQ(otra.ComboBoxProvider->currentText().toStdString(), "SQLite");
    EXPECT_EQ(otra.EditServidor->text().toStdString(), "/srv/datos");
    EXPECT_EQ(otra.EditUsuario->text().toStdString(), "quorvex");
    EXPECT_EQ(otra.EditPassword->text().toStdString(), "clave;DB");
    EXPECT_EQ(otra.Edit1RutaSDK->text().toStdString(), "/opt/sdk");
    EXPECT_EQ(otra.EditPassSDK->text().toStdString(), "sdk");
    EXPECT_EQ(otra.EditRutaEmpresas->text().toStdString(), "/srv/empresas");
    EXPECT_EQ(otra.CheckInterface->isChecked(), caso.interface);
    EXPECT_EQ(otra.EditPassConta->text().toStdString(), "ñandú");
  }
}

TEST_F(Configuracion, UnaReglaDeCortafuegosFallidaSeMuestraYLoGuardadoQueda) {
  struct Caso {
    const char* nombre;
    fs::path ayudante;
    const char* enElAviso;
  };
  // A helper that exits with 1 and writes the reason to stderr.
  ProgramaFalso(Ruta("sin-permiso"), Ruta("sin-permiso.txt"), 1, "requiere permisos de administrador (root)");
  // A refusal shows the helper's stderr text, while a program that cannot be started shows the
  // window's own message.
  for (const Caso& caso : {Caso{"refused", Ruta("sin-permiso"), "requiere permisos de administrador (root)"},
                           Caso{"missing", Ruta("no-existe"), "No se pudo ejecutar"}}) {
    OpcionesConfiguracion opciones = Opciones();
    opciones.sistema.ayudanteFirewall = caso.ayudante;
    TFormConfiguracionCorvane forma(opciones);
    forma.EditPuerto->setText("9555");
    forma.show();
    const std::string aviso = TextoDelAviso([&] { QTest::mouseClick(forma.Button1, Qt::LeftButton); });
    EXPECT_NE(aviso.find("No se pudo abrir el puerto 9555 en el cortafuegos"), std::string::npos) << caso.nombre;
    EXPECT_NE(aviso.find(caso.enElAviso), std::string::npos) << caso.nombre << ": " << aviso;
    // Even when the rule fails, the values are stored.
    EXPECT_EQ(LeeDatoRegestry("Puerto"), "9555") << caso.nombre;
  }
}

// Our helper, beside the programs, refuses what it cannot pass on safely
// before it looks at the firewall (so this never changes the machine's).
TEST(AyudanteFirewall, RechazaLoQueNoEsUnaReglaValida) {
  struct Caso {
    const char* nombre;
    unsigned puerto;
    const char* direccion;
    const char* regla;
    const char* motivo;
  };
  for (const Caso& caso : {Caso{"port", 70000, "", "Quorvex 70000", "puerto no válido: '70000'"},
                           Caso{"address", 8081, "172.16.0", "Quorvex 8081", "dirección no válida"},
                           Caso{"quote in the name", 8081, "", "Quorvex\" 8081", "nombre de regla no válido"},
                           Caso{"empty name", 8081, "", "", "la regla necesita un nombre"}}) {
    // A value in the optional is the failure message; std::nullopt means success.
    const auto falla = ReglaFireWall({}, caso.regla, caso.puerto, caso.direccion);
    ASSERT_TRUE(falla.has_value()) << caso.nombre;
    EXPECT_NE(falla->find(caso.motivo), std::string::npos) << caso.nombre << ": " << *falla;
  }
}

// The commands the helper gives the firewall, with fake "id", "ufw" and "nft"
// first on PATH: ufw when it is active, otherwise nftables' input chain, where
// an earlier rule of the same name is replaced.
TEST_F(Configuracion, ElAyudanteAbreElPuertoConElCortafuegosDeLaMaquina) {
  // Fake commands are put first on PATH. The fake "id" prints 0, the root user id.
  const fs::path falsos = Ruta("bin");
  fs::create_directories(falsos);
  EscribeGuion(falsos / "id", "echo 0\n");
  // The fake nft logs every call. When it is called with -a, it lists a rule commented "Quorvex
  // 8081" with handle 7, so the expected commands delete handle 7 before inserting the new rule.
  EscribeGuion(falsos / "nft",
               "echo \"nft $*\" >> '" + Ruta("ordenes.txt").string() +
                   "'\n"
                   "[ \"$1\" = -a ] && echo '  tcp dport 9000 accept comment \"Quorvex 8081\" # handle 7'\n"
                   "exit 0\n");
  // Saved so the real PATH can be restored after the cases.
  const char* path = getenv("PATH");
  const std::string anterior = path ? path : "";
  setenv("PATH", (falsos.string() + ":" + anterior).c_str(), 1);
  struct Caso {
    const char* nombre;
    const char* estadoUfw;
    const char* direccion;
    std::string ordenes;
  };
  for (const Caso& caso :
       {Caso{"nftables", "inactive", "172.16.0.9",
             "nft list chain inet filter input\n"
             "nft -a list chain inet filter input\n"
             "nft delete rule inet filter input handle 7\n"
             "nft insert rule inet filter input ip daddr 172.16.0.9 tcp dport 8081 accept comment \"Quorvex 8081\"\n"},
        Caso{"ufw", "active", "",
             "ufw --force delete allow in proto tcp to any port 8081\n"
             "ufw allow in proto tcp to any port 8081 comment Quorvex 8081\n"}}) {
    fs::remove(Ruta("ordenes.txt"));
    // The fake ufw answers "status" with the case's state and logs every other call.
    EscribeGuion(falsos / "ufw", std::string("[ \"$1\" = status ] && { echo 'Status: ") + caso.estadoUfw +
                                     "'; exit 0; }\necho \"ufw $*\" >> '" + Ruta("ordenes.txt").string() + "'\n");
    EXPECT_EQ(ReglaFireWall({}, "Quorvex 8081", 8081, caso.direccion), std::nullopt) << caso.nombre;
    EXPECT_EQ(Lee(Ruta("ordenes.txt")), caso.ordenes) << caso.nombre;
  }
  // The cases use EXPECT, not ASSERT, so this restore is reached even when one of them fails.
  setenv("PATH", anterior.c_str(), 1);
}

// "Probar Conexión" tests the values typed in the window without storing any of them.
TEST_F(Configuracion, ProbarConexionConLoEscritoSinGuardar) {
  fs::create_directories(Ruta("datos"));
  struct Caso {
    const char* provider;
    fs::path servidor;
    const char* aviso;
  };
  const char* falla = "Se produjo un error al tratar de conectar con la base de datos \nRevise los parámetros";
  // Only an existing folder with the SQLite provider connects; a missing folder or an unknown
  // provider gives the same error text.
  for (const Caso& caso : {Caso{"SQLite", Ruta("datos"), "Conexión exitosa "}, Caso{"SQLite", Ruta("no-existe"), falla},
                           Caso{"ProveedorQueNoExiste", Ruta("datos"), falla}}) {
    TFormConfiguracionCorvane forma(Opciones());
    forma.ComboBoxProvider->setCurrentText(caso.provider);
    forma.EditServidor->setText(QString::fromStdString(caso.servidor.string()));
    forma.show();
    EXPECT_EQ(TextoDelAviso([&] { QTest::mouseClick(forma.Button2, Qt::LeftButton); }), caso.aviso)
        << caso.provider << " " << caso.servidor;
    // Unlike Guardar, the test leaves the window open.
    EXPECT_TRUE(forma.isVisible());
  }
  // "Provider" was never stored, so it reads back empty.
  EXPECT_EQ(LeeDatoRegestry("Provider"), "") << "nothing is saved";
}

// "Configurar VPN" against the fake services of the provisioning's own tests.
class ConfigurarVpn : public Configuracion {
 protected:
  // A single self-signed certificate is the CA stored in ArchivoCA and also serves both fake HTTPS
  // services.
  void SetUp() override {
    Configuracion::SetUp();
    GeneraCertificadoAutofirmado(directorio_.Ruta());
    GuardaDatoRegestry("ArchivoCA", (directorio_.Ruta() / kArchivoCertificado).string());
    GuardaDatoRegestry("IdMirantSync", "S-01");
    // The profile service is made first, because the directory service's answer embeds its URL.
    perfiles_ = std::make_unique<pruebas::ServicioFalso>(
        directorio_.Ruta(), pruebas::RespuestaFalsa{.cuerpo = "client\nremote vpn 1194\n"});
    std::string url = perfiles_->Direccion("/perfiles/s.ovpn");
    directorio_servicio_ = std::make_unique<pruebas::ServicioFalso>(
        directorio_.Ruta(), pruebas::RespuestaFalsa{.cuerpo = pruebas::SobreResultado(
                                                        "ObtenerCertificadoOvpn",
                                                        "<Certificado>Sucursal-01</Certificado><UrlCertificadoOvpn>" +
                                                            url + "</UrlCertificadoOvpn>")});
    // RutaToken points the window at the fake directory service.
    GuardaDatoRegestry("RutaToken", directorio_servicio_->Direccion("/CorvaneWSCONTPAQ/WsPutToken.asmx"));
    // Fake openvpn and systemctl that record their arguments.
    ProgramaFalso(Ruta("openvpn"), Ruta("openvpn.txt"));
    ProgramaFalso(Ruta("systemctl"), Ruta("systemctl.txt"));
  }

  OpcionesConfiguracion OpcionesVpnFalsa() const {
    OpcionesConfiguracion opciones = Opciones();
    // The VPN options are a factory, so each provisioning run gets a fresh set.
    opciones.opcionesVpn = [this] {
      OpcionesVpn vpn;
      vpn.ArchivoOVPN = kArchivoOVPNEscritorio;
      vpn.carpeta = Ruta("openvpn-client");
      vpn.comando = Ruta("openvpn");
      vpn.intervaloIP = std::chrono::milliseconds(10);
      vpn.esperaIP = std::chrono::seconds(20);
      // The address appears only after the fake openvpn has run and written openvpn.txt. Polled
      // every 10 ms for at most 20 s, the wait ends once the start has happened.
      vpn.ipVPN = [ruta = Ruta("openvpn.txt")] { return fs::exists(ruta) ? std::string("172.16.0.9") : std::string(); };
      return vpn;
    };
    return opciones;
  }

  // The memo's text, one element per line.
  std::vector<std::string> Memo(const TFormConfiguracionCorvane& forma) const {
    std::vector<std::string> lineas;
    for (const auto& linea : forma.Memo1->toPlainText().split('\n')) lineas.push_back(linea.toStdString());
    return lineas;
  }

  std::unique_ptr<pruebas::ServicioFalso> perfiles_, directorio_servicio_;
};

TEST_F(ConfigurarVpn, EscribeElAvanceEnLaMemoEInstalaElServicio) {
  fs::create_directories(Ruta("unidades"));
  TFormConfiguracionCorvane forma(OpcionesVpnFalsa());
  forma.show();
  QTest::mouseClick(forma.Button3, Qt::LeftButton);

  const fs::path carpeta = Ruta("openvpn-client");
  EXPECT_EQ(Memo(forma),
            (std::vector<std::string>{
                "Sucursal-01", (carpeta / "Sucursal-01.bat").string(), (carpeta / "Quorvex.ovpn").string(),
                (carpeta / "Quorvex.sh").string(), "IP Asignada 172.16.0.9", "VPN Configurada e iniciada con exito",
                "Instalando Servicio systemd", "Servicio quorvex.service habilitado e iniciado"}));
  EXPECT_EQ(LeeDatoRegestry("IpFija"), "172.16.0.9");
  // systemctl runs twice, and each run appends its arguments one per line: daemon-reload, then
  // enable --now quorvex.service.
  EXPECT_EQ(Lee(Ruta("systemctl.txt")), "daemon-reload\nenable\n--now\nquorvex.service\n");
  const std::string unidad = Lee(Ruta("unidades") / "quorvex.service");
  // The unit starts servidorquorvex from the parent of the SDK library's folder, with --home set
  // to the temporary installation.
  EXPECT_NE(unidad.find("ExecStart=\"" +
                        (fs::path(QUORVEX_LIBRERIA_SDK).parent_path().parent_path() / "servidorquorvex").string() +
                        "\" --home \"" + directorio_.Ruta().string() + "\"\n"),
            std::string::npos)
      << unidad;
  EXPECT_NE(unidad.find("[Install]\nWantedBy=multi-user.target"), std::string::npos) << unidad;

  // Provisioned already: only said, nothing installed again.
  fs::remove(Ruta("systemctl.txt"));
  // A second click on the same window.
  QTest::mouseClick(forma.Button3, Qt::LeftButton);
  EXPECT_EQ(Memo(forma).back(), "El certificado Sucursal-01 ya se encuentra configurado");
  EXPECT_FALSE(fs::exists(Ruta("systemctl.txt")));
}

TEST_F(ConfigurarVpn, UnServicioQueNoSePuedeInstalarLoDiceEnLaMemo) {
  struct Caso {
    const char* nombre;
    bool carpetaUnidades;
    int estadoSystemctl;
    const char* ultimaLinea;
  };
  // Two failures: a missing unit folder makes the unit write fail, and a systemctl that exits with
  // 1 writing "Access denied" to stderr.
  for (const Caso& caso : {Caso{"no unit folder", false, 0, "No se pudo escribir"},
                           Caso{"systemctl refuses", true, 1, "terminó con el estado 1: Access denied"}}) {
    // The previous case's files are removed so each case provisions from the start again.
    fs::remove_all(Ruta("openvpn-client"));
    fs::remove(Ruta("openvpn.txt"));
    fs::remove_all(Ruta("unidades"));
    if (caso.carpetaUnidades) fs::create_directories(Ruta("unidades"));
    ProgramaFalso(Ruta("systemctl"), Ruta("systemctl.txt"), caso.estadoSystemctl, "Access denied");
    TFormConfiguracionCorvane forma(OpcionesVpnFalsa());
    forma.show();
    QTest::mouseClick(forma.Button3, Qt::LeftButton);
    const auto memo = Memo(forma);
    ASSERT_GE(memo.size(), 2u) << caso.nombre;
    // The install is announced on the line before last; the failure is the last line.
    EXPECT_EQ(memo[memo.size() - 2], "Instalando Servicio systemd") << caso.nombre;
    EXPECT_NE(memo.back().find(caso.ultimaLinea), std::string::npos) << caso.nombre << ": " << memo.back();
  }
}

}  // namespace
}  // namespace quorvex::escritorio
