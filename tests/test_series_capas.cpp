// Lots, serial numbers and characteristics attached to movements: the link
// rows, serial states, the consignment partner's layer copy, the hidden
// characteristic movements, the parent's quantities and the header's totals,
// and that a failure in the middle leaves nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/Registro.h"
#include "sdk/MetodosSDKContpaq.h"
#include "tests/BaseEmpresaPrueba.h"
#include "tests/GrabadoraSdk.h"

namespace quorvex {
namespace {

using pruebas::TokenDe;
using Registro = std::map<std::string, std::string>;

// Name of the company database that Crea builds and that Consulta and every token use.
constexpr const char* kBase = "empresa";

// Document 1: a quotation (kind 1) with movement 1; document 2: a remission
// (kind 3, concept 3, consignment warehouse 9) with movement 2 and its hidden
// partner 3 in warehouse 9; document 3: an invoice (kind 4) with movement 4.
// Product 1 has two layers in warehouse 1, three serial numbers and two
// variants (values 11/21 and 12/21).
constexpr const char* kDatos = R"sql(
  insert into admParametros (CIDEMPRESA) values (1);
  insert into admDocumentosModelo (CIDDOCUMENTODE, CAFECTAEXISTENCIA) values (1, 0), (3, 1), (4, 2);
  insert into admConceptos (CIDCONCEPTODOCUMENTO, CCODIGOCONCEPTO, CIDDOCUMENTODE, CIDALMACENCONSIGNACION) values
    (10, 'COT', 1, 0), (3, 'REM', 3, 9), (12, 'FAC', 4, 0);
  insert into admDocumentos (CIDDOCUMENTO, CIDCONCEPTODOCUMENTO, CIDDOCUMENTODE, CTOTALUNIDADES) values
    (1, 10, 1, 99), (2, 3, 3, 99), (3, 12, 4, 99);
  insert into admProductos (CIDPRODUCTO, CCODIGOPRODUCTO, CIDUNIDADBASE) values (1, 'P001', 5);
  insert into admProductosDetalles (CIDPRODUCTO, CIDPRODUCTOPADRE, CIDVALORCARACTERISTICA1, CIDVALORCARACTERISTICA2)
    values (100, 1, 11, 21), (101, 1, 12, 21);
  insert into admAlmacenes (CIDALMACEN, CCODIGOALMACEN) values (1, 'A01'), (9, 'CONS');
  insert into admMovimientos (CIDMOVIMIENTO, CIDDOCUMENTO, CIDDOCUMENTODE, CIDPRODUCTO, CIDALMACEN, CIDUNIDAD,
                              CAFECTAEXISTENCIA, CMOVTOOCULTO, CIDMOVTOOWNER, CFECHA, CFECHAEXTRA) values
    (1, 1, 1, 1, 1, 5, 0, 0, 0, '2024-03-15 00:00:00.000', '2024-05-01 10:30:00.000'),
    (2, 2, 3, 1, 1, 5, 1, 0, 0, '2024-03-15 00:00:00.000', NULL),
    (3, 0, 3, 1, 9, 5, 1, 1, 2, '2024-03-15 00:00:00.000', NULL),
    (4, 3, 4, 1, 1, 5, 2, 0, 0, '2024-03-15 00:00:00.000', NULL);
  insert into admCapasProducto (CIDCAPA, CIDALMACEN, CIDPRODUCTO, CTIPOCAPA, CNUMEROLOTE, CPEDIMENTO, CEXISTENCIA,
                                CCOSTO, CFECHA) values
    (1, 1, 1, 1, 'L1', 'P-1', 10, 4, '2024-01-02 00:00:00.000'), (2, 1, 1, 1, 'L2', 'P-1', 10, 4, NULL);
  insert into admNumerosSerie (CIDSERIE, CIDPRODUCTO, CNUMEROSERIE, CESTADO, CIDALMACEN) values
    (1, 1, 'S1', 1, 0), (2, 1, 'S2', 1, 0), (3, 1, 'S3', 1, 0);
)sql";

// Every test gets a fresh "comercial" database filled from kDatos. "ErrorSDK" is set to "T", which
// sends the methods down the SQL route; SeriesCapasSdk clears it again.
class SeriesCapas : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    ConBaseEmpresa::SetUp();
    Crea(kBase, "comercial", kDatos);
    GuardaDatoRegestry("ErrorSDK", "T");
  }

  // Lote attaches a lot by layer and lot number to a movement, with pedimento "P-1" to match both
  // seeded layers. It returns the link id, or 0 when nothing was attached. The token defaults to a
  // kind-2 token for kBase, and tests pass other tokens to check refusal.
  std::int32_t Lote(std::int32_t movimiento, std::int32_t capa, double unidades, const std::string& lote,
                    bool duplicado = false, const std::string& token = TokenDe(2, kBase)) {
    return m_.AgregaMovimientoCapaValidaDuplicado(token, movimiento, capa, 0, unidades, 1, "", "P-1", "", {}, lote, {},
                                                  {}, duplicado);
  }
  // Serie attaches one serial number, by id and text, to a movement without naming a layer.
  std::int32_t Serie(std::int32_t movimiento, std::int32_t serie, const std::string& numero) {
    return m_.AgregaMovimientoCapaUM(TokenDe(2, kBase), movimiento, 0, serie, 1, 1, numero, "", "", {}, "", {}, {},
                                     false, 0, 1);
  }
  // The second value is fixed at 21. So valor1 11 selects variant 100, 12 selects 101, and 13 has
  // no variant.
  std::int32_t Caracteristica(std::int32_t movimiento, std::int32_t valor1, double unidades, bool duplicado = false) {
    return m_.AgregaMovimientoCaracteristicaValidaDuplicado(TokenDe(2, kBase), movimiento, valor1, 21, 0, unidades, "",
                                                            "", "", duplicado);
  }

  std::vector<Registro> Consulta(const std::string& sql) { return ConBaseEmpresa::Consulta(kBase, sql); }
  // Valor expects exactly one row. With none it records the failure and returns "", so the calling
  // test continues to its other checks.
  std::string Valor(const std::string& sql, const std::string& columna) {
    auto filas = Consulta(sql);
    EXPECT_EQ(filas.size(), 1u) << sql;
    return filas.empty() ? "" : filas[0][columna];
  }
  std::string Movimiento(std::int32_t id, const std::string& columna) {
    return Valor("select * from admMovimientos where CIDMOVIMIENTO = " + std::to_string(id), columna);
  }
  std::size_t Filas(const std::string& tabla) { return Consulta("select * from " + tabla).size(); }
};

