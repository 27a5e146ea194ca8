#pragma once
// The configuration window ("Configuración Quorvex"): the HTTPS port, the
// database connection of the company databases, the CONTPAQi SDK and
// accounting settings. It tests the connection, saves every value into the
// configuration store (passwords enciphered), opens the port in the firewall,
// provisions the VPN and opens the SDK windows. The server is not restarted:
// a new port counts from the next "Iniciar".
//
// A widget of the user-interface thread. "Configurar VPN" and "Guardar" block
// it while their outside programs run (each bounded); the VPN's progress lines
// are painted as they come.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/ProvisionaVpn.h"
#include "hosting/escritorio/ProgramasSistema.h"

namespace quorvex::escritorio {

// The VPN profile's name in the desktop build.
inline constexpr const char* kArchivoOVPNEscritorio = "Quorvex";

struct OpcionesConfiguracion {
  // The VPN's options; empty: the installation's (OpcionesVpnConfiguradas)
  // for kArchivoOVPNEscritorio.
  std::function<OpcionesVpn()> opcionesVpn{};
  // The firewall helper and systemd.
  OpcionesSistema sistema{};
};

// The providers the list offers: "SQLite" (the embedded back end), every ODBC
// driver registered with unixODBC, and the OLE DB names of SQL Server that the
// server maps to a registered driver.
std::vector<std::string> ProveedoresDisponibles();

// Whether a connection with these values opens the database "master" (for
// "SQLite": whether the folder servidor can be read). nullopt when it does,
// otherwise why not.
std::optional<std::string> PruebaConexion(const std::string& provider, const std::string& servidor,
                                          const std::string& usuario, const std::string& password);

class TFormConfiguracionCorvane : public QDialog {
 public:
  // Loads every control from the configuration store (FormCreate).
  explicit TFormConfiguracionCorvane(OpcionesConfiguracion opciones = {}, QWidget* padre = nullptr);

  void Button2Click();  // "Probar Conexión"
  void Button1Click();  // "Guardar": saves, opens the port, closes
  void Button3Click();  // "Configurar VPN"
  void Button5Click();  // "PruebaSDK": the test window
  void Button6Click();  // "PruebaSDK": the bridge's settings window

  QLineEdit *EditPuerto, *EditToken;
  QComboBox* ComboBoxProvider;
  QLineEdit *EditServidor, *EditUsuario, *EditPassword;
  QLineEdit *Edit1RutaSDK, *EditUsuarioSDK, *EditPassSDK, *EditRutaEmpresas;
  QCheckBox* CheckInterface;
  QLineEdit *EditUsuarioConta, *EditPassConta;
  QPushButton *Button1, *Button2, *Button3, *Button5, *Button6;
  QPlainTextEdit* Memo1;

 private:
  void Linea(const std::string& texto);

  OpcionesConfiguracion opciones_;
};

}  // namespace quorvex::escritorio
