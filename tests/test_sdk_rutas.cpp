// The server methods that end in the SDK bridge: headers and movements of the
// SDK kinds, and the documents, payments and settlements handed straight to
// it, with the company directory of the token.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/SyncServermethods.h"
#include "tests/BaseEmpresaPrueba.h"
#include "tests/GrabadoraSdk.h"
#include "tests/TextosDocumento.h"

namespace quorvex {
namespace {

using pruebas::Campo;
using pruebas::TextoEncabezado;
using pruebas::TokenDe;
using Textos = std::vector<std::string>;

constexpr const char* kBase = "empresa";
constexpr const char* kDirectorio = "/srv/empresas/empresa";

// Concept 20: an invoice (kind 4, an SDK kind); 10 a quotation. Document 3 is
// an invoice of series F, folio 9; product P001 has base unit 5. Prices round
// to 2 decimals.
constexpr const char* kDatos = R"sql(
  insert into admParametros (CIDEMPRESA, CVERSIONACTUAL, CPRECIOSCONIVA, CDECIMALESUNIDADES, CDECIMALESPRECIOVENTA)
    values (1, '924', 0, 0, 2);
  insert into admConceptos (CIDCONCEPTODOCUMENTO, CCODIGOCONCEPTO, CIDDOCUMENTODE, CNATURALEZA, CESCFD) values
    (10, 'COT', 1, 1, 0), (20, 'FAC', 4, 0, 1);
  insert into admDocumentosModelo (CIDDOCUMENTODE, CAFECTAEXISTENCIA) values (1, 0), (4, 2);
  insert into admClientes (CIDCLIENTEPROVEEDOR, CCODIGOCLIENTE, CRAZONSOCIAL, CUSOCFDI) values
    (12, 'C012', 'Cliente Doce', 'G03');
  insert into admAgentes (CIDAGENTE, CCODIGOAGENTE) values (3, 'AG3');
  insert into admDocumentos (CIDDOCUMENTO, CIDCONCEPTODOCUMENTO, CIDDOCUMENTODE, CSERIEDOCUMENTO, CFOLIO, CFECHA,
    CTOTAL) values (3, 20, 4, 'F', 9, '2024-03-15 00:00:00.000', 77);
  insert into admProductos (CIDPRODUCTO, CCODIGOPRODUCTO, CIDUNIDADBASE, CIMPUESTO1) values (1, 'P001', 5, 16);
  insert into admAlmacenes (CIDALMACEN, CCODIGOALMACEN) values (1, 'A01');
)sql";

// A movement text of document 3, product P001, warehouse A01.
std::string TextoMovimiento() {
  std::vector<std::string> f(52, "0");
  f[0] = "3";
  f[1] = "1";
  f[2] = "P001";
  f[3] = "A01";
  f[4] = "2";
  f[5] = "2";
  f[6] = "10.126";
  f[7] = "99";
  f[32] = "Ref";
  f[33] = "";
  f[36] = "2024-03-15";
  f[41] = f[42] = f[43] = f[50] = "";
  f[44] = "2024-05-01";
  return pruebas::UneCampos(f);
}

// The bridge is the process's: each test starts it afresh from its own
// configuration and leaves it closed for the next.
class RutasSdk : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    ConBaseEmpresa::SetUp();
    Crea(kBase, "comercial", kDatos);
    pruebas::UsaGrabadora();
    grabadora_.Reinicia();
  }
  void TearDown() override { FormMetodosSDKContpaq().CierraSDKEmpresa(); }

  std::size_t Cuenta(const std::string& tabla) { return Consulta(kBase, "select * from " + tabla).size(); }

  pruebas::Grabadora grabadora_;
};

