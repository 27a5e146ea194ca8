/*
 * Implements the SDK windows. The constructor builds the form and calls Prepara, which fills the
 * settings from the store and lists the companies of the general database, keeping each company's
 * base in bases_ at the same index as its combo entry. Choosing a company points the test
 * connection at its base and refills the test fields from one query. Button1Click opens the
 * company, adds a document through AgregaDocumento (by the library call or the Premium call, by
 * window type), adds one movement and cancels the document, writing each outcome to the memo.
 */
#include "hosting/escritorio/PruebaSDKForm.h"

#include <rapidjson/document.h>

#include <QFormLayout>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <exception>

#include "base/Utiles.h"
#include "core/Bitacora.h"
#include "core/Cifrado.h"
#include "core/Registro.h"
#include "core/SyncServermethods.h"
#include "core/Texto.h"
#include "sdk/MetodosSDKContpaq.h"

namespace quorvex::escritorio {

namespace {

// The test data of a company: the default series of concept 2 and its last
// folio there, and the lowest code of an active customer, an agent, a
// warehouse and a stocked product.
constexpr const char* kConsultaDatosPrueba =
    "Select CCODIGOCONCEPTO, CSERIEPOROMISION, "
    "(Select max(admdocumentos.cfolio) from admdocumentos "
    "  where admdocumentos.CIDCONCEPTODOCUMENTO = admConceptos.CIDCONCEPTODOCUMENTO"
    "    and admdocumentos.CSERIEDOCUMENTO = admConceptos.CSERIEPOROMISION) Folio,"
    "(Select min(CCODIGOCLIENTE) from admclientes where admClientes.CESTATUS = 1 and CTIPOCLIENTE = 1) cliente,"
    "(Select min(CCODIGOAGENTE) from admagentes where admagentes.CTIPOAGENTE in (1,2)) agente,"
    "(Select min(CCODIGOALMACEN) from admAlmacenes where admAlmacenes.CIDALMACEN > 0) alamcen,"
    "(Select min(CCODIGOPRODUCTO) from admProductos where admProductos.CTIPOPRODUCTO = 1 and "
    "admProductos.CSTATUSPRODUCTO = 1 and CCONTROLEXISTENCIA = 1) prodcuto "
    "from admConceptos where CIDCONCEPTODOCUMENTO = 2";

// Short converters between std::string and the Qt text of the fields.
QString Q(const std::string& texto) { return QString::fromStdString(texto); }
std::string S(const QLineEdit* campo) { return campo->text().toStdString(); }

// A line edit with the given starting text; oculto masks it as a password.
QLineEdit* Campo(const char* texto, bool soloLectura = false, bool oculto = false) {
  auto* campo = new QLineEdit(QString::fromUtf8(texto));
  campo->setReadOnly(soloLectura);
  if (oculto) campo->setEchoMode(QLineEdit::Password);
  return campo;
}

// Reads any column as text by its stored type: null gives an empty string, a double is truncated
// toward zero (e.g. 12.9 gives "12"), and every other type is read as text.
std::string TextoColumna(db::Cursor& filas, int columna) {
  switch (filas.Tipo(columna)) {
    case db::TipoDato::Nulo:
      return {};
    case db::TipoDato::Entero:
      return std::to_string(filas.Entero(columna));
    case db::TipoDato::Doble:
      return std::to_string(static_cast<std::int64_t>(filas.Doble(columna)));
    default:
      return std::string(filas.Texto(columna));
  }
}

// Thirty days before now: the test document's date.
db::FechaHora FechaPrueba() {
  return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()) -
         std::chrono::days(30);
}

}  // namespace

void MuestraDatosSdk(const CamposSdk& campos) {
  // Reads all seven keys in one call; v follows the order of the names.
  const auto v = LeeDatosRegestry({"RutaSDK", "RutaEmpresas", "UsuarioSDK", "PassSDK", "Interface contabilidad",
                                   "UsuarioContabilidad", "PasswordContabilidad"});
  campos.RutaSDK->setText(Q(v[0].empty() ? kRutaSDKPredeterminada : v[0]));
  campos.RutaEmpresas->setText(Q(v[1].empty() ? kRutaEmpresasPredeterminada : v[1]));
  campos.UsuarioSDK->setText(Q(v[2]));
  // Passwords are stored ciphered; the fields receive the deciphered text.
  campos.PassSDK->setText(Q(Descifrar(v[3])));
  campos.Interface->setChecked(v[4] == "S");
  campos.UsuarioContabilidad->setText(Q(v[5]));
  campos.PasswordContabilidad->setText(Q(Descifrar(v[6])));
}

