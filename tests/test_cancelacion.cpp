// Documents that already exist: cancellation per product family (the SDK
// route and the SAP connector included), deletion,
// the pending units of orders, the origin link of a movement and the credit
// position of customers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/ClienteHttp.h"
#include "core/Registro.h"
#include "sdk/MetodosSDKContpaq.h"
#include "tests/BaseEmpresaPrueba.h"
#include "tests/ConectorSapPrueba.h"
#include "tests/GrabadoraSdk.h"

namespace quorvex {
namespace {

using pruebas::TokenDe;
using Registro = std::map<std::string, std::string>;

// Name of the company database that the Seguimiento fixture creates, that Consulta and Documento
// query, and that token_ and the rejected tokens are built for.
constexpr const char* kBase = "empresa";

// Document 1: an order (kind 2) with movement 1 of 10 units; documents 2 and 3
// draw 4 and 3 units from it, document 3 cancelled. Document 1 also has a
// digital folio and a hidden movement (document 0) owned by movement 1.
constexpr const char* kDatos = R"sql(
  insert into admParametros (CIDEMPRESA) values (1);
  insert into admDocumentosModelo (CIDDOCUMENTODE) values (2), (4);
  insert into admConceptos (CIDCONCEPTODOCUMENTO, CCODIGOCONCEPTO, CIDDOCUMENTODE) values (2, 'PED', 2), (4, 'FAC', 4);
  insert into admDocumentos (CIDDOCUMENTO, CIDCONCEPTODOCUMENTO, CIDDOCUMENTODE, CSERIEDOCUMENTO, CFOLIO, CCANCELADO,
                             CAFECTADO) values
    (1, 2, 2, 'A', 15, 0, 1), (2, 4, 4, 'A', 16, 0, 1), (3, 4, 4, 'A', 17, 1, 0);
  insert into admMovimientos (CIDMOVIMIENTO, CIDDOCUMENTO, CUNIDADES, CUNIDADESPENDIENTES, CIDMOVTOORIGEN,
                              CIDMOVTOOWNER) values
    (1, 1, 10, 10, 0, 0), (2, 2, 4, 4, 1, 0), (3, 3, 3, 3, 1, 0), (4, 0, 10, 10, 0, 1), (5, 1, 5, 5, 0, 0);
  insert into admFoliosDigitales (CIDFOLDIG, CIDDOCTO) values (1, 1), (2, 2);
)sql";

// Fixture over one company of kind "comercial" loaded with kDatos; each test starts from those
// rows, so figures such as three remaining movements or 10 pending units are read against them.
class Seguimiento : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    ConBaseEmpresa::SetUp();
    Crea(kBase, "comercial", kDatos);
    // Set to "T", the calls below write the database directly instead of taking the SDK route;
    // SeguimientoSdk clears it afterwards.
    GuardaDatoRegestry("ErrorSDK", "T");
  }

  std::vector<Registro> Consulta(const std::string& sql) { return ConBaseEmpresa::Consulta(kBase, sql); }
  // Expects exactly one row; when none comes back it returns an empty Registro, so a caller's at()
  // throws std::out_of_range instead of indexing past the vector.
  Registro Documento(int id) {
    auto filas = Consulta("select * from admDocumentos where CIDDOCUMENTO = " + std::to_string(id));
    EXPECT_EQ(filas.size(), 1u) << id;
    return filas.empty() ? Registro{} : filas[0];
  }
  // Reads the column as text, so a real shows as the database renders it, e.g. "6.0"; at(0) throws
  // when the movement does not exist.
  std::string Pendientes(int movimiento) {
    return Consulta("select CUNIDADESPENDIENTES from admMovimientos where CIDMOVIMIENTO = " +
                    std::to_string(movimiento))
        .at(0)
        .at("CUNIDADESPENDIENTES");
  }

  // Kind-2 token for kBase; being a member initializer, it is built before SetUp runs.
  const std::string token_ = TokenDe(2, kBase);
};