// Lots of 3 and 2 on movement 1 get two distinct links. Units, captured units and pending units on
// the movement, and CTOTALUNIDADES on the header, all become 3+2 = 5, replacing the seeded 99.
TEST_F(SeriesCapas, LotesDe3y2DanCincoAlMovimientoYAlEncabezado) {
  const std::int32_t primero = Lote(1, 1, 3, "L1");
  const std::int32_t segundo = Lote(1, 2, 2, "L2");
  EXPECT_NE(primero, 0);
  EXPECT_NE(segundo, 0);
  EXPECT_NE(primero, segundo);
  EXPECT_EQ(Movimiento(1, "CUNIDADES"), "5.0");
  EXPECT_EQ(Movimiento(1, "CUNIDADESCAPTURADAS"), "5.0");  // no conversion: the base unit
  EXPECT_EQ(Movimiento(1, "CUNIDADESPENDIENTES"), "5.0");
  EXPECT_EQ(Valor("select CTOTALUNIDADES from admDocumentos where CIDDOCUMENTO = 1", "CTOTALUNIDADES"), "5.0");
  // CIDAUTOINCSQL is the key of the link row, and it is the value Lote returns.
  const auto vinculo = Consulta("select * from admMovimientosCapas where CIDAUTOINCSQL = " + std::to_string(primero));
  ASSERT_EQ(vinculo.size(), 1u);
  EXPECT_EQ(vinculo[0].at("CIDMOVIMIENTO"), "1");
  EXPECT_EQ(vinculo[0].at("CIDCAPA"), "1");
  EXPECT_EQ(vinculo[0].at("CUNIDADES"), "3.0");
  EXPECT_EQ(vinculo[0].at("CIDUNIDAD"), "5");  // the product's base unit
  // The link gets a date even though the call passes none.
  EXPECT_NE(vinculo[0].at("CFECHA"), "NULL");
}

