// Our SDK library (MGWServicios.so) as the bridge uses it: loaded with
// dlopen, its entry points resolved by name, run against a Comercial company
// of the test's own installation. A document written through it must be the
// document the SQL route writes; failures answer codes whose texts fError
// gives; cancellation, deletion and settlements change the rows they name.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Registro.h"
#include "sdk/RegistrosSdk.h"
#include "tests/BaseEmpresaPrueba.h"
#include "tests/TextosDocumento.h"

namespace quorvex {
namespace {

using pruebas::TokenDe;
using Registro = std::map<std::string, std::string>;

// kBase serves both as the company's database name in Crea, Ejecuta and Consulta and as the last
// part of the company folder that fAbreEmpresa is given.
constexpr const char* kBase = "empresa";
// As the bridge names a company: the companies' folder and the database name.
const std::string kDirectorioEmpresa = std::string("C:\\Compac\\Empresas\\") + kBase;

// Concept 20 FAC: electronic invoices (kind 4); 21 PAGO: customer payments
// (kind 12). Product P001 carries 16 % VAT and a unit cost of 10.
constexpr const char* kDatos = R"sql(
  insert into admParametros (CIDEMPRESA, CPRECIOSCONIVA, CDECIMALESUNIDADES, CDECIMALESPRECIOVENTA)
    values (1, 0, 2, 2);
  insert into admDocumentosModelo (CIDDOCUMENTODE, CAFECTAEXISTENCIA) values (4, 2), (12, 0);
  insert into admConceptos (CIDCONCEPTODOCUMENTO, CCODIGOCONCEPTO, CIDDOCUMENTODE, CNATURALEZA, CESCFD) values
    (20, 'FAC', 4, 0, 1), (21, 'PAGO', 12, 1, 0);
  insert into admClientes (CIDCLIENTEPROVEEDOR, CCODIGOCLIENTE, CRAZONSOCIAL, CRFC, CTIPOCLIENTE, CUSOCFDI) values
    (1, 'CL001', 'Cliente Uno', 'CUN010101AA1', 1, 'G03'), (2, 'ÑU01', 'Compañía Ñandú', 'CNA010101AA1', 1, 'G01');
  insert into admAgentes (CIDAGENTE, CCODIGOAGENTE) values (1, 'AG01');
  insert into admProductos (CIDPRODUCTO, CCODIGOPRODUCTO, CIDUNIDADBASE, CIMPUESTO1) values
    (1, 'P001', 5, 16), (2, 'P002', 5, 16);
  insert into admAlmacenes (CIDALMACEN, CCODIGOALMACEN) values (1, 'A01');
  insert into admCostosHistoricos (CIDCOSTOH, CIDPRODUCTO, CIDALMACEN, CFECHACOSTOH, CCOSTOH, CULTIMOCOSTOH)
    values (1, 1, 0, '2024-01-02 00:00:00.000', 10, 10);
)sql";

// The entry points, resolved once from the built library, which stays loaded.
struct Entradas {
// Expands once for each entry point listed by QUORVEX_ENTRADAS_SDK, giving a field of that entry's
// pointer type nombre_t under the entry's own name, null until Sdk resolves it.
#define QUORVEX_CAMPO_ENTRADA(nombre) nombre##_t nombre = nullptr;
  QUORVEX_ENTRADAS_SDK(QUORVEX_CAMPO_ENTRADA)
#undef QUORVEX_CAMPO_ENTRADA
  void* modulo = nullptr;
};

// Loads the library and resolves its entry points on the first call only; later calls, from any
// test or thread, get the same object, and nothing closes the module, so library state such as the
// session carries over between tests.
const Entradas& Sdk() {
  // A function-local static with a lambda initialiser is built once, and C++ makes that first
  // initialisation thread-safe; if the lambda throws, the static stays unbuilt and the next call
  // tries again.
  static const Entradas entradas = [] {
    Entradas e;
    // RTLD_NOW resolves all of the library's undefined symbols at load, so a missing dependency
    // fails here rather than at a later call; RTLD_LOCAL keeps its symbols out of the global scope
    // used by later loads.
    e.modulo = dlopen(QUORVEX_LIBRERIA_SDK, RTLD_NOW | RTLD_LOCAL);
    if (e.modulo == nullptr) throw std::runtime_error(dlerror());
// dlsym looks each entry up by the same text as its field name; a name that does not resolve
// leaves a null pointer, which is not checked here but is reported by the SoloSusEntradas test.
#define QUORVEX_RESUELVE(nombre) e.nombre = reinterpret_cast<nombre##_t>(dlsym(e.modulo, #nombre));
    QUORVEX_ENTRADAS_SDK(QUORVEX_RESUELVE)
#undef QUORVEX_RESUELVE
    return e;
  }();
  return entradas;
}

// Fills a fixed char field of the library's records: the field is zeroed first and at most N - 1
// bytes are copied, so the last byte stays zero and longer text is cut, e.g. with N = 4, "ABCDE"
// becomes "ABC".
template <std::size_t N>
void Copia(char (&campo)[N], const std::string& texto) {
  std::memset(campo, 0, N);
  std::strncpy(campo, texto.c_str(), N - 1);
}

// Builds a header as the bridge fills it; the date 03/15/2024 is month/day/year and reads back as
// 2024-03-15, and series, date and reference match what EncabezadoSql sends, so invoices from both
// routes can be compared field by field.
sdk::TDocumento Documento(const std::string& concepto, double folio, const std::string& cliente,
                          const std::string& agente = "AG01") {
  // Value-initialised, so every field not set below is zero, and its char fields are empty.
  sdk::TDocumento d{};
  d.AFOLIO = folio;
  d.ANUMMONEDA = 1;
  d.ATIPOCAMBIO = 1;
  Copia(d.ACODCONCEPTO, concepto);
  Copia(d.ASERIE, "A");
  Copia(d.AFECHA, "03/15/2024");
  Copia(d.ACODIGOCTEPROV, cliente);
  Copia(d.ACODIGOAGENTE, agente);
  Copia(d.AREFERENCIA, "REF1");
  d.ASISTEMAORIGEN = 205;
  return d;
}

// A movement record carries only its product and warehouse; its units and prices reach it
// afterwards through fSetDatoMovimiento.
sdk::TRegMovimiento Movimiento(const std::string& producto, const std::string& almacen = "A01") {
  sdk::TRegMovimiento m{};
  m.aConsecutivo = 100;
  Copia(m.aCodProdSer, producto);
  Copia(m.aCodAlmacen, almacen);
  return m;
}

// The key by which fSaldarDocumento and fBorrarAsociacion name a document: concept code, series
// and folio.
sdk::tLlaveDocto Llave(const std::string& concepto, const std::string& serie, double folio) {
  sdk::tLlaveDocto llave{};
  Copia(llave.ACODCONCEPTO, concepto);
  Copia(llave.ASERIE, serie);
  llave.afolio = folio;
  return llave;
}

// Returns fError's text for a code, read into a buffer whose size is given to fError as largo.
std::string TextoError(int codigo, int largo = 256) {
  // One byte more than largo and filled with 'x' instead of zeros, so the string ends only at a
  // zero that fError itself writes; with largo 5, the expected "El a" is four characters plus that
  // zero.
  std::vector<char> buffer(static_cast<std::size_t>(largo) + 1, 'x');
  Sdk().fError(codigo, buffer.data(), largo);
  return std::string(buffer.data());
}

// Each test gets a fresh installation and a company created from kDatos, with the library logged
// in and that company open; the library itself is loaded once for the whole run.
class LibreriaSdk : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    // The base SetUp runs first because directorio_ and datos_, used below, come from it.
    ConBaseEmpresa::SetUp();
    // As the server does at start: the library finds the installation by it.
    setenv("QUORVEX_HOME", directorio_.Ruta().c_str(), 1);
    // Recorded before fAbreEmpresa below, which is given the Windows-style folder
    // kDirectorioEmpresa rather than datos_ itself.
    GuardaDatoRegestry("RutaEmpresas", datos_.string());
    Crea(kBase, "comercial", kDatos);
    // The order is: name the system, start the session, open the company; a failing ASSERT here
    // ends SetUp, and the test body does not run.
    ASSERT_EQ(Sdk().fSetNombrePAQ("CONTPAQ I COMERCIAL"), 0);
    ASSERT_EQ(Sdk().fInicioSesionSDK("SUPERVISOR", ""), 0);
    ASSERT_EQ(Sdk().fAbreEmpresa(kDirectorioEmpresa.c_str()), 0);
  }
  void TearDown() override {
    // Only the company is closed; the loaded library stays for the next test, whose SetUp opens
    // its own company.
    Sdk().fCierraEmpresa();
    unsetenv("QUORVEX_HOME");
  }

  std::vector<Registro> Consulta(const std::string& sql) { return ConBaseEmpresa::Consulta(kBase, sql); }
  std::size_t Cuenta(const std::string& sql) { return Consulta(sql).size(); }
  // Expects exactly one row; on none it returns an empty map, so a later .at() throws
  // std::out_of_range and the test fails on that exception.
  Registro Fila(const std::string& sql) {
    auto filas = Consulta(sql);
    EXPECT_EQ(filas.size(), 1u) << sql;
    return filas.empty() ? Registro{} : filas[0];
  }
  Registro DocumentoId(std::int32_t id) {
    return Fila("select * from admDocumentos where CIDDOCUMENTO = " + std::to_string(id));
  }

  // An invoice of the library: the header, then each movement as the bridge
  // adds it (record without amounts, then its fields).
  std::int32_t Factura(
      double folio,
      const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& movimientos) {
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros work only in functions
    // returning void; a failed step is reported and the id, possibly 0, is still returned.
    sdk::TDocumento d = Documento("FAC", folio, "CL001");
    int id = 0;
    EXPECT_EQ(Sdk().fAltaDocumento(&id, &d), 0);
    // The header is saved with its observations before any movement, matching the "Obs" that
    // EncabezadoSql sends.
    EXPECT_EQ(Sdk().fSetDatoDocumento("COBSERVACIONES", "Obs"), 0);
    EXPECT_EQ(Sdk().fGuardaDocumento(), 0);
    for (const auto& [producto, campos] : movimientos) {
      // Each movement runs the same cycle: find the document again, add, set fields, save, unlock.
      EXPECT_EQ(Sdk().fBuscarIdDocumento(id), 0);
      sdk::TRegMovimiento m = Movimiento(producto);
      int idMovimiento = 0;
      EXPECT_EQ(Sdk().fAltaMovimiento(id, &idMovimiento, &m), 0);
      // Only units, price and discount are given here; the net, tax and totals checked later by
      // the tests come from the library.
      for (const auto& [campo, valor] : campos) EXPECT_EQ(Sdk().fSetDatoMovimiento(campo.c_str(), valor.c_str()), 0);
      EXPECT_EQ(Sdk().fGuardaMovimiento(), 0);
      EXPECT_EQ(Sdk().fDesbloqueaDocumento(), 0);
    }
    // The id is the one fAltaDocumento assigned to the header.
    return id;
  }
};

