/*
 * Builds the configuration dialog and handles its buttons. The constructor creates every control
 * and lays them out: the server fields, the commercial SDK group, the accounting group, then the
 * button row and the read-only log. It wires each button to its handler, then fills the fields
 * from the configuration store, deciphering the stored password. "Probar Conexión" goes through
 * PruebaConexion. "Guardar" writes every field back with the passwords enciphered, adds the
 * firewall rule and closes the dialog. "Configurar VPN" provisions the VPN and installs the
 * service, and its progress reaches the log through Linea.
 */
#include "hosting/escritorio/ConfiguracionSyncForm.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>

#include "config/IpPublica.h"
#include "core/Bitacora.h"
#include "core/Cifrado.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "db/CadenaConexion.h"
#include "db/Conexion.h"
#include "db/OdbcEntorno.h"
#include "hosting/escritorio/PruebaSDKForm.h"
#include "hosting/servicio/FormConsola.h"

namespace quorvex::escritorio {

namespace {

// Used as the title of the dialog and of every message box it shows.
constexpr const char* kTitulo = "Configuración Quorvex";

QString Q(const std::string& texto) { return QString::fromStdString(texto); }
std::string S(const QLineEdit* campo) { return campo->text().toStdString(); }

// Fields are created without a parent; the dialog's layout takes ownership once they are added.
QLineEdit* Campo(bool oculto = false) {
  auto* campo = new QLineEdit;
  if (oculto) campo->setEchoMode(QLineEdit::Password);
  return campo;
}

}  // namespace

// "SQLite" always comes first and the three OLE DB names always come last. A failure while listing
// the ODBC drivers is only logged, and the remaining names are still offered.
std::vector<std::string> ProveedoresDisponibles() {
  std::vector<std::string> nombres{"SQLite"};
  try {
    for (const auto& driver : db::DriversRegistrados()) nombres.push_back(driver.nombre);
  } catch (const std::exception& e) {
    Bitacora(e.what());
  }
  for (const char* oleDb : {"SQLNCLI10.1", "SQLNCLI11.1", "SQLOLEDB"}) nombres.emplace_back(oleDb);
  return nombres;
}

// Every failure is returned as the message of the caught std::exception.
std::optional<std::string> PruebaConexion(const std::string& provider, const std::string& servidor,
                                          const std::string& usuario, const std::string& password) {
  try {
    if (provider == "SQLite") {
      // The embedded back end has no "master": its databases are the folder's files.
      std::filesystem::directory_iterator carpeta(servidor);
      return std::nullopt;
    }
    using db::ValorCadenaConexion;
    // Each value goes through ValorCadenaConexion so that content such as ";" or "=" in a password
    // or server name reads back as written.
    db::AbreConexion("Provider=" + ValorCadenaConexion(provider) + ";" + "Password=" + ValorCadenaConexion(password) +
                     ";" + "User ID=" + ValorCadenaConexion(usuario) + ";" + "Initial Catalog=master;" +
                     "Data Source=" + ValorCadenaConexion(servidor));
    return std::nullopt;
  } catch (const std::exception& e) {
    return e.what();
  }
}

// opciones_ is kept so that the save and VPN handlers can use the firewall helper, systemd and the
// VPN options later.
TFormConfiguracionCorvane::TFormConfiguracionCorvane(OpcionesConfiguracion opciones, QWidget* padre)
    : QDialog(padre), opciones_(std::move(opciones)) {
  setWindowTitle(kTitulo);
  EditPuerto = Campo();
  EditToken = Campo();
  ComboBoxProvider = new QComboBox;
  // The combo is editable, so a provider missing from the list can be typed in, and a stored one
  // still shows.
  ComboBoxProvider->setEditable(true);
  EditServidor = Campo();
  EditUsuario = Campo();
  EditPassword = Campo(true);
  Edit1RutaSDK = Campo();
  EditUsuarioSDK = Campo();
  EditPassSDK = Campo(true);
  EditRutaEmpresas = Campo();
  CheckInterface = new QCheckBox("Interface Contable");
  EditUsuarioConta = Campo();
  EditPassConta = Campo(true);
  Button2 = new QPushButton("Probar Conexión");
  Button1 = new QPushButton("Guardar");
  Button3 = new QPushButton("Configurar VPN");
  Button5 = new QPushButton("PruebaSDK");
  // Both SDK buttons share one caption. Button5 opens the test window and Button6 the settings
  // window.
  Button6 = new QPushButton("PruebaSDK");
  Memo1 = new QPlainTextEdit;
  Memo1->setReadOnly(true);

  auto* servidor = new QFormLayout;
  servidor->addRow("Puerto", EditPuerto);
  servidor->addRow("Ruta Token", EditToken);
  // The token row is hidden, but its field is still loaded and saved like the others.
  servidor->setRowVisible(EditToken, false);
  servidor->addRow("Provider", ComboBoxProvider);
  servidor->addRow("Servidor", EditServidor);
  servidor->addRow("Usuario", EditUsuario);
  servidor->addRow("Password", EditPassword);
  auto* comercial = new QGroupBox("Conexión SDK Comercial Premium");
  auto* formaComercial = new QFormLayout(comercial);
  formaComercial->addRow("Ruta SDK", Edit1RutaSDK);
  formaComercial->addRow("Usuario", EditUsuarioSDK);
  formaComercial->addRow("Password", EditPassSDK);
  formaComercial->addRow("Ruta Empresas", EditRutaEmpresas);
  formaComercial->addRow(Button5);
  auto* contabilidad = new QGroupBox("Conexión SDK Contabilidad");
  auto* formaContabilidad = new QFormLayout(contabilidad);
  formaContabilidad->addRow(CheckInterface);
  formaContabilidad->addRow("Usuario", EditUsuarioConta);
  formaContabilidad->addRow("Password", EditPassConta);
  formaContabilidad->addRow(Button6);
  auto* botones = new QHBoxLayout;
  for (auto* boton : {Button2, Button1, Button3}) botones->addWidget(boton);
  // Passing this gives the layout to the dialog, which then parents every control added below.
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(servidor);
  todo->addWidget(comercial);
  todo->addWidget(contabilidad);
  todo->addLayout(botones);
  todo->addWidget(Memo1);

  // Connections use this as their context, so they go away when the dialog is destroyed.
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });

  // The items must exist before setCurrentText. "SQLNCLI10.1" is the default, and a stored
  // provider replaces it below.
  for (const auto& nombre : ProveedoresDisponibles()) ComboBoxProvider->addItem(Q(nombre));
  ComboBoxProvider->setCurrentText("SQLNCLI10.1");
  // Values come back in the order the names were asked for: v[0] is the port and v[5] the
  // enciphered password. An empty port falls back to kPuertoPredeterminado.
  const auto v = LeeDatosRegestry({"Puerto", "RutaToken", "Provider", "ServidorDB", "UsuarioDB", "PasswordDB"});
  EditPuerto->setText(v[0].empty() ? QString::number(kPuertoPredeterminado) : Q(v[0]));
  EditToken->setText(Q(v[1]));
  if (!v[2].empty()) ComboBoxProvider->setCurrentText(Q(v[2]));
  EditServidor->setText(Q(v[3]));
  EditUsuario->setText(Q(v[4]));
  EditPassword->setText(Q(Descifrar(v[5])));
  // The SDK and accounting controls are filled together by MuestraDatosSdk.
  MuestraDatosSdk(
      {Edit1RutaSDK, EditRutaEmpresas, EditUsuarioSDK, EditPassSDK, CheckInterface, EditUsuarioConta, EditPassConta});
}