TEST_F(SeriesCapas, LasUnidadesCapturadasSiguenLaConversionDeLaUnidad) {
  // With factor 12 between units 5 and 6 and unit 6 named in the call, CUNIDADES keeps the 2
  // passed while CUNIDADESCAPTURADAS becomes 2×12 = 24.
  Ejecuta(kBase, "insert into admConversionesUnidad (CIDUNIDAD1, CIDUNIDAD2, CFACTORCONVERSION) values (5, 6, 12);");
  ASSERT_NE(m_.AgregaMovimientoCapaUM(TokenDe(2, kBase), 1, 1, 0, 2, 1, "", "P-1", "", {}, "L1", {}, {}, false, 6, 2),
            0);
  EXPECT_EQ(Movimiento(1, "CUNIDADES"), "2.0");
  EXPECT_EQ(Movimiento(1, "CUNIDADESCAPTURADAS"), "24.0");
}

TEST_F(SeriesCapas, DosNumerosDeSerieDanDosUnidades) {
  EXPECT_NE(Serie(1, 1, "S1"), 0);
  EXPECT_NE(Serie(1, 2, "S2"), 0);
  EXPECT_EQ(Movimiento(1, "CUNIDADES"), "2.0");
  EXPECT_EQ(Valor("select CTOTALUNIDADES from admDocumentos where CIDDOCUMENTO = 1", "CTOTALUNIDADES"), "2.0");
  // Each serial number gets its own link row.
  EXPECT_EQ(Filas("admMovimientosSerie"), 2u);
}

// The serial's state follows the kind of the movement's document. Kind 4 sets 7, kind 3 sets 8 and
// moves the serial to the concept's consignment warehouse 9, and any other kind keeps 1 in
// warehouse 1.
TEST_F(SeriesCapas, ElEstadoDeLaSerieSigueAlTipoDelMovimiento) {
  const struct {
    std::int32_t movimiento;
    std::int32_t serie;
    const char* numero;
    const char* estado;
    const char* almacen;
  } casos[] = {
      {1, 1, "S1", "1", "1"},  // any other kind: in stock
      {4, 2, "S2", "7", "1"},  // an invoice (kind 4): sold
      {2, 3, "S3", "8", "9"},  // a remission (kind 3): on consignment, in its partner's warehouse at the end
  };
  for (const auto& caso : casos) {
    ASSERT_NE(Serie(caso.movimiento, caso.serie, caso.numero), 0) << caso.numero;
    const Registro serie =
        Consulta("select * from admNumerosSerie where CIDSERIE = " + std::to_string(caso.serie)).at(0);
    EXPECT_EQ(serie.at("CESTADO"), caso.estado) << caso.numero;
    EXPECT_EQ(serie.at("CIDALMACEN"), caso.almacen) << caso.numero;
  }
  // CESTADOANTERIOR keeps the state the sold serial had before, 1.
  EXPECT_EQ(Valor("select CESTADOANTERIOR from admNumerosSerie where CIDSERIE = 2", "CESTADOANTERIOR"), "1");
  // The consignment partner is linked to the same serial number.
  EXPECT_EQ(Consulta("select * from admMovimientosSerie where CIDSERIE = 3 order by CIDMOVIMIENTO").size(), 2u);
}