// The SQL route's texts for the same invoice: a header and movements whose
// amounts the caller worked out.
std::string EncabezadoSql(double folio) {
  // Sixty header fields default to "0", the listed ones to empty, and the map below overrides the
  // rest with values mirroring Documento and Factura: concept 20 (FAC), series A, 2024-03-15,
  // Cliente Uno with its RFC, REF1 and Obs.
  std::vector<std::string> f(60, "0");
  for (int i : {36, 37, 38, 44, 45, 46, 47, 51, 52, 55, 56, 59}) f[static_cast<std::size_t>(i)] = "";
  // int(folio) drops the fraction, so folio 102 is sent as "102" rather than the "102.000000" that
  // std::to_string gives for a double.
  const std::map<int, std::string> valores{{0, "20"},
                                           {1, "A"},
                                           {2, std::to_string(int(folio))},
                                           {3, "2024-03-15"},
                                           {4, "1"},
                                           {6, "Cliente Uno"},
                                           {7, "CUN010101AA1"},
                                           {8, "1"},
                                           {9, "2024-03-15"},
                                           {10, "2024-03-15"},
                                           {11, "2024-03-15"},
                                           {12, "REF1"},
                                           {13, "Obs"},
                                           {39, "2024-03-15"},
                                           {57, "1"},
                                           {58, "1"}};
  for (const auto& [campo, valor] : valores) f[static_cast<std::size_t>(campo)] = valor;
  return pruebas::UneCampos(f);
}

