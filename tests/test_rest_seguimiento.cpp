// Document follow-ups end to end over HTTPS on the demo company: a lot on a
// quotation's movement, its stamp, the customer's credit, cancellation and
// deletion, and the stamping program that is not installed.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "core/Registro.h"
#include "demo/Catalogo.h"
#include "tests/RutaRestPrueba.h"
#include "tests/ServidorDemoPrueba.h"
#include "tests/TextosDocumento.h"

namespace quorvex {
namespace {

// Passed as the first argument of every method call in these tests.
const std::string kToken = "1111111112adDemo";

// Each helper sends a GET over HTTPS to the demo server and reads the JSON answer, so the test
// reads as a sequence of method calls, each checked in turn.
class RestSeguimiento : public pruebas::ConServidorDemo {
 protected:
  // The "result" member of a call answered with status 200.
  rapidjson::Document Llama(const std::string& metodo, const std::vector<std::string>& argumentos) {
    pruebas::ClienteHttps cliente(contexto_, servidor_->Puerto());
    auto r = cliente.Get(pruebas::RutaMetodo(metodo, argumentos));
    EXPECT_EQ(r.result_int(), 200u) << metodo << ": " << r.body();
    rapidjson::Document d;
    d.Parse(r.body().c_str());
    // Expectations rather than assertions, so a failed call still returns its document and the
    // caller's own check reports the bad value.
    EXPECT_TRUE(!d.HasParseError() && d.HasMember("result")) << r.body();
    return d;
  }
  int Entero(const std::string& metodo, const std::vector<std::string>& argumentos) {
    auto d = Llama(metodo, argumentos);
    // A missing result, or a first element that is not an integer, gives -99; the caller's
    // positive or exact check then fails instead of crashing, as ASSERT_GT(documento, 0) stops the
    // test.
    return d.HasMember("result") && d["result"][0].IsInt() ? d["result"][0].GetInt() : -99;
  }
  // One number of a query run through DameConsultaSQL.
  double Numero(const std::string& sql, const char* columna) {
    auto d = Llama("DameConsultaSQL", {kToken, sql, "null"});
    // The first result element is an object holding one array of values per column, and exactly
    // one row is expected.
    const auto& tabla = d["result"][0];
    EXPECT_TRUE(tabla.HasMember(columna) && tabla[columna].Size() == 1u) << sql;
    // -99 when the column is absent or the query did not give exactly one row.
    return tabla.HasMember(columna) && tabla[columna].Size() == 1u ? tabla[columna][0].GetDouble() : -99;
  }
};

TEST_F(RestSeguimiento, UnLoteSuTimbreElCreditoLaCancelacionYLaEliminacion) {
  GuardaDatoRegestry("ErrorSDK", "T");
  // The second demo layer supplies the product, warehouse, lot and pedimento used below, and the
  // link below carries its id.
  const demo::Capa& capa = demo::CapasDemo()[1];
  const std::string codigo = demo::ProductoDemo(capa.producto).codigo;
  const int documento =
      Entero("AgregaEncabezado",
             {kToken, "0",
              pruebas::TextoEncabezado({{0, "1"}, {1, "QS"}, {2, "9101"}, {3, "2024-07-01"}, {4, "1"}, {8, "1"}})});
  ASSERT_GT(documento, 0);
  const std::string id = std::to_string(documento);
  const int movimiento =
      Entero("AgregaDetalle", {kToken, "0", "0", "0", "0", "0",
                               pruebas::MovimientoDe(documento, codigo, demo::AlmacenDemo(capa.almacen).codigo, "1",
                                                     "2024-07-01", {{9, "100"}, {30, "116.50"}})});
  ASSERT_GT(movimiento, 0);

  const std::vector<std::string> lote{kToken,
                                      std::to_string(movimiento),
                                      std::to_string(capa.id),
                                      "0",
                                      "3",
                                      "1",
                                      "",
                                      capa.pedimento,
                                      "",
                                      "2024-07-01 00:00:00",
                                      capa.lote,
                                      "2024-07-01 00:00:00",
                                      "2024-07-01 00:00:00",
                                      "true"};
  // Sending the same link twice returns the same id, so the duplicate is not added.
  const int vinculo = Entero("AgregaMovimientoCapaValidaDuplicado", lote);
  ASSERT_GT(vinculo, 0);
  EXPECT_EQ(Entero("AgregaMovimientoCapaValidaDuplicado", lote), vinculo);
  // Three units, the quantity given in the link rather than the 1 of the movement, and not six, so
  // the repeated link was not counted twice.
  EXPECT_EQ(Numero("select CTOTALUNIDADES from admDocumentos where CIDDOCUMENTO = " + id, "CTOTALUNIDADES"), 3);

  // The stamp: whole units must agree.
  EXPECT_EQ(Entero("InsertaUUIDTotal", {kToken, id, "UUID-QS", "2024-07-02 09:30:00", "117.5"}), -1);
  // The movement carried 116.50: 116.9 shares its whole part 116 and is accepted with 1, while
  // 117.5 has 117 and was refused with -1.
  EXPECT_EQ(Entero("InsertaUUIDTotal", {kToken, id, "UUID-QS", "2024-07-02 09:30:00", "116.9"}), 1);

  // Credit of customer 1: the answer is a table object whose CCODIGOCLIENTE column holds one row.
  auto credito = Llama("ValidaCreditoCliente", {kToken, "1"});
  ASSERT_TRUE(credito["result"][0].IsObject());
  EXPECT_EQ(credito["result"][0]["CCODIGOCLIENTE"].Size(), 1u);

  // Cancelling answers 1 and leaves the document's CAFECTADO at 0.
  EXPECT_EQ(Entero("CancelaDocumento", {kToken, id, "1", ""}), 1);
  EXPECT_EQ(Numero("select CAFECTADO from admDocumentos where CIDDOCUMENTO = " + id, "CAFECTADO"), 0);
  // Deleting answers true, and afterwards no movement of the document remains.
  auto eliminado = Llama("EliminaDocumento", {kToken, id});
  EXPECT_TRUE(eliminado["result"][0].IsBool() && eliminado["result"][0].GetBool());
  EXPECT_EQ(Numero("select count(*) N from admMovimientos where CIDDOCUMENTO = " + id, "N"), 0);
}

TEST_F(RestSeguimiento, SinProgramaDeTimbradoLaRespuestaEsFalso) {
  // The program directory for the demo company points at a folder under the temporary directory
  // that is never created, so the stamping program cannot start and the call answers false rather
  // than an error.
  GuardaDatoRegestry("DirectorioSistemaComercial adDemo", (directorio_.Ruta() / "sin-comercial").string());
  auto d = Llama("LlamaTimbradoComercial", {kToken, "FAC", "A", "15"});
  EXPECT_TRUE(d["result"][0].IsBool() && !d["result"][0].GetBool()) << "a program that is not there did not start";
}

}  // namespace
}  // namespace quorvex