TEST_F(Seguimiento, CancelarFijaCanceladoYSuContrarioEnAfectado) {
  // Document 2 is cancelled case after case, each overwriting the last: sending 1 leaves CAFECTADO
  // 0, while 0 and 2 both leave it 1, and CCANCELADO keeps the value sent, 2 included.
  const struct {
    int cancelado;
    const char* afectado;
  } casos[] = {{1, "0"}, {0, "1"}, {2, "1"}};
  for (const auto& caso : casos) {
    EXPECT_EQ(m_.CancelaDocumento(token_, 2, caso.cancelado, ""), 1) << caso.cancelado;
    const Registro d = Documento(2);
    EXPECT_EQ(d.at("CCANCELADO"), std::to_string(caso.cancelado));
    EXPECT_EQ(d.at("CAFECTADO"), caso.afectado) << caso.cancelado;
  }
  EXPECT_EQ(Documento(1).at("CCANCELADO"), "0");  // only that document
}

TEST_F(Seguimiento, CancelarPorSistema) {
  // A second company of the other family, with a single mgw10008 row: id 7, not cancelled and
  // affected.
  Crea("admin", "adminpaq", "insert into mgw10008 (ciddocum01, ccancelado, cafectado) values (7, 0, 1);");
  Crea("pro", "comercialpro", "");
  // AdminPAQ answers the value sent, written or not.
  EXPECT_EQ(m_.CancelaDocumento(TokenDe(1, "admin"), 7, 1, ""), 1);
  // The call writes both flags there as well: cancelled 1 leaves cafectado 0.
  EXPECT_EQ(ConBaseEmpresa::Consulta("admin", "select * from mgw10008").at(0).at("ccancelado"), "1");
  EXPECT_EQ(ConBaseEmpresa::Consulta("admin", "select * from mgw10008").at(0).at("cafectado"), "0");
  // From here every update of mgw10008 aborts. The next call sends 0 and answers 0, which is the
  // value sent rather than a failure code, while ccancelado still reads 1; the answer says nothing
  // about the write.
  Ejecuta("admin", "create trigger rechaza before update on mgw10008 begin select raise(abort, 'no'); end;");
  EXPECT_EQ(m_.CancelaDocumento(TokenDe(1, "admin"), 7, 0, ""), 0);
  EXPECT_EQ(ConBaseEmpresa::Consulta("admin", "select * from mgw10008").at(0).at("ccancelado"), "1");
  // Comercial Pro has no cancellation; a rejected token neither.
  EXPECT_EQ(m_.CancelaDocumento(TokenDe(5, "pro"), 2, 1, ""), -1);
  // A token that the token check rejects answers -1 before anything is written, so document 2
  // keeps CCANCELADO 0.
  EXPECT_EQ(m_.CancelaDocumento("9999999992" + std::string(kBase), 2, 1, ""), -1);
  EXPECT_EQ(Documento(2).at("CCANCELADO"), "0");
}

// The SDK route ("ErrorSDK" not "T") against the recording library, which
// changes nothing in the database.
class SeguimientoSdk : public Seguimiento {
 protected:
  // Runs the parent's SetUp first, so its "T" is overwritten here and the registry value ends
  // empty for the SDK route.
  void SetUp() override {
    Seguimiento::SetUp();
    GuardaDatoRegestry("ErrorSDK", "");
    pruebas::UsaGrabadora();
    grabadora_.Reinicia();
  }
  // Closing the SDK company after each test keeps the next test from finding it already open.
  void TearDown() override { FormMetodosSDKContpaq().CierraSDKEmpresa(); }
  // Each case opens the company afresh, with the library's record cleared.
  void Reinicia() {
    // Closing first forces the next call to open the company again. Clearing the record after the
    // close leaves fAbreEmpresa as the first recorded call, which each case checks.
    FormMetodosSDKContpaq().CierraSDKEmpresa();
    grabadora_.Reinicia();
  }

  // Records each library call with its arguments and hands back the result forced for an entry
  // point.
  pruebas::Grabadora grabadora_;
};