TFormPruebaSDK::TFormPruebaSDK(VentanaSdk tipo, QWidget* padre) : QDialog(padre), tipo_(tipo) {
  setWindowTitle(tipo == VentanaSdk::Prueba ? "PruebaSDK" : "SDK Contpaq");
  Edit1RutaSDK = Campo(kRutaSDKPredeterminada, true);
  EditRutaEmpresas = Campo(kRutaEmpresasPredeterminada, true);
  // Prepara replaces these starting values just below; the data fields keep theirs when no company
  // loads.
  EditUsuarioSDK = Campo("SUPERVISOR", true);
  EditPassSDK = Campo("", true, true);
  CheckInterface = new QCheckBox("Interface Contable");
  CheckInterface->setEnabled(false);
  EditUsuarioConta = Campo("", true);
  EditPassConta = Campo("", true, true);
  ComboBoxEmpresa = new QComboBox;
  LabelBase = new QLabel;
  EditSerie = Campo("PSDK1");
  EditFolio = Campo("1");
  EditCodCliente = Campo("CL001");
  EditAgente = Campo("CL001");
  EditAlmacen = Campo("CL001");
  EditProducto = Campo("CL001");
  Button1 = new QPushButton("Iniciar");
  MemoBitacora = new QPlainTextEdit;
  MemoBitacora->setReadOnly(true);

  auto* ajustes = new QFormLayout;
  ajustes->addRow("Ruta SDK", Edit1RutaSDK);
  ajustes->addRow("Ruta Empresas", EditRutaEmpresas);
  ajustes->addRow("Usuario", EditUsuarioSDK);
  ajustes->addRow("Password", EditPassSDK);
  ajustes->addRow(CheckInterface);
  ajustes->addRow("Usuario", EditUsuarioConta);
  ajustes->addRow("Password", EditPassConta);
  auto* datos = new QFormLayout;
  datos->addRow("Empresa", ComboBoxEmpresa);
  datos->addRow("", LabelBase);
  datos->addRow("Serie", EditSerie);
  datos->addRow("Folio", EditFolio);
  datos->addRow("Cod Cliente", EditCodCliente);
  datos->addRow("Cod agente", EditAgente);
  datos->addRow("Cod alamacen", EditAlmacen);
  datos->addRow("Cod Producto", EditProducto);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(ajustes);
  todo->addLayout(datos);
  todo->addWidget(Button1);
  todo->addWidget(MemoBitacora);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // Prepara runs before the combo's signal is connected, so filling the list triggers no change
  // handler; Prepara calls ComboBoxEmpresaChange itself for the first company.
  Prepara();
  connect(ComboBoxEmpresa, &QComboBox::currentIndexChanged, this, [this] { ComboBoxEmpresaChange(); });
}

void TFormPruebaSDK::Prepara() {
  MuestraDatosSdk(
      {Edit1RutaSDK, EditRutaEmpresas, EditUsuarioSDK, EditPassSDK, CheckInterface, EditUsuarioConta, EditPassConta});

  // Signals are blocked while the list is rebuilt, so clear and addItem do not run the change
  // handler against a half-filled bases_.
  ComboBoxEmpresa->blockSignals(true);
  ComboBoxEmpresa->clear();
  bases_.clear();
  try {
    general_.ApuntaStringConeccion(kBaseGeneralComercial, TipoSistema::Comercial);
    auto sentencia = general_.Prepara(Sustituye("\"", "'", kEmpresasComercialPremium));
    auto& filas = sentencia->Abre();
    while (filas.Siguiente()) {
      ComboBoxEmpresa->addItem(Q(TextoColumna(filas, 0)));
      // Column 0 is the name shown in the combo; column 1, passed through Recorta, is kept as the
      // base at the same index.
      bases_.push_back(std::string(Recorta(TextoColumna(filas, 1), " ")));
    }
  } catch (const std::exception& e) {
    Bitacora(e.what());
    // Once the window is on screen, not over the window that opens it.
    QTimer::singleShot(0, this, [this] {
      QMessageBox::warning(this, windowTitle(),
                           "Se produjo un error al tratar de conectar con la base de datos \nRevise los parámetros");
    });
  }
  ComboBoxEmpresa->blockSignals(false);
  // With no companies (an empty list or a failed query), the test fields keep their previous
  // values.
  if (!bases_.empty()) ComboBoxEmpresaChange();
}

void TFormPruebaSDK::ComboBoxEmpresaChange() {
  const int indice = ComboBoxEmpresa->currentIndex();
  // Guards the -1 index of an empty combo and any index without a base.
  if (indice < 0 || static_cast<std::size_t>(indice) >= bases_.size()) return;
  const std::string& base = bases_[indice];
  LabelBase->setText(Q(base));
  try {
    prueba_.ApuntaStringConeccion(base, TipoSistema::Comercial);
    auto sentencia = prueba_.Prepara(kConsultaDatosPrueba);
    auto& filas = sentencia->Abre();
    // With no row for concept 2, the test fields and concepto_ stay unchanged.
    if (!filas.Siguiente()) return;
    concepto_ = TextoColumna(filas, 0);
    EditSerie->setText(Q(TextoColumna(filas, 1)));
    // An empty maximum counts as 0.
    EditFolio->setText(QString::number(TextoAEntero(TextoColumna(filas, 2), 0) + 1));
    EditCodCliente->setText(Q(TextoColumna(filas, 3)));
    EditAgente->setText(Q(TextoColumna(filas, 4)));
    EditAlmacen->setText(Q(TextoColumna(filas, 5)));
    EditProducto->setText(Q(TextoColumna(filas, 6)));
  } catch (const std::exception& e) {
    Bitacora(e.what());
  }
}

