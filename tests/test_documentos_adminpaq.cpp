// AdminPAQ documents: the header row of mgw10008 and the movement rows of
// mgw10010 as the server methods write them for system type 1, their lookups,
// the movement's historical cost and the failures that leave nothing written.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "db/Conexion.h"
#include "tests/BaseEmpresaPrueba.h"
#include "tests/TextosDocumento.h"

namespace quorvex {
namespace {

using pruebas::MovimientoDe;
using pruebas::TextoEncabezado;
using pruebas::TokenDe;
using Registro = std::map<std::string, std::string>;

// Base name used both in the tokens passed to the server methods and in the direct queries, so
// calls and checks read the same company database.
constexpr const char* kBase = "admin";

// Concept 10 is a quotation (kind 1, no stock effect), 11 an invoice (kind
// 4, an outflow). Document 1 is a quotation, document 2 an invoice. Product
// P001 (unit 5) costs 12.5 company-wide from 1 March 2024 and 99 from 20
// March; its warehouse-2 cost (40) is never the movement's.
constexpr const char* kDatos = R"sql(
  insert into MGW10007 (CIDDOCUM01, CAFECTAE01) values (1, 0), (4, 2);
  insert into MGW10006 (CIDCONCE01, CCODIGOC01, CIDDOCUM01, CNATURAL01, CESCFD) values
    (10, 'COT', 1, 2, 0), (11, 'FAC', 4, 0, 1);
  insert into MGW10008 (ciddocum01, ciddocum02, cidconce01, cneto, ctotal, ctotalun01) values
    (1, 1, 10, 0, 0, 0), (2, 4, 11, 100, 116, 3);
  insert into MGW10005 (CIDPRODU01, CCODIGOP01, CIDUNIDA01) values (1, 'P001', 5);
  insert into MGW10003 (CIDALMACEN, CCODIGOA01) values (2, 'A02');
  insert into MGW10017 (CIDCOSTO01, CIDPRODU01, CIDALMACEN, CFECHACO01, CCOSTOH) values
    (1, 1, 0, '2024-02-01 00:00:00.000', 9), (2, 1, 0, '2024-03-01 00:00:00.000', 12.5),
    (3, 1, 2, '2024-03-10 00:00:00.000', 40), (4, 1, 0, '2024-03-20 00:00:00.000', 99);
)sql";

// Each test starts from the database that SetUp loads from kDatos: two rows in mgw10008 and none
// in mgw10010. That is why new header ids continue at 3 while movement ids start at 1.
class DocumentosAdminpaq : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    ConBaseEmpresa::SetUp();
    // Runs after the base class SetUp and loads the "admin" base from the "adminpaq" definition
    // plus the rows of kDatos.
    Crea(kBase, "adminpaq", kDatos);
  }

  // Sends the header text with a token for system type 1 on kBase. The result is the new document
  // id, or 0 when the insert is rejected. When a lookup query fails, the call throws db::Error
  // instead.
  std::int32_t AgregaEncabezado(const std::string& datos, bool duplicado = false) {
    return m_.AgregaEncabezadoValidaDuplicado(TokenDe(1, kBase), 0, datos, duplicado);
  }
  // tipo goes in as the third argument. In the cases below, 0 takes the kind of the movement's
  // document, while 3, 4 and 34 replace it, and only 3 brings an effect of 1.
  std::int32_t AgregaDetalle(const std::string& datos, std::int32_t tipo = 0) {
    return m_.AgregaDetalle(TokenDe(1, kBase), 0, tipo, 0, 0, 0, datos);
  }

  // Concatenates table, key and id into the query, so only literal names and integer ids are
  // passed in. It returns an empty Registro when no row matches. The count check reports that, and
  // a later at() on the empty map throws out_of_range, which gtest records as a failure.
  Registro Fila(const std::string& tabla, const std::string& llave, std::int32_t id) {
    auto filas = Consulta(kBase, "select * from " + tabla + " where " + llave + " = " + std::to_string(id));
    EXPECT_EQ(filas.size(), 1u) << tabla << " " << id;
    return filas.empty() ? Registro{} : filas[0];
  }
  Registro Documento(std::int32_t id) { return Fila("mgw10008", "ciddocum01", id); }
  Registro Movimiento(std::int32_t id) { return Fila("mgw10010", "cidmovim01", id); }
  // Counts rows by fetching all of them, so it is meant only for the small tables of these tests.
  std::size_t Cuenta(const std::string& tabla) { return Consulta(kBase, "select * from " + tabla).size(); }
};