TEST_F(SeguimientoSdk, CancelarEntregaConceptoSerieFolioYClaveYDevuelveElResultadoDelSdk) {
  // Traced cases: a key adds fCancelaDoctoInfo before the cancel, and a failing fCancelaDocumento
  // returns its code 6. A failing search returns 5 and cancels nothing; a failing open returns
  // kSinEmpresaSdk and searches nothing.
  const struct {
    const char* clave;
    const char* entrada;  // the entry point that fails, if any
    int codigo;
    std::int32_t resultado;
    std::vector<std::string> llamadas;
  } casos[] = {
      {"secreto", nullptr, 0, 0, {"fBuscarDocumento", "fCancelaDoctoInfo", "fCancelaDocumento"}},
      {"", nullptr, 0, 0, {"fBuscarDocumento", "fCancelaDocumento"}},
      {"", "fCancelaDocumento", 6, 6, {"fBuscarDocumento", "fCancelaDocumento"}},
      {"", "fBuscarDocumento", 5, 5, {"fBuscarDocumento"}},
      {"", "fAbreEmpresa", 1, kSinEmpresaSdk, {}},
  };
  for (const auto& caso : casos) {
    Reinicia();
    // Forces the named entry point to return the case's code; the other entry points keep the
    // recorder's default.
    if (caso.entrada != nullptr) grabadora_.Resultado(caso.entrada, caso.codigo);
    EXPECT_EQ(m_.CancelaDocumento(token_, 1, 1, caso.clave), caso.resultado) << caso.clave << " " << caso.codigo;
    // Every case, the failing open included, calls fAbreEmpresa with the company's path as its
    // first argument.
    EXPECT_EQ(grabadora_.De("fAbreEmpresa").at(0).argumentos.at(0), "/srv/empresas/empresa");
    std::vector<std::string> llamadas;
    // Only search and cancel calls are compared, so open and close calls in the record do not
    // change the expected list.
    for (const auto& nombre : grabadora_.Nombres())
      if (nombre.starts_with("fBuscar") || nombre.starts_with("fCancela")) llamadas.push_back(nombre);
    EXPECT_EQ(llamadas, caso.llamadas) << caso.clave << " " << caso.codigo;
    if (!caso.llamadas.empty()) {
      // Document 1 is found by its concept code, series and folio: 'PED' from concept 2, then 'A'
      // and 15, as loaded in kDatos.
      EXPECT_EQ(grabadora_.De("fBuscarDocumento").at(0).argumentos, (std::vector<std::string>{"PED", "A", "15"}));
    }
    // Only a non-empty key reaches fCancelaDoctoInfo, as its first argument.
    if (*caso.clave != '\0') {
      EXPECT_EQ(grabadora_.De("fCancelaDoctoInfo").at(0).argumentos.at(0), caso.clave);
    }
  }
  // The SDK cancels; the server writes nothing itself.
  EXPECT_EQ(Documento(1).at("CCANCELADO"), "0");
}

// Each failing entry point here returns 4; any failure, whether in opening, searching or deleting,
// makes the call answer false.
TEST_F(SeguimientoSdk, EliminarEntregaConceptoSerieYFolioYDevuelveSiSeBorro) {
  const struct {
    const char* entrada;
    bool resultado;
  } casos[] = {{nullptr, true}, {"fBorraDocumento", false}, {"fBuscarDocumento", false}, {"fAbreEmpresa", false}};
  for (const auto& caso : casos) {
    Reinicia();
    if (caso.entrada != nullptr) grabadora_.Resultado(caso.entrada, 4);
    EXPECT_EQ(m_.EliminaDocumento(token_, 1), caso.resultado) << (caso.entrada ? caso.entrada : "");
    // The search is checked in every case but the failing open, where no search is made.
    if (caso.entrada == nullptr || std::string(caso.entrada) != "fAbreEmpresa") {
      EXPECT_EQ(grabadora_.De("fBuscarDocumento").at(0).argumentos, (std::vector<std::string>{"PED", "A", "15"}));
    }
  }
  // Document 1 still has its row: on this route the server deletes nothing itself.
  EXPECT_EQ(Consulta("select * from admDocumentos where CIDDOCUMENTO = 1").size(), 1u);
}

// Document 99 is not in kDatos: cancelling answers -1, deleting answers false, and the record
// stays empty, so not even the company is opened.
TEST_F(SeguimientoSdk, UnDocumentoQueNoExisteNoLlegaAlSdk) {
  EXPECT_EQ(m_.CancelaDocumento(token_, 99, 1, ""), -1);
  EXPECT_FALSE(m_.EliminaDocumento(token_, 99));
  EXPECT_TRUE(grabadora_.Llamadas().empty());
}

// A SAP Business One company whose connector is a local fake.
class CancelacionSap : public Seguimiento {
 protected:
  // Company name with a space; the envelope in the first test below carries it as SBO_Demo, so the
  // name is not sent as it stands.
  static constexpr const char* kSap = "sbo Demo";

  void SetUp() override {
    Seguimiento::SetUp();
    // A fresh fake connector for kSap in each test, released with the fixture.
    conector_ = std::make_unique<pruebas::ConectorSapFalso>(kSap);
  }