void TFormConfiguracionCorvane::Linea(const std::string& texto) {
  Memo1->appendPlainText(Q(texto));
  // Painted now: the provisioning holds this thread until it ends.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormConfiguracionCorvane::Button2Click() {
  // On failure the detailed reason goes only to Bitacora; the user sees a generic warning.
  if (const auto falla = PruebaConexion(ComboBoxProvider->currentText().toStdString(), S(EditServidor), S(EditUsuario),
                                        S(EditPassword))) {
    Bitacora("Probar Conexión: " + *falla);
    QMessageBox::warning(this, kTitulo,
                         "Se produjo un error al tratar de conectar con la base de datos \nRevise los parámetros");
    return;
  }
  QMessageBox::information(this, kTitulo, "Conexión exitosa ");
}

void TFormConfiguracionCorvane::Button1Click() {
  try {
    // Values are written in this order. "StringConeccion" is always "S", and the interface flag is
    // "S" or "N". The three passwords are enciphered with Cifrar, which the constructor's
    // Descifrar undoes for the database password.
    const std::pair<const char*, std::string> valores[] = {
        {"RutaToken", S(EditToken)},
        {"Puerto", S(EditPuerto)},
        {"StringConeccion", "S"},
        {"Provider", ComboBoxProvider->currentText().toStdString()},
        {"ServidorDB", S(EditServidor)},
        {"UsuarioDB", S(EditUsuario)},
        {"PasswordDB", Cifrar(S(EditPassword))},
        {"RutaSDK", S(Edit1RutaSDK)},
        {"RutaEmpresas", S(EditRutaEmpresas)},
        {"UsuarioSDK", S(EditUsuarioSDK)},
        {"PassSDK", Cifrar(S(EditPassSDK))},
        {"Interface contabilidad", CheckInterface->isChecked() ? "S" : "N"},
        {"UsuarioContabilidad", S(EditUsuarioConta)},
        {"PasswordContabilidad", Cifrar(S(EditPassConta))},
    };
    // The first ErrorRegistro stops the remaining writes.
    for (const auto& [nombre, valor] : valores) GuardaDatoRegestry(nombre, valor);
  } catch (const ErrorRegistro& e) {
    // Values written before the failure stay written; the window stays open.
    QMessageBox::critical(this, kTitulo, QString("No se pudo guardar la configuración: ") + e.what());
    return;
  }
  // The port the server will listen on: 8081 for a text that is not a port.
  const unsigned short puerto = PuertoConfigurado();
  // A firewall failure only warns. The values are already saved and the dialog still closes.
  if (const auto falla = ReglaFireWall(opciones_.sistema, std::string(kArchivoOVPNEscritorio) + " " + S(EditPuerto),
                                       puerto, GetIPVPN()))
    QMessageBox::warning(this, kTitulo,
                         Q("No se pudo abrir el puerto " + std::to_string(puerto) + " en el cortafuegos:\n" + *falla));
  // Every path that gets past the save closes the dialog as accepted.
  accept();
}