// Checks only the columns named in esperado and ignores the rest of the row. A named column
// missing from the row makes at() throw.
void EsperaColumnas(const Registro& fila, const Registro& esperado) {
  for (const auto& [columna, valor] : esperado) EXPECT_EQ(fila.at(columna), valor) << columna;
}

TEST_F(DocumentosAdminpaq, EscribeElEncabezadoConLosValoresDelTexto) {
  // Emptying mgw10008 shows where numbering starts: with no rows, the first id is 1.
  Ejecuta(kBase, "delete from mgw10008");
  // Field 0 is the concept, here the invoice concept 11. Every other column comes from the default
  // text of TextoEncabezado.
  const std::int32_t id = AgregaEncabezado(TextoEncabezado({{0, "11"}}));
  ASSERT_EQ(id, 1);  // an empty table starts at 1
  // ciddocum02 4 and cnatural01 0 are copied from concept 11 in MGW10006. Its CESCFD of 1 is not
  // copied. Amounts sent as whole numbers come back in decimal form, for example folio 7.0.
  EsperaColumnas(Documento(id), {
                                    {"ciddocum02", "4"},  // the concept's kind and nature
                                    {"cidconce01", "11"},
                                    {"cnatural01", "0"},
                                    {"cseriedo01", "A"},
                                    {"cfolio", "7.0"},
                                    {"cfecha", "2024-03-15 00:00:00.000"},
                                    {"cidclien01", "12"},
                                    {"cusaclie01", "1"},
                                    {"cusaprov01", "0"},
                                    {"crazonso01", "Cliente Doce"},
                                    {"cidagente", "3"},
                                    {"cfechave01", "2024-04-14 00:00:00.000"},
                                    {"cfechapr01", "2024-03-20 00:00:00.000"},
                                    {"cfechaen01", "2024-03-16 00:00:00.000"},
                                    {"cfechaul01", "2024-03-16 00:00:00.000"},
                                    {"cfechaex01", "2024-05-01 00:00:00.000"},
                                    {"cneto", "100.5"},
                                    {"cimpuesto1", "16.08"},
                                    {"ctotal", "116.58"},
                                    {"cpendiente", "116.58"},
                                    {"ctotalun01", "2.0"},
                                    {"cporcent01", "16.0"},
                                    {"ctextoex01", "Extra1"},
                                    {"cimporte04", "4.0"},
                                    {"cdestina01", "Destino"},
                                    {"cpeso", "1.5"},
                                    {"cunidade01", "2.0"},
                                    {"clugarexpe", "Ciudad"},
                                    {"cMetodoPag", "PUE"},
                                    {"cNumPArcia", "1"},
                                    {"cCondiPago", "Contado"},
                                    {"cNumctapag", "1234"},
                                    {"cidmoneda", "1"},
                                    {"ctipocam01", "1.0"},
                                    {"cafectado", "1"},
                                    {"cestadoc01", "1"},
                                    {"cimpreso", "0"},
                                    {"csistorig", "0"},  // not Comercial's 205
                                    {"cescfd", "0"},     // not the concept's
                                    {"ctimestamp", ""},
                                    {"CIDPROYE01", "0"},
                                    {"CIDCUENTA", "0"},
                                });
  // Only one header row exists, so writing the header adds no second row to mgw10008.
  EXPECT_EQ(Cuenta("mgw10008"), 1u);
}