// With the duplicate flag set, a second identical lot returns the first link's id and writes
// nothing. Units stay 3 rather than 6.
TEST_F(SeriesCapas, ElDuplicadoDevuelveElMismoVinculo) {
  const std::int32_t primero = Lote(1, 1, 3, "L1", true);
  ASSERT_NE(primero, 0);
  EXPECT_EQ(Lote(1, 1, 3, "L1", true), primero);
  EXPECT_EQ(Filas("admMovimientosCapas"), 1u);
  EXPECT_EQ(Movimiento(1, "CUNIDADES"), "3.0");
}

TEST_F(SeriesCapas, SinVinculoQueEncontrarNoQuedaNada) {
  // A lot number other than the layer's, an unknown layer.
  EXPECT_EQ(Lote(1, 1, 3, "OTRO"), 0);
  EXPECT_EQ(Lote(1, 77, 3, "L1"), 0);
  EXPECT_EQ(Filas("admMovimientosCapas"), 0u);
  // Units stay at the seeded 0.0, so a refused lot leaves the movement untouched too.
  EXPECT_EQ(Movimiento(1, "CUNIDADES"), "0.0");
}

// Lots on remission movement 2 also link its hidden partner 3 in warehouse 9. The partner needs a
// layer there, which is made once as a copy of layer 1 and reused by the second lot.
TEST_F(SeriesCapas, LaConsignacionCopiaLaCapaUnaVezParaSuSocio) {
  ASSERT_NE(Lote(2, 1, 3, "L1"), 0);
  ASSERT_NE(Lote(2, 1, 1, "L1"), 0);
  const auto copias = Consulta("select * from admCapasProducto where CIDALMACEN = 9");
  ASSERT_EQ(copias.size(), 1u);
  const Registro& copia = copias[0];
  // Key 3 follows the seeded layers 1 and 2.
  EXPECT_EQ(copia.at("CIDCAPA"), "3");  // the next key
  EXPECT_EQ(copia.at("CIDCAPAORIGEN"), "1");
  EXPECT_EQ(copia.at("CIDPRODUCTO"), "1");
  EXPECT_EQ(copia.at("CNUMEROLOTE"), "L1");
  EXPECT_EQ(copia.at("CPEDIMENTO"), "P-1");
  EXPECT_EQ(copia.at("CFECHA"), "2024-01-02 00:00:00.000");
  // The partner has one link per lot, both to the copy.
  EXPECT_EQ(Consulta("select * from admMovimientosCapas where CIDMOVIMIENTO = 3 and CIDCAPA = 3").size(), 2u);
  // 3+1 = 4 units, on both the movement and its partner.
  EXPECT_EQ(Movimiento(2, "CUNIDADES"), "4.0");
  EXPECT_EQ(Movimiento(3, "CUNIDADES"), "4.0");
  // The copy's stock comes from the partner's inflows.
  EXPECT_EQ(copia.at("CEXISTENCIA"), "4.0");
}

TEST_F(SeriesCapas, SesionesConcurrentesCopianLaCapaUnaSolaVez) {
  // Each session looks for the partner's layer copy and makes it when
  // missing: unless each attachment is one write that excludes the others,
  // two of them make it.
  constexpr int kSesiones = 8;
  std::vector<std::int32_t> vinculos(kSesiones);
  std::vector<std::thread> hilos;
  for (int i = 0; i < kSesiones; ++i) {
    hilos.emplace_back([&, i] {
      // Each thread builds its own TServerMethodsSync, so the sessions share only the database,
      // not the fixture's m_.
      TServerMethodsSync sesion;
      vinculos[i] = sesion.AgregaMovimientoCapaValidaDuplicado(TokenDe(2, kBase), 2, 1, 0, 1, 1, "", "P-1", "", {},
                                                               "L1", {}, {}, false);
    });
  }
  for (auto& h : hilos) h.join();
  for (std::int32_t v : vinculos) EXPECT_NE(v, 0);
  EXPECT_EQ(Consulta("select * from admCapasProducto where CIDALMACEN = 9").size(), 1u);
  // Every attachment writes two links, the movement's and its partner's: 2×8 = 16.
  EXPECT_EQ(Consulta("select * from admMovimientosCapas").size(), 2u * kSesiones);
  // Eight sessions attach one unit each.
  EXPECT_EQ(Movimiento(2, "CUNIDADES"), "8.0");
  EXPECT_EQ(Movimiento(3, "CUNIDADES"), "8.0");
}

