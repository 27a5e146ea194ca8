// The SDK windows on the demo installation with our SDK library: the
// settings read-only, the company list of CompacWAdmin, the test data of the
// chosen company, and "Iniciar" creating, extending and cancelling a document
// that stays in the company.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTest>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/Empresa.h"
#include "core/Registro.h"
#include "hosting/escritorio/PruebaSDKForm.h"
#include "hosting/servicio/ComandoDemo.h"
#include "sdk/MetodosSDKContpaq.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex::escritorio {
namespace {

// Fixture for the SDK window tests: a fresh demo installation, QUORVEX_HOME pointing at it, and
// the SDK library connected before each test; TearDown undoes these in reverse order.
class PruebaSdk : public pruebas::ConDirectorioTemporal {
 protected:
  void SetUp() override {
    std::ostringstream salida;
    // A nonzero result stops the test and prints the command's output.
    ASSERT_EQ(
        ComandoDemo(directorio_.Ruta(), std::filesystem::path(QUORVEX_LIBRERIA_SDK).parent_path(), salida, salida), 0)
        << salida.str();
    // Our SDK library finds the installation by it, as at the program's start.
    setenv("QUORVEX_HOME", directorio_.Ruta().c_str(), 1);
    // Must follow setenv, since the connection looks for the installation through that variable.
    FormMetodosSDKContpaq().ConectaDLL();
  }
  void TearDown() override {
    // The open company is closed first; then RutaSDK is emptied and the library connected again,
    // so the connection no longer refers to this test's installation.
    FormMetodosSDKContpaq().CierraSDKEmpresa();
    GuardaDatoRegestry("RutaSDK", "");
    FormMetodosSDKContpaq().ConectaDLL();
    // Unset last, after the reconnection that ran without it.
    unsetenv("QUORVEX_HOME");
  }

  // One column of the document with that id, as text.
  static std::string DeDocumento(const std::string& id, const std::string& columna) {
    // Opens the adDemo company's database as a Comercial system.
    Empresa empresa;
    empresa.ApuntaStringConeccion("adDemo", TipoSistema::Comercial);
    // The column and the id go straight into the statement text: id "5" and columna "CFOLIO" give
    // select CFOLIO from admDocumentos where CIDDOCUMENTO = 5.
    auto sentencia = empresa.Prepara("select " + columna + " from admDocumentos where CIDDOCUMENTO = " + id);
    auto& filas = sentencia->Abre();
    // With no matching row the answer is "(none)", which equals no expected value, so a missing
    // document fails each comparison.
    if (!filas.Siguiente()) return "(none)";
    // Integer columns come back as decimal text; any other type is read as text.
    return filas.Tipo(0) == db::TipoDato::Entero ? std::to_string(filas.Entero(0)) : std::string(filas.Texto(0));
  }
};

TEST_F(PruebaSdk, IniciarCreaAgregaYCancelaEnLaEmpresaElegida) {
  // Both window kinds go through the same checks, each creating its own document in the same
  // company.
  for (const VentanaSdk tipo : {VentanaSdk::Prueba, VentanaSdk::Ajustes}) {
    const char* nombre = tipo == VentanaSdk::Prueba ? "PruebaSDK" : "SDK Contpaq";
    TFormPruebaSDK ventana(tipo);
    EXPECT_EQ(ventana.windowTitle().toStdString(), nombre);
    EXPECT_EQ(ventana.EditUsuarioSDK->text().toStdString(), "SUPERVISOR");
    EXPECT_TRUE(ventana.Edit1RutaSDK->isReadOnly());
    EXPECT_EQ(ventana.EditRutaEmpresas->text().toStdString(), LeeDatoRegestry("RutaEmpresas"));
    // Only one company is listed, because the default company is left out of the list.
    ASSERT_EQ(ventana.ComboBoxEmpresa->count(), 1) << nombre << ": the default company is left out";
    EXPECT_EQ(ventana.LabelBase->text().toStdString(), "adDemo");
    const std::string folio = ventana.EditFolio->text().toStdString();
    EXPECT_GE(std::stoi(folio), 1);
    for (const QLineEdit* dato :
         {ventana.EditCodCliente, ventana.EditAgente, ventana.EditAlmacen, ventana.EditProducto})
      EXPECT_FALSE(dato->text().isEmpty()) << nombre;

    // The click runs the whole create, extend and cancel sequence; the log is read right after it.
    QTest::mouseClick(ventana.Button1, Qt::LeftButton);
    const QStringList memo = ventana.MemoBitacora->toPlainText().split('\n');
    // Exactly four lines are expected: the opened company, the document, the movement and the
    // cancellation.
    ASSERT_EQ(memo.size(), 4) << nombre << ": " << ventana.MemoBitacora->toPlainText().toStdString();
    EXPECT_EQ(memo[0].toStdString(), "Abre Empresa " + LeeDatoRegestry("RutaEmpresas") + "/" +
                                         ventana.ComboBoxEmpresa->currentText().toStdString());
    const QString prefijo = "Se agrego el documento CIDDOCUMENTO ";
    ASSERT_TRUE(memo[1].startsWith(prefijo)) << memo[1].toStdString();
    // The document id is the text after the prefix; it is used both for the database queries and
    // for the cancellation line.
    const std::string documento = memo[1].mid(prefijo.size()).toStdString();
    EXPECT_TRUE(memo[2].startsWith("Se agrego el documento CIDMOVIMIENTO ")) << memo[2].toStdString();
    EXPECT_EQ(memo[3].toStdString(), "Se cancelo el documento CIDDOCUMENTO " + documento);

    // CCANCELADO "1" shows the cancellation reached the company's data and is not only in the log.
    EXPECT_EQ(DeDocumento(documento, "CCANCELADO"), "1") << nombre;
    // CFOLIO may not be an integer column, so it is parsed as a number before it is compared with
    // the offered folio.
    EXPECT_EQ(std::stod(DeDocumento(documento, "CFOLIO")), std::stoi(folio)) << nombre;
    EXPECT_EQ(DeDocumento(documento, "CSERIEDOCUMENTO"), ventana.EditSerie->text().toStdString()) << nombre;
    // Thirty days back, as "YYYY-MM-DD...": compared by the day.
    const auto hace30 = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) - std::chrono::days(30);
    // Today floored to a whole day, minus 30: 2024-03-31 gives 2024-03-01, printed as
    // "2024-03-01".
    const std::chrono::year_month_day dia{hace30};
    char esperado[16];
    std::snprintf(esperado, sizeof esperado, "%04d-%02u-%02u", static_cast<int>(dia.year()),
                  static_cast<unsigned>(dia.month()), static_cast<unsigned>(dia.day()));
    // Only the first ten characters of CFECHA, the date, are compared.
    EXPECT_EQ(DeDocumento(documento, "CFECHA").substr(0, 10), esperado) << nombre;

    // The next window offers the next folio.
    TFormPruebaSDK siguiente(tipo);
    // A window opened after the document was saved offers the folio one higher, e.g. 7 and then 8.
    EXPECT_EQ(siguiente.EditFolio->text().toStdString(), std::to_string(std::stoi(folio) + 1)) << nombre;
  }
}

}  // namespace
}  // namespace quorvex::escritorio