// Each case overrides a few fields of the default header text by index (0 concept, 2 folio, 3
// date, 4 client, 5 provider, 8 agent, 12 reference, 14 net, 36 extra text, 57 currency, 58
// exchange rate) and checks only the columns it names. Example: client 7 with provider 9 stores 9
// and sets both flags to 1. Client 7 with no provider stores 7 with only the client flag set. The
// date 2024-03-05 keeps month 03 and day 05 in place.
TEST_F(DocumentosAdminpaq, CamposDelEncabezado) {
  const struct {
    const char* caso;
    std::map<int, std::string> cambios;
    Registro esperado;
  } casos[] = {
      {"cliente sin proveedor", {{4, "7"}, {5, ""}}, {{"cidclien01", "7"}, {"cusaclie01", "1"}, {"cusaprov01", "0"}}},
      {"cliente y proveedor", {{4, "7"}, {5, "9"}}, {{"cidclien01", "9"}, {"cusaclie01", "1"}, {"cusaprov01", "1"}}},
      {"ni cliente ni proveedor", {{4, ""}, {5, ""}}, {{"cidclien01", "0"}, {"cusaclie01", "0"}, {"cusaprov01", "0"}}},
      {"cliente que no es número", {{4, "C7"}}, {{"cidclien01", "0"}, {"cusaclie01", "0"}}},
      {"moneda 0 se guarda como llega", {{57, "0"}}, {{"cidmoneda", "0"}}},
      {"moneda que no es número", {{57, "MXN"}}, {{"cidmoneda", "1"}}},
      {"tipo de cambio con decimales", {{58, "17.25"}}, {{"ctipocam01", "1.0"}}},
      {"concepto desconocido", {{0, "99"}}, {{"cidconce01", "99"}, {"ciddocum02", "0"}, {"cnatural01", "0"}}},
      {"concepto que no es número", {{0, "COT"}}, {{"cidconce01", "0"}, {"ciddocum02", "0"}}},
      {"agente que no es número", {{8, "A3"}}, {{"cidagente", "0"}}},
      {"folio que no es número", {{2, "7a"}}, {{"cfolio", "0.0"}}},
      {"día menor que trece", {{3, "2024-03-05"}}, {{"cfecha", "2024-03-05 00:00:00.000"}}},
      {"importe que no es número", {{14, "cien"}}, {{"cneto", "0.0"}}},
      {"textos largos sin cortar",
       {{12, std::string(25, 'r')}, {36, std::string(60, 'x')}},
       {{"creferen01", std::string(25, 'r')}, {"ctextoex01", std::string(60, 'x')}}},
  };
  // All cases write into the same database, so each header takes the next id. The ASSERT stops the
  // loop at the first rejected header, and SCOPED_TRACE adds the case name to every failure.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::int32_t id = AgregaEncabezado(TextoEncabezado(c.cambios));
    ASSERT_GT(id, 0);
    EsperaColumnas(Documento(id), c.esperado);
  }
}

// Even with duplicate validation on, two identical headers are both written. Their ids are 3 and
// 4, following the two seeded documents.
TEST_F(DocumentosAdminpaq, ConValidacionDeDuplicadoSeEscribeOtraVez) {
  const std::int32_t primero = AgregaEncabezado(TextoEncabezado(), true);
  const std::int32_t segundo = AgregaEncabezado(TextoEncabezado(), true);
  EXPECT_EQ(primero, 3);
  EXPECT_EQ(segundo, 4);
}