  std::unique_ptr<pruebas::ConectorSapFalso> conector_;
};

// The two answers differ, yet each call returns the cancelled value it sent, 1 and then 2.
TEST_F(CancelacionSap, ElPedidoLlegaAlConectorYSeContestaElValorEnviado) {
  // The connector's answer is not read: any of them gives back pCCANCELADO.
  const struct {
    const char* respuesta;
    std::int32_t cancelado;
  } casos[] = {{"Cancelado", 1}, {"0", 2}};
  for (const auto& caso : casos) {
    conector_->Contesta(pruebas::SobreResultado("CancelarPedido", caso.respuesta));
    EXPECT_EQ(m_.CancelaDocumento(TokenDe(3, kSap), 9, caso.cancelado, "clave"), caso.cancelado) << caso.respuesta;
  }
  const auto recibidas = conector_->Recibidas();
  // Each call sends two requests, the service description fetch and then the operation, so two
  // calls make 4; index 1 is the first case's operation.
  ASSERT_EQ(recibidas.size(), 4u);
  EXPECT_EQ(recibidas[0].objetivo, "/ServiceCorvanSAP.asmx?WSDL");
  EXPECT_EQ(recibidas[1].soapAction, "\"http://sap.velmor.mx/CancelarPedido\"");
  // The body carries the company id, a site UUID and the order id 9, but neither the cancelled
  // value nor the key "clave".
  EXPECT_EQ(
      recibidas[1].cuerpo,
      R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
      R"(<soap:Body><CancelarPedido xmlns="http://sap.velmor.mx/"><IdCompania>SBO_Demo</IdCompania>)"
      R"(<UUID>SITIO-1</UUID><IdPedido>9</IdPedido></CancelarPedido></soap:Body></soap:Envelope>)");
}

// A fault envelope turns into ErrorServicioExterno with the fault text as what(); returning
// normally fails the test.
TEST_F(CancelacionSap, UnaFallaDelConectorTerminaLaLlamadaConSuMensaje) {
  conector_->Contesta(pruebas::SobreFalla("Pedido 9 cerrado"));
  try {
    m_.CancelaDocumento(TokenDe(3, kSap), 9, 1, "");
    FAIL() << "se esperaba ErrorServicioExterno";
  } catch (const ErrorServicioExterno& e) {
    EXPECT_STREQ(e.what(), "Pedido 9 cerrado");
  }
}

// A rejected token answers -1 before the connector is reached: not even the description is
// fetched.
TEST_F(CancelacionSap, UnTokenRechazadoNoLlegaAlConector) {
  EXPECT_EQ(m_.CancelaDocumento("9999999993" + std::string(kSap), 9, 1, ""), -1);
  EXPECT_TRUE(conector_->Recibidas().empty());
}

TEST_F(Seguimiento, SiLaCancelacionFallaElDocumentoQuedaIgual) {
  // Every update of admDocumentos now aborts: the call answers 0, and document 2 keeps CCANCELADO
  // 0 and CAFECTADO 1 from kDatos.
  Ejecuta(kBase, "create trigger rechaza before update on admDocumentos begin select raise(abort, 'no'); end;");
  EXPECT_EQ(m_.CancelaDocumento(token_, 2, 1, ""), 0);
  EXPECT_EQ(Documento(2).at("CCANCELADO"), "0");
  EXPECT_EQ(Documento(2).at("CAFECTADO"), "1");
}

// Deleting document 1 removes its movements 1 and 5 and its folio 1. That leaves movements 2, 3
// and 4, which makes three, and folio 2, which makes one.
TEST_F(Seguimiento, EliminarBorraDocumentoMovimientosYFolio) {
  EXPECT_TRUE(m_.EliminaDocumento(token_, 1));
  EXPECT_TRUE(Consulta("select * from admDocumentos where CIDDOCUMENTO = 1").empty());
  EXPECT_TRUE(Consulta("select * from admMovimientos where CIDDOCUMENTO = 1").empty());
  EXPECT_TRUE(Consulta("select * from admFoliosDigitales where CIDDOCTO = 1").empty());
  // Hidden movements (document 0) and other documents stay.
  EXPECT_EQ(Consulta("select * from admMovimientos").size(), 3u);
  EXPECT_EQ(Consulta("select * from admFoliosDigitales").size(), 1u);
}