// Same scheme for a movement's 52 fields: field 0 holds the document, 1 its position, 3 the
// warehouse A01, and the caller's importes, which also carry the product in field 2, are written
// over these defaults.
std::string MovimientoSql(std::int32_t documento, int numero, const std::map<int, std::string>& importes) {
  std::vector<std::string> f(52, "0");
  for (int i : {32, 33, 41, 42, 43, 50}) f[static_cast<std::size_t>(i)] = "";
  f[0] = std::to_string(documento);
  f[1] = std::to_string(numero);
  f[3] = "A01";
  f[34] = f[35] = "1";
  f[36] = "2024-03-15";
  f[44] = "1899-12-30";
  // Applied last, so the caller's value wins over any default set above.
  for (const auto& [campo, valor] : importes) f[static_cast<std::size_t>(campo)] = valor;
  return pruebas::UneCampos(f);
}

// Takes the row by value, so the caller's row is untouched; erasing a column the row lacks does
// nothing.
Registro Sin(Registro fila, std::initializer_list<const char*> columnas) {
  for (const char* c : columnas) fila.erase(c);
  return fila;
}

// One movement: the fields the bridge sets through the library, and the
// movement text fields (by number) a caller of the SQL route sends for it.
struct MovimientoCaso {
  std::string producto;
  // Applied in order to the movement through fSetDatoMovimiento.
  std::vector<std::pair<std::string, std::string>> camposSdk;
  // Overrides keyed by movement field number for MovimientoSql; the test adds the product in field
  // 2.
  std::map<int, std::string> importesSql;
};

struct CasoFactura {
  const char* nombre;
  // Written into admParametros.CPRECIOSCONIVA before both invoices of the case.
  bool preciosConIva;
  std::vector<MovimientoCaso> movimientos;
  // Expected CTOTAL and CPENDIENTE of the header, in the text the database gives for them.
  const char* total;
  const char* descuentos;
};

// Movement text fields: 4 units, 5 captured, 6 price, 7 captured price,
// 9 net, 10/11 tax 1 and %, 20/21 discount 1 and %, 30 total.
const std::vector<CasoFactura> kFacturas{
    {"sin IVA en el precio: 3 x 100 al 16 %; 2 x 50 con 10 % de descuento, IVA sobre el resto",
     false,
     {{"P001",
       {{"CUNIDADESCAPTURADAS", "3"}, {"CPRECIO", "100"}},
       {{4, "3"}, {5, "3"}, {6, "100"}, {7, "100"}, {9, "300"}, {10, "48"}, {11, "16"}, {30, "348"}}},
      {"P002",
       {{"CUNIDADESCAPTURADAS", "2"}, {"CPRECIO", "50"}, {"CPORCENTAJEDESCUENTO1", "10"}},
       {{4, "2"},
        {5, "2"},
        {6, "50"},
        {7, "50"},
        {9, "100"},
        {10, "14.4"},
        {11, "16"},
        {20, "10"},
        {21, "10"},
        {30, "104.4"}}}},
     "452.4",
     "10.0"},
    {"con IVA en el precio: 2 x 116 son 200 más 32 de IVA",
     true,
     {{"P001",
       {{"CUNIDADESCAPTURADAS", "2"}, {"CPRECIO", "116"}},
       {{4, "2"}, {5, "2"}, {6, "116"}, {7, "116"}, {9, "200"}, {10, "32"}, {11, "16"}, {30, "232"}}}},
     "232.0",
     "0.0"},
};