TEST_F(SeriesCapas, UnaFallaAMitadNoDejaNadaEscrito) {
  // The partner's link is refused after the movement's own link, the layer
  // copy and the serial's state were written.
  Ejecuta(kBase, R"sql(
    create trigger rechazaCapa before insert on admMovimientosCapas when new.CIDMOVIMIENTO = 3
      begin select raise(abort, 'vinculo rechazado'); end;
    create trigger rechazaSerie before insert on admMovimientosSerie when new.CIDMOVIMIENTO = 3
      begin select raise(abort, 'serie rechazada'); end;)sql");
  EXPECT_EQ(Lote(2, 1, 3, "L1"), 0);
  EXPECT_EQ(Serie(2, 3, "S3"), 0);
  EXPECT_EQ(Filas("admMovimientosCapas"), 0u);
  EXPECT_EQ(Filas("admMovimientosSerie"), 0u);
  // Only the two seeded layers remain, so the copy was undone with the rest.
  EXPECT_EQ(Consulta("select * from admCapasProducto").size(), 2u);
  EXPECT_EQ(Valor("select CESTADO from admNumerosSerie where CIDSERIE = 3", "CESTADO"), "1");
  EXPECT_EQ(Movimiento(2, "CUNIDADES"), "0.0");
  // The failure is recorded under "Ultimo error " with the method's name.
  EXPECT_NE(LeeDatoRegestry("Ultimo error ").find("AgregaMovimientoCapaUM"), std::string::npos);
}

TEST_F(SeriesCapas, OtrosSistemasYTokenRechazadoNoEscribenNada) {
  // An adminpaq company whose kind-1 token must be refused by these comercial-only writes.
  Crea("admin", "adminpaq", "");
  EXPECT_EQ(Lote(1, 1, 3, "L1", false, "9999999992" + std::string(kBase)), 0);
  EXPECT_EQ(Lote(1, 1, 3, "L1", false, TokenDe(1, "admin")), 0);
  EXPECT_EQ(m_.AgregaMovimientoCaracteristicaUM(TokenDe(1, "admin"), 1, 11, 21, 0, 2, "", "", "", false, 2), 0);
  EXPECT_EQ(Filas("admMovimientosCapas"), 0u);
  // The four seeded movements remain, and no hidden movement was written.
  EXPECT_EQ(Filas("admMovimientos"), 4u);
}

// The SDK route ("ErrorSDK" not "T") against the recording library, which
// writes nothing: what reaches it, and what the server answers after it.
class SeriesCapasSdk : public SeriesCapas {
 protected:
  // "ErrorSDK" is cleared after the base SetUp has set it, which switches to the SDK route. The
  // recording library is then installed and cleared, so only this test's calls remain.
  void SetUp() override {
    SeriesCapas::SetUp();
    GuardaDatoRegestry("ErrorSDK", "");
    pruebas::UsaGrabadora();
    grabadora_.Reinicia();
  }
  // The bridge belongs to the process, so closing it here makes the next test open its company
  // from its own configuration.
  void TearDown() override { FormMetodosSDKContpaq().CierraSDKEmpresa(); }

  pruebas::Grabadora grabadora_;
};

// Builds a midnight time point from year, month and day.
db::FechaHora Dia(int anio, unsigned mes, unsigned dia) {
  return std::chrono::sys_days{std::chrono::year{anio} / mes / dia};
}