TEST_F(Seguimiento, EliminarEsTodoONada) {
  // Every delete on admDocumentos aborts; movements 1 and 5 and folio 1 are still there
  // afterwards, so no part of the deletion is kept.
  Ejecuta(kBase, "create trigger rechaza before delete on admDocumentos begin select raise(abort, 'no'); end;");
  EXPECT_FALSE(m_.EliminaDocumento(token_, 1));
  EXPECT_EQ(Consulta("select * from admMovimientos where CIDDOCUMENTO = 1").size(), 2u);
  EXPECT_EQ(Consulta("select * from admFoliosDigitales where CIDDOCTO = 1").size(), 1u);
  // Another family deletes nothing.
  Crea("admin", "adminpaq", "");
  EXPECT_FALSE(m_.EliminaDocumento(TokenDe(1, "admin"), 1));
}

TEST_F(Seguimiento, LosPendientesDelPedidoDescuentanSoloDocumentosVigentes) {
  // Recomputes movement 1 and then the header of its document, answering 1 on success.
  EXPECT_EQ(m_.ActualizaPendientePedido(token_, "otra", 1), 1);
  EXPECT_EQ(Pendientes(1), "6.0");  // 10 - 4; the 3 of the cancelled document do not count
  // The order's header: the pending units of its movements, 6 + 5.
  EXPECT_EQ(Documento(1).at("CUNIDADESPENDIENTES"), "11.0");
  // A movement nothing draws from keeps every unit pending.
  EXPECT_EQ(m_.ActualizaPendientePedido(token_, "", 5), 1);
  EXPECT_EQ(Pendientes(5), "5.0");
}

TEST_F(Seguimiento, ElOrigenDeUnMovimiento) {
  // Sets movement 5's origin to movement 1, so the column then reads "1".
  EXPECT_EQ(m_.ActualizaMovimientoOrigen(token_, "", 5, 1), 1);
  EXPECT_EQ(Consulta("select CIDMOVTOORIGEN from admMovimientos where CIDMOVIMIENTO = 5").at(0).at("CIDMOVTOORIGEN"),
            "1");
  // Drawn now by movement 5 of the order itself: 10 - 4 - 5.
  EXPECT_EQ(m_.ActualizaPendientePedido(token_, "", 1), 1);
  EXPECT_EQ(Pendientes(1), "1.0");
  Crea("admin", "adminpaq", "");
  // Both calls answer 0 for the other family's company.
  EXPECT_EQ(m_.ActualizaMovimientoOrigen(TokenDe(1, "admin"), "", 5, 2), 0);
  EXPECT_EQ(m_.ActualizaPendientePedido(TokenDe(1, "admin"), "", 1), 0);
}

TEST_F(Seguimiento, SiFallaElEncabezadoLosPendientesNoCambian) {
  // The header update aborts, and movement 1 keeps its 10 pending units: the movement's new value
  // is not kept when the header fails.
  Ejecuta(kBase, "create trigger rechaza before update on admDocumentos begin select raise(abort, 'no'); end;");
  EXPECT_EQ(m_.ActualizaPendientePedido(token_, "", 1), 0);
  EXPECT_EQ(Pendientes(1), "10.0");
}

// No shared data: each credit test creates its own company.
class Credito : public pruebas::ConBaseEmpresa {};