// Each case writes one invoice through the library and one through the SQL route, then compares
// header, movements and digital-folio row column by column, leaving out only ids, folio and GUID.
TEST_F(LibreriaSdk, UnaFacturaDeLaLibreriaEsLaMismaQueLaDeLaRutaSql) {
  // Folios rise by one per invoice: the first case uses 101 for the library and 102 for SQL, the
  // second 103 and 104, so no folio repeats.
  double folio = 100;
  for (const CasoFactura& caso : kFacturas) {
    SCOPED_TRACE(caso.nombre);
    // Set before either invoice of the case, so both routes see the same price mode.
    Ejecuta(kBase, std::string("update admParametros set CPRECIOSCONIVA = ") + (caso.preciosConIva ? "1" : "0"));
    // Cleared for the library's invoice and set to "T" only for the SQL one, so every case starts
    // from the cleared value.
    GuardaDatoRegestry("ErrorSDK", "");
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> movimientosSdk;
    for (const auto& m : caso.movimientos) movimientosSdk.emplace_back(m.producto, m.camposSdk);
    const std::int32_t sdk = Factura(++folio, movimientosSdk);
    ASSERT_NE(sdk, 0);

    GuardaDatoRegestry("ErrorSDK", "T");  // the server writes kind 4 with SQL
    // The header goes to the server as the single joined text built by EncabezadoSql.
    const std::int32_t sql = m_.AgregaEncabezado(TokenDe(2, kBase), 0, EncabezadoSql(++folio));
    ASSERT_NE(sql, 0);
    int numero = 0;
    for (const auto& m : caso.movimientos) {
      std::map<int, std::string> campos = m.importesSql;
      campos[2] = m.producto;
      // Movement numbers start at 1 and follow case order, which is how the library's rows are
      // ordered by CNUMEROMOVIMIENTO below.
      ASSERT_NE(m_.AgregaDetalle(TokenDe(2, kBase), 0, 0, 0, 0, 0, MovimientoSql(sql, ++numero, campos)), 0);
    }

    const Registro cabecera = DocumentoId(sdk);
    // First case: 3 x 100 = 300 plus 48 tax is 348, and 2 x 50 = 100 less 10 % is 90 plus 14.4
    // tax, 104.4, so 452.4 in all with 10.0 of discount; second case: 116 with tax included is 100
    // net, so 2 units are 200 plus 32, 232.0.
    EXPECT_EQ(cabecera.at("CTOTAL"), caso.total);
    EXPECT_EQ(cabecera.at("CPENDIENTE"), caso.total);
    EXPECT_EQ(cabecera.at("CDESCUENTOMOV"), caso.descuentos);
    // Beyond the three fixed checks, every other header column must be equal.
    EXPECT_EQ(Sin(cabecera, {"CIDDOCUMENTO", "CFOLIO", "CGUIDDOCUMENTO"}),
              Sin(DocumentoId(sql), {"CIDDOCUMENTO", "CFOLIO", "CGUIDDOCUMENTO"}));

    const std::string movimientos = "select * from admMovimientos where CIDDOCUMENTO = ";
    // Both sets are ordered by CNUMEROMOVIMIENTO, so row i of one is compared with row i of the
    // other.
    const auto deSdk = Consulta(movimientos + std::to_string(sdk) + " order by CNUMEROMOVIMIENTO");
    const auto deSql = Consulta(movimientos + std::to_string(sql) + " order by CNUMEROMOVIMIENTO");
    ASSERT_EQ(deSdk.size(), caso.movimientos.size());
    ASSERT_EQ(deSql.size(), caso.movimientos.size());
    // P001 at the unit cost of 10.
    EXPECT_EQ(deSdk[0].at("CCOSTOESPECIFICO"), std::to_string(std::stoi(deSdk[0].at("CUNIDADES")) * 10) + ".0");
    // Only the ids tie a movement to its document; every other column, cost included, must be
    // equal.
    for (std::size_t i = 0; i < deSdk.size(); ++i)
      EXPECT_EQ(Sin(deSdk[i], {"CIDMOVIMIENTO", "CIDDOCUMENTO"}), Sin(deSql[i], {"CIDMOVIMIENTO", "CIDDOCUMENTO"}));

    // Each invoice must have exactly one digital-folio row; it is compared without its own id, its
    // document id and its folio.
    const std::string folios = "select * from admFoliosDigitales where CIDDOCTO = ";
    EXPECT_EQ(Sin(Fila(folios + std::to_string(sdk)), {"CIDFOLDIG", "CIDDOCTO", "CFOLIO"}),
              Sin(Fila(folios + std::to_string(sql)), {"CIDFOLDIG", "CIDDOCTO", "CFOLIO"}));
  }
}

// 3 x 100 re-priced to 200 gives a net of 600, 16 % tax of 96 and a total of 696; the movement
// keeps its id, so the edit rewrites the row instead of adding one.
TEST_F(LibreriaSdk, ElMovimientoEditadoSeEscribeDeNuevoConSusImportes) {
  const std::int32_t id = Factura(101, {{"P001", {{"CUNIDADESCAPTURADAS", "3"}, {"CPRECIO", "100"}}}});
  const Registro antes = Fila("select * from admMovimientos where CIDDOCUMENTO = " + std::to_string(id));
  const int movimiento = std::stoi(antes.at("CIDMOVIMIENTO"));
  // As the bridge re-prices a movement.
  ASSERT_EQ(Sdk().fBuscarIdDocumento(id), 0);
  ASSERT_EQ(Sdk().fBuscarIdMovimiento(movimiento), 0);
  ASSERT_EQ(Sdk().fEditarMovimiento(), 0);
  // CPRECIOCAPTURADO is set while CPRECIO is checked, so the captured price must be carried into
  // the price.
  ASSERT_EQ(Sdk().fSetDatoMovimiento("CPRECIOCAPTURADO", "200"), 0);
  ASSERT_EQ(Sdk().fGuardaMovimiento(), 0);
  ASSERT_EQ(Sdk().fDesbloqueaDocumento(), 0);
  const Registro despues = Fila("select * from admMovimientos where CIDDOCUMENTO = " + std::to_string(id));
  EXPECT_EQ(despues.at("CIDMOVIMIENTO"), antes.at("CIDMOVIMIENTO"));
  EXPECT_EQ(despues.at("CPRECIO"), "200.0");
  EXPECT_EQ(despues.at("CNETO"), "600.0");
  EXPECT_EQ(despues.at("CIMPUESTO1"), "96.0");
  EXPECT_EQ(DocumentoId(id).at("CTOTAL"), "696.0");
}