TEST_F(SeriesCapasSdk, LotesYSeriesLleganALaLibreriaConLoQueMandoElCliente) {
  // Dates reach the record as eight digits followed by these 13 spaces.
  const std::string blancos(13, ' ');
  const struct {
    std::int32_t capa, serie;
    const char* numero;
    const char* lote;
  } casos[] = {{1, 0, "", "L1"}, {0, 2, "S2", ""}};
  for (const auto& caso : casos) {
    // Closing first makes every case open the company again, which the check on fAbreEmpresa
    // relies on.
    FormMetodosSDKContpaq().CierraSDKEmpresa();
    grabadora_.Reinicia();
    EXPECT_EQ(
        m_.AgregaMovimientoCapaUM(TokenDe(2, kBase), 4, caso.capa, caso.serie, 3, 17.5, caso.numero, "P-1", "Aduana",
                                  Dia(2024, 3, 5), caso.lote, Dia(2023, 12, 31), Dia(2025, 1, 2), false, 0, 3),
        0)
        << caso.serie;  // the recording library links nothing for the lookup to find
    EXPECT_EQ(grabadora_.De("fAbreEmpresa").at(0).argumentos.at(0), "/srv/empresas/empresa");
    const auto llamadas = grabadora_.De("fAltaMovimientoSeriesCapas");
    ASSERT_EQ(llamadas.size(), 1u) << caso.serie;
    EXPECT_EQ(llamadas[0].argumentos.at(0), "4");
    // The record holds the units and the cost as raw doubles, then the number, pedimento, customs
    // text, date, lot and two more dates, in the order the client sent them, with two zero bytes
    // at the end.
    const std::string esperado = pruebas::BytesDe(3.0) + pruebas::BytesDe(17.5) + pruebas::Campo(caso.numero, 30, 31) +
                                 pruebas::Campo("P-1", 60, 61) + pruebas::Campo("Aduana", 60, 61) +
                                 pruebas::Campo("20240305" + blancos, 0, 24) + pruebas::Campo(caso.lote, 60, 61) +
                                 pruebas::Campo("20231231" + blancos, 0, 24) +
                                 pruebas::Campo("20250102" + blancos, 0, 24) + std::string(2, '\0');
    EXPECT_EQ(pruebas::Bytes(llamadas[0].argumentos.at(1)), esperado) << caso.serie;
  }
  // Nothing of the SQL route: no link, no serial state, no quantities.
  EXPECT_EQ(Filas("admMovimientosCapas"), 0u);
  EXPECT_EQ(Filas("admMovimientosSerie"), 0u);
  // Serial 2 keeps its seeded state 1.
  EXPECT_EQ(Valor("select CESTADO from admNumerosSerie where CIDSERIE = 2", "CESTADO"), "1");
  EXPECT_EQ(Movimiento(4, "CUNIDADES"), "0.0");
}

TEST_F(SeriesCapasSdk, LaRespuestaEsElVinculoQueDejoLaLibreria) {
  // As if the SDK had linked layer 1: the lookup after it answers that link.
  Ejecuta(kBase, "insert into admMovimientosCapas (CIDMOVIMIENTO, CIDCAPA, CUNIDADES) values (1, 1, 3)");
  const std::string vinculo = Valor("select CIDAUTOINCSQL from admMovimientosCapas", "CIDAUTOINCSQL");
  // The answer is the database lookup done after the SDK call, so the link inserted above is
  // returned.
  EXPECT_EQ(std::to_string(Lote(1, 1, 3, "L1")), vinculo);
  EXPECT_EQ(grabadora_.De("fAltaMovimientoSeriesCapas").size(), 1u);
  // A duplicate is answered from the database, the SDK not called again.
  EXPECT_EQ(std::to_string(Lote(1, 1, 3, "L1", true)), vinculo);
  EXPECT_EQ(grabadora_.De("fAltaMovimientoSeriesCapas").size(), 1u);
  // The SDK's code is not the answer: the lookup still is.
  grabadora_.Resultado("fAltaMovimientoSeriesCapas", 5);
  // Code 5 from the SDK is not returned as such. No link exists for layer 2, so the answer is 0,
  // even though the SDK was called a second time.
  EXPECT_EQ(Lote(1, 2, 3, "L2"), 0);
  EXPECT_EQ(grabadora_.De("fAltaMovimientoSeriesCapas").size(), 2u);
}