TEST_F(DocumentosAdminpaq, EscribeElMovimientoComoLlega) {
  // Movement for document 2, the invoice. Field 30 is the total, 32 the reference, 41 the extra
  // text, 44 the expiry date and 50 the cscmovto value.
  const std::int32_t id = AgregaDetalle(MovimientoDe(2, "P001", "A02", "2.5", "2024-03-15",
                                                     {{6, "10.126"},
                                                      {7, "99"},
                                                      {8, "3"},
                                                      {9, "25.315"},
                                                      {10, "4.05"},
                                                      {11, "16"},
                                                      {12, "5"},
                                                      {20, "1"},
                                                      {21, "4"},
                                                      {30, "29.37"},
                                                      {32, "Ref"},
                                                      {33, "Obs"},
                                                      {34, "1"},
                                                      {35, "1"},
                                                      {37, "1.5"},
                                                      {41, std::string(60, 'x')},
                                                      {44, "2024-05-01"},
                                                      {50, "SC"}}));
  // mgw10010 starts empty, so the first movement gets id 1.
  ASSERT_EQ(id, 1);
  // ccostoes01 is traced as follows. On 2024-03-15 the latest company-wide cost (warehouse 0) is
  // 12.5, dated 2024-03-01, because the 99 cost starts only on 2024-03-20. The warehouse-2 cost of
  // 40 is skipped even though A02 is warehouse 2. 12.5 × 2.5 units = 31.25.
  EsperaColumnas(Movimiento(id), {
                                     {"ciddocum01", "2"},
                                     {"cnumerom01", "1.0"},
                                     {"ciddocum02", "4"},  // the document's kind and its model's effect
                                     {"cafectae01", "2"},
                                     {"cidprodu01", "1"},
                                     {"cidalmacen", "2"},
                                     {"cidunidad", "5"},    // the product's unit
                                     {"cunidades", "2.5"},  // not rounded
                                     {"cunidade02", "2.5"},
                                     {"cprecio", "10.126"},
                                     {"cprecioc01", "99.0"},
                                     {"ccostoca01", "3.0"},
                                     {"ccostoes01", "31.25"},  // 12.5 company-wide, times the units
                                     {"cneto", "25.315"},
                                     {"cimpuesto1", "4.05"},
                                     {"cporcent01", "16.0"},
                                     {"cimpuesto2", "5.0"},  // kept as sent
                                     {"cdescuen01", "1.0"},
                                     {"cporcent06", "4.0"},
                                     {"ctotal", "29.37"},
                                     {"creferen01", "Ref"},
                                     {"cobserva01", "Obs"},
                                     {"cafectad01", "1"},
                                     {"cafectad02", "1"},
                                     {"cfecha", "2024-03-15 00:00:00.000"},
                                     {"cfechaex01", "2024-05-01 00:00:00.000"},
                                     {"cunidade03", "1.5"},
                                     {"ctextoex01", std::string(60, 'x')},
                                     {"cscmovto", "SC"},
                                     {"ctimestamp", ""},
                                     {"cidmovdest", "0"},
                                     {"cnumconsol", "0"},
                                 });
}