// The customer code goes in as Windows-1252 bytes and must find customer 2; the free fields set
// afterwards are read back from the saved row.
TEST_F(LibreriaSdk, LosCamposLibresSeGuardanYLosTextosLleganEnWindows1252) {
  sdk::TDocumento d = Documento("FAC", 7, "\xd1U01");  // "ÑU01"
  int id = 0;
  ASSERT_EQ(Sdk().fAltaDocumento(&id, &d), 0);
  const std::string folio = "select * from admFoliosDigitales where CIDDOCTO = " + std::to_string(id);
  // Creating the header already writes the digital-folio row, holding the customer's G01 before
  // any field is set.
  EXPECT_EQ(Fila(folio).at("CCODCONCBA"), "G01");  // the customer's CFDI use
  const std::vector<std::pair<std::string, std::string>> campos{
      {"CTEXTOEXTRA1", "Facturaci\xf3n de caf\xe9"},  // "Facturación de café"
      {"cdestinatario", "Jos\xe9 P\xe9rez"},
      {"CFECHAVENCIMIENTO", "04/14/2024"},
      {"CNUMEROCAJAS", "3"},
      {"CMETODOPAG", "PUE"},
      {"ccodconcba", "G03"},  // the CFDI use, kept in the digital-folio row
  };
  // Field names match regardless of case: cdestinatario and ccodconcba land in their upper-case
  // columns.
  for (const auto& [campo, valor] : campos) EXPECT_EQ(Sdk().fSetDatoDocumento(campo.c_str(), valor.c_str()), 0);
  ASSERT_EQ(Sdk().fGuardaDocumento(), 0);
  const Registro fila = DocumentoId(id);
  EXPECT_EQ(fila.at("CRAZONSOCIAL"), "Compañía Ñandú");
  EXPECT_EQ(fila.at("CIDCLIENTEPROVEEDOR"), "2");
  EXPECT_EQ(fila.at("CTEXTOEXTRA1"), "Facturación de café");
  EXPECT_EQ(fila.at("CDESTINATARIO"), "José Pérez");
  // The month/day/year text 04/14/2024 is stored as a full date-time.
  EXPECT_EQ(fila.at("CFECHAVENCIMIENTO"), "2024-04-14 00:00:00.000");
  // CNUMEROCAJAS is numeric, so "3" reads back as "3.0".
  EXPECT_EQ(fila.at("CNUMEROCAJAS"), "3.0");
  EXPECT_EQ(fila.at("CMETODOPAG"), "PUE");
  EXPECT_EQ(fila.at("CFECHA"), "2024-03-15 00:00:00.000");
  // G03 replaces the G01 that came from the customer.
  EXPECT_EQ(Fila(folio).at("CCODCONCBA"), "G03");

  // fError answers Windows-1252, cut to the buffer and zero-terminated.
  EXPECT_EQ(TextoError(9), "El almac\xe9n no existe");
  // A buffer of 5 holds four characters and the terminating zero.
  EXPECT_EQ(TextoError(9, 5), "El a");
}

// Names a failing call for the messages and wraps it, so it runs only inside the loop, after that
// case's document count is taken.
struct CasoError {
  const char* nombre;
  std::function<int()> llamada;
};

// Each case must answer a nonzero code whose text is not empty and differs from an unknown code's
// text, and must leave the number of documents unchanged.
TEST_F(LibreriaSdk, LoQueNoExisteSeRechazaConUnCodigoConTextoYNoEscribeNada) {
  const std::int32_t factura = Factura(101, {{"P001", {{"CUNIDADESCAPTURADAS", "1"}, {"CPRECIO", "10"}}}});
  // Takes the header by value, so the pointer handed to fAltaDocumento points at this call's own
  // copy.
  auto alta = [](sdk::TDocumento d) {
    int id = 0;
    return Sdk().fAltaDocumento(&id, &d);
  };
  auto conFecha = [](const char* fecha) {
    sdk::TDocumento d = Documento("FAC", 9, "CL001");
    Copia(d.AFECHA, fecha);
    return d;
  };
  // Captures the invoice id by value; every movement case targets that existing invoice.
  auto movimiento = [factura](const char* producto, const char* almacen) {
    sdk::TRegMovimiento m = Movimiento(producto, almacen);
    int id = 0;
    return Sdk().fAltaMovimiento(factura, &id, &m);
  };
  // The lambdas capture alta, conFecha and movimiento by reference, and those live until the test
  // ends; "folio repetido" reuses the invoice's folio 101, and "fecha" gives a day February does
  // not have.
  const std::vector<CasoError> casos{
      {"concepto", [&] { return alta(Documento("NOEXISTE", 9, "CL001")); }},
      {"cliente", [&] { return alta(Documento("FAC", 9, "CL999")); }},
      {"agente", [&] { return alta(Documento("FAC", 9, "CL001", "AG99")); }},
      {"fecha", [&] { return alta(conFecha("02/30/2024")); }},
      {"folio repetido", [&] { return alta(Documento("FAC", 101, "CL001")); }},
      {"folio negativo", [&] { return alta(Documento("FAC", -1, "CL001")); }},
      {"producto", [&] { return movimiento("P999", "A01"); }},
      {"almacen", [&] { return movimiento("P001", "A99"); }},
      {"documento", [] { return Sdk().fBuscarDocumento("FAC", "A", "999"); }},
      {"id de documento", [] { return Sdk().fBuscarIdDocumento(999); }},
      {"movimiento", [] { return Sdk().fBuscarIdMovimiento(999); }},
      {"campo de documento",
       [factura] {
         // The result of this find is ignored; only the code of fSetDatoDocumento is checked.
         Sdk().fBuscarIdDocumento(factura);
         return Sdk().fSetDatoDocumento("CNOEXISTE", "1");
       }},
      {"valor de documento",
       [factura] {
         Sdk().fBuscarIdDocumento(factura);
         // A text that is not a number, for the numeric CNUMEROCAJAS.
         return Sdk().fSetDatoDocumento("CNUMEROCAJAS", "tres");
       }},
      {"campo de movimiento",
       [factura] {
         sdk::TRegMovimiento m = Movimiento("P001");
         int id = 0;
         // This addition succeeds, which is why the final count finds two movements on the
         // invoice.
         Sdk().fAltaMovimiento(factura, &id, &m);
         return Sdk().fSetDatoMovimiento("CNOEXISTE", "1");
       }},
      {"caracteristicas", [] { return Sdk().fAltaMovimientoCaracteristicas(1, 1, nullptr); }},
      {"sistema", [] { return Sdk().fSetNombrePAQ("CONTPAQ I CONTABILIDAD"); }},
  };
  // Taken once, as the text for a code the library does not know; each case's text must differ
  // from it.
  const std::string desconocido = TextoError(-12345);
  for (const auto& caso : casos) {
    // Counted before each call, so a case is judged only on documents it wrote itself.
    const std::size_t documentos = Cuenta("select * from admDocumentos");
    const int codigo = caso.llamada();
    EXPECT_NE(codigo, 0) << caso.nombre;
    EXPECT_FALSE(TextoError(codigo).empty()) << caso.nombre;
    EXPECT_NE(TextoError(codigo), desconocido) << caso.nombre;
    EXPECT_EQ(Cuenta("select * from admDocumentos"), documentos) << caso.nombre;
  }
  // Of the movements asked for, only the invoice's and the one whose field
  // was refused (added before the field) exist.
  EXPECT_EQ(Cuenta("select * from admMovimientos where CIDDOCUMENTO = " + std::to_string(factura)), 2u);
}