TEST_F(RutasSdk, ElEncabezadoDeUnTipoDelSdkLoCreaLaLibreria) {
  const std::int32_t id =
      m_.AgregaEncabezadoValidaDuplicado(TokenDe(2, kBase), 0, TextoEncabezado({{0, "20"}, {5, ""}}), false);
  EXPECT_EQ(id, 1);  // the library's id
  EXPECT_EQ(Cuenta("admDocumentos"), 1u);
  EXPECT_EQ(Cuenta("admFoliosDigitales"), 0u);
  EXPECT_EQ(grabadora_.De("fAbreEmpresa").at(0).argumentos.at(0), kDirectorio);
  const std::string registro = pruebas::Bytes(grabadora_.De("fAltaDocumento").at(0).argumentos.at(0));
  // The concept, customer and agent go by their codes.
  EXPECT_EQ(registro.substr(offsetof(sdk::TDocumento, ACODCONCEPTO), 31), Campo("FAC", 30, 31));
  EXPECT_EQ(registro.substr(offsetof(sdk::TDocumento, ACODIGOCTEPROV), 31), Campo("C012", 30, 31));
  EXPECT_EQ(registro.substr(offsetof(sdk::TDocumento, ACODIGOAGENTE), 31), Campo("AG3", 30, 31));
  EXPECT_EQ(registro.substr(offsetof(sdk::TDocumento, AFECHA), 24), Campo("03/15/2024", 0, 24));
  const Textos campos = grabadora_.Campos();
  EXPECT_EQ(campos.front(), "CRAZONSOCIAL=Cliente Doce");
  EXPECT_EQ(campos.back(), "ccodconcba=G01");
}

TEST_F(RutasSdk, ElDuplicadoYErrorSdkNoLleganALaLibreria) {
  // A header already written with the same concept, series, folio and date.
  EXPECT_EQ(
      m_.AgregaEncabezadoValidaDuplicado(TokenDe(2, kBase), 0, TextoEncabezado({{0, "20"}, {1, "F"}, {2, "9"}}), true),
      3);
  GuardaDatoRegestry("ErrorSDK", "T");
  EXPECT_EQ(m_.AgregaEncabezadoValidaDuplicado(TokenDe(2, kBase), 0, TextoEncabezado({{0, "20"}}), false), 4);
  EXPECT_TRUE(grabadora_.Llamadas().empty());
}

TEST_F(RutasSdk, ElMovimientoDeUnTipoDelSdkLoAgregaLaLibreria) {
  EXPECT_EQ(m_.AgregaDetalle(TokenDe(2, kBase), 0, 0, 0, 0, 0, TextoMovimiento()), 1);
  EXPECT_EQ(Cuenta("admMovimientos"), 0u);
  // The SDK keeps the totals: the header is left as it was.
  EXPECT_EQ(Consulta(kBase, "select CTOTAL from admDocumentos where CIDDOCUMENTO = 3").at(0).at("CTOTAL"), "77.0");
  EXPECT_EQ(grabadora_.De("fBuscarIdDocumento").at(0).argumentos, Textos({"3"}));
  // Rounded, the captured price taken from the price, the product's base unit.
  EXPECT_EQ(grabadora_.Campos("fSetDatoMovimiento"),
            Textos({"CUNIDADESCAPTURADAS=2", "CIDUNIDAD=5", "CPRECIO=10.13", "CPRECIOCAPTURADO=10.13",
                    "CREFERENCIA=Ref", "CFECHAEXTRA=05/01/2024", "CPRECIO=10.13"}));
  grabadora_.Resultado("fAltaMovimiento", 6);
  EXPECT_EQ(m_.AgregaDetalle(TokenDe(2, kBase), 0, 0, 0, 0, 0, TextoMovimiento()), 0);
  EXPECT_NE(LeeDatoRegestry("Ultimo error ").find("No se agrego"), std::string::npos);
  // The error text names the document by its concept code, series and folio.
  grabadora_.Resultado("fBuscarIdDocumento", 6);
  EXPECT_EQ(m_.AgregaDetalle(TokenDe(2, kBase), 0, 0, 0, 0, 0, TextoMovimiento()), 0);
  EXPECT_NE(pruebas::LeeBitacora().find("Error SDK 6 FACF9"), std::string::npos);
}

