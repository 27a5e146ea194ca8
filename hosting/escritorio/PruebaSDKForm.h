#pragma once
// The SDK windows: the settings window of the bridge ("SDK Contpaq") and the
// test window ("PruebaSDK"). Both show the SDK settings read-only, list the
// companies of the general database CompacWAdmin, fill test data from the
// chosen company and run the self-test "Iniciar" through the process's SDK
// bridge (sdk/MetodosSDKContpaq.h): open the company, create a document,
// add one movement and cancel the document, each outcome a line of the memo.
// The test writes to the company's real data; the cancelled document stays.
//
// A widget of the user-interface thread. Its connections to the general and
// the company database are its own, open while the window lives.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "core/Empresa.h"

namespace quorvex::escritorio {

// What the windows show for a blank "RutaSDK" and "RutaEmpresas" (and what
// "Guardar" then stores): the usual folders on this platform.
inline constexpr const char* kRutaSDKPredeterminada = "/opt/compac/comercial";
inline constexpr const char* kRutaEmpresasPredeterminada = "/srv/compac/empresas";

// The controls that show the SDK settings, in the configuration window and
// in the SDK windows.
struct CamposSdk {
  QLineEdit *RutaSDK, *RutaEmpresas, *UsuarioSDK, *PassSDK;
  QCheckBox* Interface;
  QLineEdit *UsuarioContabilidad, *PasswordContabilidad;
};
// Fills them from the configuration store: the two folders with their
// defaults when blank, the passwords deciphered, the box ticked exactly when
// "Interface contabilidad" is "S". Raises ErrorRegistro.
void MuestraDatosSdk(const CamposSdk& campos);

enum class VentanaSdk {
  Prueba,  // "PruebaSDK": the document through the library's fAltaDocumento
  Ajustes  // "SDK Contpaq": the document as the server writes one (AgregaDocumentoPremium)
};

class TFormPruebaSDK : public QDialog {
 public:
  // Fills the window (Prepara). A failed connection to the general database
  // is shown in a message box, once the window is shown.
  explicit TFormPruebaSDK(VentanaSdk tipo, QWidget* padre = nullptr);

  // The settings from the configuration, then the company list; the first
  // company is chosen.
  void Prepara();
  // Points the test connection at the chosen company and fills the test data.
  void ComboBoxEmpresaChange();
  // "Iniciar": the self-test.
  void Button1Click();

  QLineEdit *Edit1RutaSDK, *EditRutaEmpresas, *EditUsuarioSDK, *EditPassSDK;
  QCheckBox* CheckInterface;
  QLineEdit *EditUsuarioConta, *EditPassConta;
  QComboBox* ComboBoxEmpresa;
  QLabel* LabelBase;
  QLineEdit *EditSerie, *EditFolio, *EditCodCliente, *EditAgente, *EditAlmacen, *EditProducto;
  QPushButton* Button1;
  QPlainTextEdit* MemoBitacora;

 private:
  void Linea(const std::string& texto);
  // The document of the self-test; its id, 0 when refused (the memo says why).
  int AgregaDocumento(const std::string& empresa, int folio);

  VentanaSdk tipo_;
  Empresa general_;
  Empresa prueba_;
  std::vector<std::string> bases_;  // Base of each company of the list
  std::string concepto_;            // CCODIGOCONCEPTO of concept 2 in the chosen company
};

}  // namespace quorvex::escritorio