// Checks how the movement's lookups fall back one case at a time. An unknown document, product or
// warehouse gives 0 for that id and for what depends on it. An unknown warehouse still finds the
// product.
TEST_F(DocumentosAdminpaq, CamposDelMovimiento) {
  const struct {
    const char* caso;
    int documento;
    const char* producto;
    const char* almacen;
    const char* unidades;
    const char* fecha;
    std::int32_t tipo;
    Registro esperado;
  } casos[] = {
      {"cotización", 1, "P001", "A02", "2", "2024-03-15", 0, {{"ciddocum02", "1"}, {"cafectae01", "0"}}},
      {"consignación", 1, "P001", "A02", "2", "2024-03-15", 3, {{"ciddocum02", "3"}, {"cafectae01", "1"}}},
      {"otro tipo pedido, sin efecto",
       2,
       "P001",
       "A02",
       "2",
       "2024-03-15",
       4,
       {{"ciddocum02", "4"}, {"cafectae01", "0"}}},
      {"traspaso", 2, "P001", "A02", "2", "2024-03-15", 34, {{"ciddocum02", "34"}, {"cafectae01", "0"}}},
      {"documento inexistente",
       99,
       "P001",
       "A02",
       "2",
       "2024-03-15",
       0,
       {{"ciddocum01", "99"}, {"ciddocum02", "0"}, {"cafectae01", "0"}}},
      {"almacén desconocido", 2, "P001", "ZZ", "2", "2024-03-15", 0, {{"cidalmacen", "0"}, {"cidprodu01", "1"}}},
      {"sin almacén", 2, "P001", "", "2", "2024-03-15", 0, {{"cidalmacen", "0"}}},
      {"producto desconocido",
       2,
       "NOPE",
       "A02",
       "2",
       "2024-03-15",
       0,
       {{"cidprodu01", "0"}, {"cidunidad", "0"}, {"ccostoes01", "0.0"}}},
      {"sin producto", 2, "", "A02", "2", "2024-03-15", 0, {{"cidprodu01", "0"}, {"ccostoes01", "0.0"}}},
      {"unidades que no son número",
       2,
       "P001",
       "A02",
       "dos",
       "2024-03-15",
       0,
       {{"cunidades", "0.0"}, {"ccostoes01", "0.0"}}},
      {"antes de todo costo", 2, "P001", "A02", "2", "2024-01-15", 0, {{"ccostoes01", "0.0"}}},
      {"el día de un costo nuevo", 2, "P001", "A02", "2", "2024-03-20", 0, {{"ccostoes01", "198.0"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::int32_t id =
        AgregaDetalle(MovimientoDe(c.documento, c.producto, c.almacen, c.unidades, c.fecha), c.tipo);
    ASSERT_GT(id, 0);
    EsperaColumnas(Movimiento(id), c.esperado);
  }
  // MGW10017 still holds its four seeded rows, so writing movements adds nothing to the cost
  // history.
  EXPECT_EQ(Cuenta("MGW10017"), 4u);  // the history is only read
}

TEST_F(DocumentosAdminpaq, LosMovimientosNoCambianElEncabezado) {
  // Two movements with a total of 50 each are added to document 2.
  for (int m = 1; m <= 2; ++m)
    ASSERT_GT(AgregaDetalle(MovimientoDe(2, "P001", "A02", "5", "2024-03-15", {{30, "50"}})), 0);
  // The document keeps its seeded 100, 116 and 3, so header totals are not added up from its
  // movements.
  EsperaColumnas(Documento(2), {{"cneto", "100.0"}, {"ctotal", "116.0"}, {"ctotalun01", "3.0"}});
}

TEST_F(DocumentosAdminpaq, UnaFilaRechazadaNoDejaNada) {
  // The triggers abort any insert whose razon social (header field 6) or reference (movement field
  // 32) is 'Falla'.
  Ejecuta(kBase, R"sql(
    create trigger rechazaDocumento before insert on mgw10008 when new.crazonso01 = 'Falla'
      begin select raise(abort, 'documento rechazado'); end;
    create trigger rechazaMovimiento before insert on mgw10010 when new.creferen01 = 'Falla'
      begin select raise(abort, 'movimiento rechazado'); end;)sql");
  // A rejected insert makes both methods answer 0 rather than throw.
  EXPECT_EQ(AgregaEncabezado(TextoEncabezado({{6, "Falla"}})), 0);
  EXPECT_EQ(AgregaDetalle(MovimientoDe(2, "P001", "A02", "1", "2024-03-15", {{32, "Falla"}})), 0);
  // 2 is the number of seeded headers, so the rejected header left no row.
  EXPECT_EQ(Cuenta("mgw10008"), 2u);
  EXPECT_EQ(Cuenta("mgw10010"), 0u);
  // No transaction was left open: the next rows are written.
  EXPECT_EQ(AgregaEncabezado(TextoEncabezado()), 3);
  // The next header gets id 3 and the next movement id 1, so the failed calls used up no id.
  EXPECT_EQ(AgregaDetalle(MovimientoDe(2, "P001", "A02", "1")), 1);
}

TEST_F(DocumentosAdminpaq, UnaConsultaQueFallaTerminaLaLlamadaSinEscribir) {
  // Dropping the tables read for the concept and document-model lookups makes those queries fail
  // before any insert.
  Ejecuta(kBase, "drop table MGW10007; drop table MGW10006;");
  // A failing query escapes as db::Error, unlike a rejected insert, which answers 0.
  EXPECT_THROW(AgregaEncabezado(TextoEncabezado()), db::Error);
  EXPECT_THROW(AgregaDetalle(MovimientoDe(2, "P001", "A02", "1")), db::Error);
  EXPECT_EQ(Cuenta("mgw10008"), 2u);
  EXPECT_EQ(Cuenta("mgw10010"), 0u);
}

}  // namespace
}  // namespace quorvex