// After two failed openings no company is open, so even a valid header is refused; opening the
// company by its data path, not the Windows-style folder of SetUp, then lets the same header
// through.
TEST_F(LibreriaSdk, UnaEmpresaQueNoSeAbreONoEsDeComercialSeRechaza) {
  // A company of another system kind, created with no data.
  Crea("admin", "adminpaq", "");
  EXPECT_NE(Sdk().fAbreEmpresa("C:\\Compac\\Empresas\\admin"), 0);
  EXPECT_NE(Sdk().fAbreEmpresa("C:\\Compac\\Empresas\\noexiste"), 0);
  int id = 0;
  sdk::TDocumento d = Documento("FAC", 1, "CL001");
  EXPECT_NE(Sdk().fAltaDocumento(&id, &d), 0);  // no company is open
  EXPECT_EQ(Sdk().fAbreEmpresa((datos_.string() + "/" + kBase).c_str()), 0);
  EXPECT_EQ(Sdk().fAltaDocumento(&id, &d), 0);
}

// A cancelled invoice keeps its row; deleting it removes header, movements and digital folio, and
// a second invoice shows the deletion touches no other document.
TEST_F(LibreriaSdk, CancelarMarcaElDocumentoYBorrarNoDejaNada) {
  const std::int32_t id = Factura(101, {{"P001", {{"CUNIDADESCAPTURADAS", "3"}, {"CPRECIO", "100"}}},
                                        {"P002", {{"CUNIDADESCAPTURADAS", "1"}, {"CPRECIO", "5"}}}});
  // The series padded with spaces still finds series A as saved by Factura.
  ASSERT_EQ(Sdk().fBuscarDocumento("FAC", "A           ", "101"), 0);  // series as the bridge pads it
  EXPECT_EQ(Sdk().fCancelaDoctoInfo("contraseña"), 0);
  ASSERT_EQ(Sdk().fCancelaDocumento(), 0);
  const Registro cancelado = DocumentoId(id);
  EXPECT_EQ(cancelado.at("CCANCELADO"), "1");
  // Cancelling also clears CAFECTADO.
  EXPECT_EQ(cancelado.at("CAFECTADO"), "0");
  EXPECT_NE(Sdk().fCancelaDocumento(), 0);  // already cancelled

  const std::int32_t otra = Factura(102, {{"P001", {{"CUNIDADESCAPTURADAS", "1"}, {"CPRECIO", "10"}}}});
  // The cancelled invoice can still be found and deleted.
  ASSERT_EQ(Sdk().fBuscarDocumento("FAC", "A", "101"), 0);
  ASSERT_EQ(Sdk().fBorraDocumento(), 0);
  const std::string doc = std::to_string(id);
  EXPECT_EQ(Cuenta("select * from admDocumentos where CIDDOCUMENTO = " + doc), 0u);
  EXPECT_EQ(Cuenta("select * from admMovimientos where CIDDOCUMENTO = " + doc), 0u);
  EXPECT_EQ(Cuenta("select * from admFoliosDigitales where CIDDOCTO = " + doc), 0u);
  // The other invoice is untouched.
  EXPECT_EQ(Cuenta("select * from admMovimientos where CIDDOCUMENTO = " + std::to_string(otra)), 1u);
  // 1 x 10 plus 16 % tax gives 11.6.
  EXPECT_EQ(DocumentoId(otra).at("CTOTAL"), "11.6");
}