TEST_F(Credito, SaldoYVencidosDeLosClientes) {
  // Customer C1's documents: 1 is open and past due, 2 is open in a foreign currency with a
  // far-future due date, 3 is cancelled, 4 is of kind 2 rather than 4, and 5 has nothing pending;
  // only 1 and 2 reach the balance.
  Crea(kBase, "comercial", R"sql(
    insert into admClientes (CIDCLIENTEPROVEEDOR, CCODIGOCLIENTE, CRAZONSOCIAL, CLIMITECREDITOCLIENTE,
                             CDIASCREDITOCLIENTE, CBANEXCEDERCREDITO, CLIMDOCTOS, CBANVENTACREDITO) values
      (1, 'C1', 'Uno', 1000, 30, 1, 5, 1), (2, 'C2', 'Dos', 500, 15, 0, 0, 1);
    insert into admDocumentos (CIDDOCUMENTO, CIDDOCUMENTODE, CIDCLIENTEPROVEEDOR, CPENDIENTE, CTIPOCAMBIO, CCANCELADO,
                               CFECHAVENCIMIENTO) values
      (1, 4, 1, 100, 1, 0, '2000-01-01 00:00:00.000'),
      (2, 4, 1, 50, 17.5, 0, '2999-01-01 00:00:00.000'),
      (3, 4, 1, 70, 1, 1, '2000-01-01 00:00:00.000'),
      (4, 2, 1, 80, 1, 0, '2000-01-01 00:00:00.000'),
      (5, 4, 1, 0, 1, 0, '2000-01-01 00:00:00.000');)sql");
  auto todos = m_.ValidaCreditoCliente(TokenDe(2, kBase), "");
  ASSERT_NE(todos, nullptr);
  // The columns come in this order, with the computed Saldo and Vencidos last.
  EXPECT_EQ(pruebas::Nombres(todos),
            (pruebas::Textos{"CCODIGOCLIENTE", "CRAZONSOCIAL", "CDIASCREDITOCLIENTE", "CBANEXCEDERCREDITO",
                             "CLIMDOCTOS", "CBANVENTACREDITO", "CLIMITECREDITOCLIENTE", "Saldo", "Vencidos"}));
  auto registros = pruebas::Registros(todos);
  ASSERT_EQ(registros.size(), 2u);
  std::map<std::string, Registro> porCodigo;
  // Rows are keyed by customer code, so their order is not asserted.
  for (auto& r : registros) porCodigo[r.at("CCODIGOCLIENTE")] = r;
  // Open invoices only, in local currency: 100 + 50 * 17.5; one past due.
  EXPECT_EQ(porCodigo["C1"].at("Saldo"), "975.0");
  // Document 5 is past due too but owes nothing, so it is not counted.
  EXPECT_EQ(porCodigo["C1"].at("Vencidos"), "1");
  EXPECT_EQ(porCodigo["C1"].at("CLIMDOCTOS"), "5");
  // No open document: no balance, none past due.
  EXPECT_EQ(porCodigo["C2"].at("Saldo"), "NULL");
  EXPECT_EQ(porCodigo["C2"].at("Vencidos"), "0");

  // "2" selects by customer id, so only C2 comes back.
  EXPECT_EQ(pruebas::Columna(m_.ValidaCreditoCliente(TokenDe(2, kBase), "2"), "CCODIGOCLIENTE"),
            (pruebas::Textos{"C2"}));
  // The customer id is a bound number: other text is refused, not run.
  EXPECT_EQ(pruebas::Nombres(m_.ValidaCreditoCliente(TokenDe(2, kBase), "1 or 1=1")), (pruebas::Textos{"Error"}));
}

TEST_F(Credito, ComercialProYOtrosSistemas) {
  Crea("pro", "comercialpro", R"sql(
    insert into orgBusinessEntity (BusinessEntityID, CommercialName) values (2, 'Dos SA'), (3, 'Tres SA');
    insert into orgCustomer (CustomerID, BusinessEntityID, CreditLimit) values (20, 2, 800), (30, 3, 900);
    insert into docDocument (DocumentID, BusinessEntityID, Balance) values (1, 2, 120), (2, 2, 30), (3, 3, 5);)sql");
  // Customer 20 belongs to business entity 2, so its name and limit come from there. Its balance
  // sums entity 2's documents, 120 + 30, and leaves out entity 3's 5.
  auto pro = m_.ValidaCreditoCliente(TokenDe(5, "pro"), "20");
  ASSERT_NE(pro, nullptr);
  const auto registros = pruebas::Registros(pro);
  ASSERT_EQ(registros.size(), 1u);
  EXPECT_EQ(registros[0].at("CRAZONSOCIAL"), "Dos SA");
  EXPECT_EQ(registros[0].at("CLIMITECREDITOCLIENTE"), "800.0");
  EXPECT_EQ(registros[0].at("Saldo"), "150.0");
  // This family's result has no past-due column.
  EXPECT_EQ(registros[0].count("Vencidos"), 0u);
  Crea("admin", "adminpaq", "");
  // The kind-1 family and a rejected token both answer nullptr instead of a data set.
  EXPECT_EQ(m_.ValidaCreditoCliente(TokenDe(1, "admin"), ""), nullptr);
  EXPECT_EQ(m_.ValidaCreditoCliente("9999999995pro", ""), nullptr);
}

}  // namespace
}  // namespace quorvex