void TFormPruebaSDK::Linea(const std::string& texto) { MemoBitacora->appendPlainText(Q(texto)); }

int TFormPruebaSDK::AgregaDocumento(const std::string& empresa, int folio) {
  TFormMetodosSDKContpaq& sdk = FormMetodosSDKContpaq();
  // Appended to every refusal line; it carries the serie and the folio as typed.
  const std::string errorDocumento = " 3 " + S(EditSerie) + S(EditFolio);
  // Ajustes uses the Premium call and returns its id directly; 0 means refused.
  if (tipo_ == VentanaSdk::Ajustes) {
    DocumentoPremium documento;
    documento.pTipo = concepto_;
    documento.pCSERIEDOCUMENTO = S(EditSerie);
    documento.pCFOLIO = folio;
    documento.pCFECHA = FechaPrueba();
    documento.Clinte = S(EditCodCliente);
    documento.Agente = S(EditAgente);
    documento.pCREFERENCIA = "Referencia";
    documento.pCOBSERVACIONES = "Observacion";
    const int id = sdk.AgregaDocumentoPremium(empresa, documento);
    if (id == 0) Linea("No se agregó el documento" + errorDocumento);
    return id;
  }
  // The result is a JSON text whose fAltaDocumento member is the library's status and whose
  // idDocto member is the new id.
  const std::string resultado = sdk.SDKMSfAltaDocumento(empresa,
                                                        {.AFOLIO = static_cast<double>(folio),
                                                         .ANUMMONEDA = 1,
                                                         .ATIPOCAMBIO = 1,
                                                         .ACODCONCEPTO = concepto_,
                                                         .ASERIE = S(EditSerie),
                                                         .AFECHA = FechaPrueba(),
                                                         .ACODIGOCTEPROV = S(EditCodCliente),
                                                         .ACODIGOAGENTE = S(EditAgente),
                                                         .AREFERENCIA = "Referencia ",
                                                         .ASISTEMAORIGEN = 205},
                                                        "");
  rapidjson::Document pasos;
  pasos.Parse(resultado.c_str());
  // A missing or non-string member, or an unparsable result, gives an empty string.
  const auto paso = [&pasos](const char* nombre) {
    return pasos.IsObject() && pasos.HasMember(nombre) && pasos[nombre].IsString()
               ? std::string(pasos[nombre].GetString())
               : std::string();
  };
  // Any status other than "0", including the empty one from bad JSON, is a refusal and goes to the
  // memo.
  if (paso("fAltaDocumento") != "0") {
    Linea(paso("fAltaDocumento") + errorDocumento);
    return 0;
  }
  // A non-numeric idDocto gives 0, which the caller treats as a refusal.
  return TextoAEntero(paso("idDocto"), 0);
}

void TFormPruebaSDK::Button1Click() {
  TFormMetodosSDKContpaq& sdk = FormMetodosSDKContpaq();
  // The company path joins the typed folder with the base on the label, not the name in the combo
  // that the memo line shows.
  const std::string empresa = S(EditRutaEmpresas) + "/" + LabelBase->text().toStdString();
  Linea("Abre Empresa " + S(EditRutaEmpresas) + "/" + ComboBoxEmpresa->currentText().toStdString());
  std::string error;
  if (!sdk.AbreEmpresa(empresa, error)) {
    Linea(error);
    return;
  }
  // An unreadable folio is sent as 1.
  const int documento = AgregaDocumento(empresa, TextoAEntero(S(EditFolio), 1));
  // After a refused document nothing follows: no movement and no cancellation.
  if (documento == 0) return;
  Linea("Se agrego el documento CIDDOCUMENTO " + std::to_string(documento));

  DetallePremium detalle;
  detalle.pConcepto = concepto_;
  detalle.pSerie = S(EditSerie);
  detalle.pFolio = S(EditFolio);
  detalle.pCIDDOCUMENTO = documento;
  detalle.Codigo = S(EditProducto);
  detalle.Almacen = S(EditAlmacen);
  // One unit at a fixed price of 85.34, with the captured and actual values equal.
  detalle.pCUNIDADES = detalle.pCUNIDADESCAPTURADAS = 1;
  detalle.pCPRECIO = detalle.pCPRECIOCAPTURADO = 85.34;
  detalle.pCREFERENCIA = "Referencia detalle";
  const int movimiento = sdk.AgregaDetallePremium(empresa, detalle);
  // A movement id of 0 means it was refused; the details go to the log, not the memo.
  if (movimiento == 0)
    Linea("No se agregó el movimiento del documento " + std::to_string(documento) + " (ver la bitácora)");
  else
    Linea("Se agrego el documento CIDMOVIMIENTO " + std::to_string(movimiento));

  // Cancelled whether or not the movement went in, by the folio as typed.
  if (sdk.CancelaDocumentoPremium(empresa, concepto_, S(EditSerie), S(EditFolio), "") == 0)
    Linea("Se cancelo el documento CIDDOCUMENTO " + std::to_string(documento));
}

}  // namespace quorvex::escritorio