// The invoice is 3 x 100 + 48 = 348; applying 200 leaves 148 on it and 0 on the payment; a later 1
// x 10 movement adds 11.6, for a total of 359.6 and 159.6 pending; removing the association
// restores 359.6 and 200.
TEST_F(LibreriaSdk, UnPagoSaldaLaFacturaYQuitarLaAsociacionDevuelveLosPendientes) {
  const std::int32_t factura = Factura(101, {{"P001", {{"CUNIDADESCAPTURADAS", "3"}, {"CPRECIO", "100"}}}});
  // As the bridge creates a payment: the record, then its amounts as fields.
  sdk::TDocumento pago = Documento("PAGO", 1, "CL001", "");
  Copia(pago.ASERIE, "");
  pago.AIMPORTE = 200;
  ASSERT_EQ(Sdk().fAltaDocumentoCargoAbono(&pago), 0);
  // The amounts are set as fields after fAltaDocumentoCargoAbono and before saving; the saved
  // CPENDIENTE equals the total of 200.
  ASSERT_EQ(Sdk().fSetDatoDocumento("CTOTAL", "200"), 0);
  ASSERT_EQ(Sdk().fSetDatoDocumento("CNETO", "200"), 0);
  ASSERT_EQ(Sdk().fGuardaDocumento(), 0);
  // Found by concept 21; this is the only payment in the company.
  const Registro filaPago = Fila("select * from admDocumentos where CIDCONCEPTODOCUMENTO = 21");
  const std::int32_t idPago = std::stoi(filaPago.at("CIDDOCUMENTO"));
  EXPECT_EQ(filaPago.at("CPENDIENTE"), "200.0");

  sdk::tLlaveDocto aPagar = Llave("FAC", "A", 101);
  sdk::tLlaveDocto conPago = Llave("PAGO", "", 1);
  // The pending amounts checked after the accepted call show that neither refused call applied any
  // amount.
  EXPECT_NE(Sdk().fSaldarDocumento(&aPagar, &conPago, 250, 1, "03/20/2024"), 0);  // above the payment's 200
  EXPECT_NE(Sdk().fSaldarDocumento(&aPagar, &conPago, 0, 1, "03/20/2024"), 0);
  ASSERT_EQ(Sdk().fSaldarDocumento(&aPagar, &conPago, 200, 1, "03/20/2024"), 0);
  EXPECT_EQ(DocumentoId(factura).at("CPENDIENTE"), "148.0");
  EXPECT_EQ(DocumentoId(idPago).at("CPENDIENTE"), "0.0");
  const Registro asociacion = Fila("select * from admAsocCargosAbonos");
  EXPECT_EQ(asociacion.at("CIDDOCUMENTOCARGO"), std::to_string(factura));
  EXPECT_EQ(asociacion.at("CIDDOCUMENTOABONO"), std::to_string(idPago));
  EXPECT_EQ(asociacion.at("CIMPORTEABONO"), "200.0");
  EXPECT_EQ(asociacion.at("CFECHAABONOCARGO"), "2024-03-20 00:00:00.000");

  // A settled invoice can be neither cancelled nor deleted, and a new
  // movement keeps what was paid off its pending amount.
  ASSERT_EQ(Sdk().fBuscarIdDocumento(factura), 0);
  EXPECT_NE(Sdk().fCancelaDocumento(), 0);
  EXPECT_NE(Sdk().fBorraDocumento(), 0);
  sdk::TRegMovimiento m = Movimiento("P002");
  int idMovimiento = 0;
  ASSERT_EQ(Sdk().fAltaMovimiento(factura, &idMovimiento, &m), 0);
  ASSERT_EQ(Sdk().fSetDatoMovimiento("CUNIDADESCAPTURADAS", "1"), 0);
  ASSERT_EQ(Sdk().fSetDatoMovimiento("CPRECIO", "10"), 0);
  ASSERT_EQ(Sdk().fGuardaMovimiento(), 0);
  // Adds 1 x 10 + 1.6 = 11.6 to 348.
  EXPECT_EQ(DocumentoId(factura).at("CTOTAL"), "359.6");
  EXPECT_EQ(DocumentoId(factura).at("CPENDIENTE"), "159.6");

  // Removing the association gives the 200 back to both documents and deletes its row; a second
  // removal finds nothing and fails.
  ASSERT_EQ(Sdk().fBorrarAsociacion(&aPagar, &conPago), 0);
  EXPECT_EQ(DocumentoId(factura).at("CPENDIENTE"), "359.6");
  EXPECT_EQ(DocumentoId(idPago).at("CPENDIENTE"), "200.0");
  EXPECT_EQ(Cuenta("select * from admAsocCargosAbonos"), 0u);
  EXPECT_NE(Sdk().fBorrarAsociacion(&aPagar, &conPago), 0);
}