TEST_F(RutasSdk, LosMetodosDirectosUsanLaEmpresaDelTokenSeaCualSeaSuTipo) {
  const auto fecha =
      std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::sys_days(std::chrono::year{2024} / 3 / 5));
  // An AdminPAQ token names a company all the same.
  const std::string resultado = m_.MSfAltaDocumento(TokenDe(1, kBase), 12, 1, 1, 50, 0, 0, "FAC", "B", fecha, "C012",
                                                    "", "Ref", 205, 0, 0, 0, 0, "{CRFC=XAXX}");
  EXPECT_EQ(resultado,
            "{\"idDocto\": \"1\",\"fAbre\": \"0\",\"fAltaDocumento\": \"0\",\"fSetdDocto\":[{\"CRFC\": \"0\"}],"
            "\"fGuardaDocto\": \"0\"}");
  EXPECT_EQ(m_.AgregaPago(TokenDe(2, kBase), 1, 1, 1, 10, "PAG", "P", fecha, "C012", "Ref", "03", "", "", "", "", 1, 1),
            0);
  grabadora_.Resultado("fSaldarDocumento", 8);
  EXPECT_EQ(m_.SaldaDocumento(TokenDe(2, kBase), "otra", "FAC", "F", 9, "PAG", "P", 1, 10, 1, fecha), 8);
  // `Empresa` is not what is opened.
  EXPECT_EQ(m_.BorrarAsociacion(TokenDe(2, kBase), "otra", "FAC", "F", 9, "PAG", "P", 1), 0);
  for (const auto& abre : grabadora_.De("fAbreEmpresa")) EXPECT_EQ(abre.argumentos.at(0), kDirectorio);
  EXPECT_EQ(grabadora_.De("fSaldarDocumento").at(0).argumentos.at(4), "03/05/2024");
}

TEST_F(RutasSdk, UnTokenRechazadoNoLlamaNadaYContestaLoQueNingunResultadoEs) {
  const std::string rechazado = "9999999992" + std::string(kBase);
  EXPECT_EQ(m_.MSfAltaDocumento(rechazado, 1, 1, 1, 1, 0, 0, "FAC", "A", {}, "", "", "", 205, 0, 0, 0, 0, ""), "");
  EXPECT_EQ(m_.AgregaPago(rechazado, 1, 1, 1, 1, "PAG", "P", {}, "", "", "", "", "", "", "", 1, 1), kTokenRechazadoSdk);
  EXPECT_EQ(m_.SaldaDocumento(rechazado, "", "FAC", "A", 1, "PAG", "P", 1, 1, 1, {}), kTokenRechazadoSdk);
  EXPECT_EQ(m_.BorrarAsociacion(rechazado, "", "FAC", "A", 1, "PAG", "P", 1), kTokenRechazadoSdk);
  EXPECT_TRUE(grabadora_.Llamadas().empty());
  EXPECT_NE(kTokenRechazadoSdk, kSinEmpresaSdk);
}

// The server goes on answering without a library, and takes one up as soon
// as the configuration names it.
TEST_F(RutasSdk, SinLibreriaLosMetodosContestanSuFallaHastaQueSeConfigura) {
  GuardaDatoRegestry("RutaSDK", "");
  const std::string resultado =
      m_.MSfAltaDocumento(TokenDe(2, kBase), 1, 1, 1, 1, 0, 0, "FAC", "A", {}, "", "", "", 205, 0, 0, 0, 0, "");
  EXPECT_NE(resultado.find("\"fAbre\": \"" + std::string(kDirectorio) + " No se cargó la librería del SDK"),
            std::string::npos)
      << resultado;
  EXPECT_EQ(m_.BorrarAsociacion(TokenDe(2, kBase), "", "FAC", "A", 1, "PAG", "P", 1), kSinEmpresaSdk);
  EXPECT_EQ(m_.AgregaEncabezado(TokenDe(2, kBase), 0, TextoEncabezado({{0, "20"}})), 0);
  EXPECT_EQ(m_.AgregaEncabezado(TokenDe(2, kBase), 0, TextoEncabezado()), 4);  // the SQL route still writes
  GuardaDatoRegestry("RutaSDK", QUORVEX_SDK_GRABADORA);
  EXPECT_EQ(m_.BorrarAsociacion(TokenDe(2, kBase), "", "FAC", "A", 1, "PAG", "P", 1), 0);
}

}  // namespace
}  // namespace quorvex