void TFormConfiguracionCorvane::Button3Click() {
  try {
    // Options given by the caller take precedence over the installed ones.
    const OpcionesVpn vpn =
        opciones_.opcionesVpn ? opciones_.opcionesVpn() : OpcionesVpnConfiguradas(kArchivoOVPNEscritorio);
    const ResultadoVpn resultado = ProvisionaVpn(vpn, [this](const std::string& linea) { Linea(linea); });
    // Only Configurada and SinDireccion go on to the service install; any other result returns
    // without another line.
    if (resultado != ResultadoVpn::Configurada && resultado != ResultadoVpn::SinDireccion) return;
    // The desktop build leaves the serving to the service build from then on.
    Linea("Instalando Servicio systemd");
    // InstalaServicio returns a message on failure and nullopt on success; the log shows a line
    // either way.
    if (const auto falla = InstalaServicio(opciones_.sistema, DirectorioPrograma()))
      Linea(*falla);
    else
      Linea(std::string("Servicio ") + kUnidadServicio + " habilitado e iniciado");
  } catch (const std::exception& e) {
    // Any std::exception from provisioning or from the install becomes one log line instead of a
    // message box.
    Linea(std::string("No se pudo configurar la VPN: ") + e.what());
  }
}

void TFormConfiguracionCorvane::Button5Click() {
  // A modal window parented to this dialog; exec blocks until it closes.
  TFormPruebaSDK prueba(VentanaSdk::Prueba, this);
  prueba.exec();
}

void TFormConfiguracionCorvane::Button6Click() {
  TFormPruebaSDK ajustes(VentanaSdk::Ajustes, this);
  ajustes.exec();
}

}  // namespace quorvex::escritorio