TEST_F(LibreriaSdk, LotesYSeriesDeUnMovimientoYSuBorrado) {
  // An invoice moves stock out: its lot must be on hand and its serial
  // number in stock.
  const std::int32_t factura = Factura(101, {{"P001", {{"CUNIDADESCAPTURADAS", "1"}, {"CPRECIO", "10"}}}});
  // The invoice's only movement, to which the lot and the serial are attached.
  const int movimiento = std::stoi(
      Fila("select * from admMovimientos where CIDDOCUMENTO = " + std::to_string(factura)).at("CIDMOVIMIENTO"));
  sdk::TSeriesCapas lote{};
  lote.AUNIDADES = 1;
  Copia(lote.ANUMEROLOTE, "L-1");
  // No lot L-1 exists yet, so this is refused.
  EXPECT_NE(Sdk().fAltaMovimientoSeriesCapas(movimiento, &lote), 0);
  // Lot L-1 entered with 5 units by a purchase movement; serial S-1 in stock.
  Ejecuta(kBase,
          "insert into admMovimientos (CIDMOVIMIENTO, CIDDOCUMENTO, CIDPRODUCTO, CIDALMACEN, CUNIDADES, "
          "CAFECTAEXISTENCIA) values (900, 900, 1, 1, 5, 1);"
          "insert into admCapasProducto (CIDCAPA, CIDALMACEN, CIDPRODUCTO, CTIPOCAPA, CNUMEROLOTE, CEXISTENCIA) "
          "values (1, 1, 1, 1, 'L-1', 5);"
          "insert into admMovimientosCapas (CIDMOVIMIENTO, CIDCAPA, CUNIDADES, CTIPOCAPA) values (900, 1, 5, 1);"
          "insert into admNumerosSerie (CIDSERIE, CIDPRODUCTO, CNUMEROSERIE, CESTADO, CIDALMACEN) "
          "values (1, 1, 'S-1', 1, 1);");
  // With 5 units in the lot, taking 1 leaves 4 and links the movement to layer 1.
  ASSERT_EQ(Sdk().fAltaMovimientoSeriesCapas(movimiento, &lote), 0);
  const std::string capa = "select * from admCapasProducto where CIDCAPA = 1";
  EXPECT_EQ(Fila(capa).at("CEXISTENCIA"), "4.0");
  EXPECT_EQ(Cuenta("select * from admMovimientosCapas where CIDMOVIMIENTO = " + std::to_string(movimiento)), 1u);
  sdk::TSeriesCapas serie{};
  serie.AUNIDADES = 1;
  Copia(serie.ASERIES, "S-1");
  // The serial goes in its own TSeriesCapas, with ASERIES set instead of a lot.
  ASSERT_EQ(Sdk().fAltaMovimientoSeriesCapas(movimiento, &serie), 0);
  const std::string numero = "select * from admNumerosSerie where CIDSERIE = 1";
  EXPECT_EQ(Fila(numero).at("CESTADO"), "7");
  EXPECT_EQ(Fila("select * from admMovimientosSerie").at("CIDSERIE"), "1");
  EXPECT_NE(Sdk().fAltaMovimientoSeriesCapas(movimiento, &serie), 0);  // sold already

  // Deleting the invoice gives the unit back to the lot and the number back to stock.
  ASSERT_EQ(Sdk().fBuscarIdDocumento(factura), 0);
  // Deleting undoes both: the lot is back to 5, the serial to state 1, and only the purchase's
  // layer link remains.
  ASSERT_EQ(Sdk().fBorraDocumento(), 0);
  EXPECT_EQ(Fila(capa).at("CEXISTENCIA"), "5.0");
  EXPECT_EQ(Fila(numero).at("CESTADO"), "1");
  EXPECT_EQ(Cuenta("select * from admMovimientosCapas"), 1u);  // the purchase's
  EXPECT_EQ(Cuenta("select * from admMovimientosSerie"), 0u);
}

// Invoice 101 has no movements; the next folio for FAC series A is the highest, 101, plus one.
TEST_F(LibreriaSdk, ElSiguienteFolioYElProductoDelKeepAlive) {
  Factura(101, {});
  double folio = 0;
  // Passed as a writable buffer of 12 holding "A".
  char serie[12] = "A";
  ASSERT_EQ(Sdk().fSiguienteFolio("FAC", serie, &folio), 0);
  EXPECT_EQ(folio, 102);
  // Product id 1 exists in kDatos; 99 does not.
  EXPECT_EQ(Sdk().fBuscaIdProducto(1), 0);
  EXPECT_NE(Sdk().fBuscaIdProducto(99), 0);
}

// The library's writers and the server's, each with its own copy of the
// company lock, never take the same key: the write transaction serialises
// them across copies.
TEST_F(LibreriaSdk, LaLibreriaYElServidorEscribenALaVezSinChocar) {
  // Set for the whole test, before either thread starts.
  GuardaDatoRegestry("ErrorSDK", "T");
  constexpr int kPorEscritor = 15;
  // Each vector is filled by one thread only and read after both joins, so the threads share no
  // container while running.
  std::vector<int> codigos;
  std::vector<std::int32_t> ids;
  std::thread libreria([&] {
    for (int i = 0; i < kPorEscritor; ++i) {
      // Folios 1000 to 1014 here and 2000 to 2014 on the server never meet, so no header is
      // refused for a repeated folio.
      sdk::TDocumento d = Documento("FAC", 1000 + i, "CL001");
      int id = 0;
      codigos.push_back(Sdk().fAltaDocumento(&id, &d));
    }
  });
  std::thread servidor([&] {
    // The server thread uses its own TServerMethodsSync instance.
    TServerMethodsSync m;
    for (int i = 0; i < kPorEscritor; ++i)
      ids.push_back(m.AgregaEncabezado(TokenDe(2, kBase), 0, EncabezadoSql(2000 + i)));
  });
  libreria.join();
  servidor.join();
  EXPECT_EQ(codigos, std::vector<int>(kPorEscritor, 0));
  for (std::int32_t id : ids) EXPECT_NE(id, 0);
  // Thirty headers, fifteen from each writer, and a digital-folio row for each.
  EXPECT_EQ(Cuenta("select * from admDocumentos"), 2u * kPorEscritor);
  EXPECT_EQ(Cuenta("select * from admFoliosDigitales"), 2u * kPorEscritor);
}

// A plain TEST with no company or session: it needs only the loaded library.
TEST(LibreriaSdkExporta, SoloSusEntradas) {
  const Entradas& sdk = Sdk();
// Every entry point named by QUORVEX_ENTRADAS_SDK must have resolved to a non-null address.
#define QUORVEX_EXPORTADA(nombre) EXPECT_NE(reinterpret_cast<void*>(sdk.nombre), nullptr) << #nombre;
  QUORVEX_ENTRADAS_SDK(QUORVEX_EXPORTADA)
#undef QUORVEX_EXPORTADA
  // What it links stays inside: its own copy of the installation directory.
  EXPECT_EQ(dlsym(sdk.modulo, "_ZN7quorvex18DirectorioProgramaEv"), nullptr);
  EXPECT_EQ(dlsym(sdk.modulo, "_ZN7quorvex3sdk6SesionEv"), nullptr);
}

}  // namespace
}  // namespace quorvex