TEST_F(SeriesCapasSdk, LaCaracteristicaSeEscribeConSqlYElSdkVuelveAPreciarAlPadre) {
  // The parent's real captured price, 12.5, which the SDK is later handed back.
  Ejecuta(kBase, "update admMovimientos set CPRECIOCAPTURADO = 12.5 where CIDMOVIMIENTO = 1");
  // The characteristic is written with SQL as hidden movement 5, and the parent's units become 2.
  // The SDK then looks up document 1 and movement 1 to re-price the parent.
  EXPECT_EQ(Caracteristica(1, 11, 2), 5);
  EXPECT_EQ(Movimiento(1, "CUNIDADES"), "2.0");
  EXPECT_EQ(grabadora_.De("fBuscarIdDocumento").at(0).argumentos, std::vector<std::string>{"1"});
  EXPECT_EQ(grabadora_.De("fBuscarIdMovimiento").at(0).argumentos, std::vector<std::string>{"1"});
  // First a price other than the real one, so that the SDK recomputes the amounts.
  EXPECT_EQ(grabadora_.Campos("fSetDatoMovimiento"),
            (std::vector<std::string>{"CPRECIOCAPTURADO=1000", "CPRECIOCAPTURADO=12.5"}));
  // A duplicate writes nothing and re-prices nothing.
  grabadora_.Reinicia();
  // The duplicate returns movement 5 from the database and calls nothing.
  EXPECT_EQ(Caracteristica(1, 11, 2, true), 5);
  EXPECT_TRUE(grabadora_.Llamadas().empty());
  // A re-pricing the SDK refuses leaves the characteristic written.
  grabadora_.Resultado("fBuscarIdMovimiento", 3);
  // With fBuscarIdMovimiento failing with 3, movement 6 is still written and the parent reaches
  // 2+3 = 5. No price is set, and the error goes through fError once.
  EXPECT_EQ(Caracteristica(1, 12, 3), 6);
  EXPECT_EQ(Movimiento(1, "CUNIDADES"), "5.0");
  EXPECT_TRUE(grabadora_.De("fSetDatoMovimiento").empty());
  EXPECT_EQ(grabadora_.De("fError").size(), 1u);
}

TEST_F(SeriesCapasSdk, UnaVarianteQueNoExisteNoLlegaAlSdk) {
  // Value 13 has no variant, so nothing is written and the SDK is not reached.
  EXPECT_EQ(Caracteristica(1, 13, 2), 0);
  EXPECT_TRUE(grabadora_.Llamadas().empty());
}

TEST_F(SeriesCapas, CadaCombinacionEsUnMovimientoOcultoQueSumaAlPadre) {
  const std::int32_t primera = Caracteristica(1, 11, 2);
  const std::int32_t segunda = Caracteristica(1, 12, 3);
  ASSERT_EQ(primera, 5);  // the next movement keys
  ASSERT_EQ(segunda, 6);
  // The hidden movement belongs to no document and names parent 1 as owner and variant 100 as
  // product. It copies the parent's warehouse, unit, document kind and both dates, and carries
  // transfer type 4.
  const Registro oculto = Consulta("select * from admMovimientos where CIDMOVIMIENTO = 5").at(0);
  const Registro esperado{
      {"CIDDOCUMENTO", "0"},
      {"CNUMEROMOVIMIENTO", "0.0"},
      {"CIDDOCUMENTODE", "1"},
      {"CIDPRODUCTO", "100"},
      {"CIDALMACEN", "1"},
      {"CIDUNIDAD", "5"},
      {"CUNIDADES", "2.0"},
      {"CUNIDADESCAPTURADAS", "2.0"},
      {"CMOVTOOCULTO", "1"},
      {"CIDMOVTOOWNER", "1"},
      {"CTIPOTRASPASO", "4"},
      {"CAFECTAEXISTENCIA", "0"},
      {"CFECHA", "2024-03-15 00:00:00.000"},
      {"CFECHAEXTRA", "2024-05-01 10:30:00.000"},
      {"CTOTAL", "0.0"},
  };
  for (const auto& [columna, valor] : esperado) EXPECT_EQ(oculto.at(columna), valor) << columna;
  EXPECT_EQ(Movimiento(6, "CIDPRODUCTO"), "101");
  // The parent holds 2+3 = 5 units from its two hidden movements.
  EXPECT_EQ(Movimiento(1, "CUNIDADES"), "5.0");
  EXPECT_EQ(Movimiento(1, "CUNIDADESPENDIENTES"), "5.0");
  // The hidden movements belong to no document: the header counts the parent.
  EXPECT_EQ(Valor("select CTOTALUNIDADES from admDocumentos where CIDDOCUMENTO = 1", "CTOTALUNIDADES"), "5.0");
}

TEST_F(SeriesCapas, LasUnidadesBaseSonLasUnidadesDelOculto) {
  // The last argument gives base units: the hidden movement gets CUNIDADES 24, while the 2 passed
  // becomes its captured units.
  const std::int32_t id =
      m_.AgregaMovimientoCaracteristicaUM(TokenDe(2, kBase), 1, 11, 21, 0, 2, "", "", "", false, 24);
  ASSERT_NE(id, 0);
  EXPECT_EQ(Movimiento(id, "CUNIDADES"), "24.0");
  EXPECT_EQ(Movimiento(id, "CUNIDADESCAPTURADAS"), "2.0");
}

TEST_F(SeriesCapas, LaCaracteristicaDuplicadaDevuelveElMismoMovimiento) {
  const std::int32_t primera = Caracteristica(1, 11, 2, true);
  ASSERT_NE(primera, 0);
  EXPECT_EQ(Caracteristica(1, 11, 2, true), primera);
  // Only one hidden movement belongs to parent 1.
  EXPECT_EQ(Consulta("select * from admMovimientos where CIDMOVTOOWNER = 1").size(), 1u);
  // Values without a variant write nothing.
  EXPECT_EQ(Caracteristica(1, 13, 2), 0);
  // Four seeded movements plus the single hidden one.
  EXPECT_EQ(Filas("admMovimientos"), 5u);
}

TEST_F(SeriesCapas, LaConsignacionAgregaElGemeloEnElAlmacenDelConcepto3) {
  // A characteristic on remission movement 2 writes a hidden movement in warehouse 1 and a twin in
  // consignment warehouse 9 that affects stock with 1.
  ASSERT_NE(Caracteristica(2, 11, 2), 0);
  const auto ocultos =
      Consulta("select * from admMovimientos where CIDMOVTOOWNER = 2 and CIDPRODUCTO = 100 order by CIDMOVIMIENTO");
  ASSERT_EQ(ocultos.size(), 2u);
  EXPECT_EQ(ocultos[0].at("CIDALMACEN"), "1");
  EXPECT_EQ(ocultos[1].at("CIDALMACEN"), "9");
  EXPECT_EQ(ocultos[1].at("CAFECTAEXISTENCIA"), "1");
  EXPECT_EQ(ocultos[1].at("CUNIDADES"), "2.0");
}

TEST_F(SeriesCapas, SiFallaElGemeloNoQuedaNingunOculto) {
  Ejecuta(kBase, R"sql(create trigger rechaza before insert on admMovimientos when new.CIDALMACEN = 9
                       begin select raise(abort, 'gemelo rechazado'); end;)sql");
  // The trigger refuses only the twin, yet the first hidden movement is undone with it.
  EXPECT_EQ(Caracteristica(2, 11, 2), 0);
  EXPECT_EQ(Filas("admMovimientos"), 4u);
  // The parent's units stay at 0.0.
  EXPECT_EQ(Movimiento(2, "CUNIDADES"), "0.0");
}

}  // namespace
}  // namespace quorvex
