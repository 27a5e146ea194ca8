// Agents, warehouses, the last folio and the document concepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Valor.h"
#include "tests/BaseEmpresaPrueba.h"

namespace quorvex {
namespace {

using pruebas::Columna;
using pruebas::Filas;
using pruebas::Nombres;
using pruebas::Registros;
using pruebas::Textos;
using pruebas::TokenDe;

// Concept kinds: 1 quotation, 2 order, 3 delivery note, 4 invoice.
constexpr const char* kComercial = R"sql(
  insert into admAgentes (CIDAGENTE, CCODIGOAGENTE, CNOMBREAGENTE) values (1, 'A1', 'Ana');
  insert into admAlmacenes (CIDALMACEN, CCODIGOALMACEN, CNOMBREALMACEN) values (1, 'ALM1', 'Almacén 1');
  insert into admConceptos (CIDCONCEPTODOCUMENTO, CCODIGOCONCEPTO, CNOMBRECONCEPTO, CIDDOCUMENTODE) values
    (1, 'FAC', 'Factura', 4), (2, 'PED', 'Pedido', 2), (3, 'COT', 'Cotización', 1), (4, 'REM', 'Remisión', 3);
  insert into admDocumentos (CIDDOCUMENTO, CIDCONCEPTODOCUMENTO, CSERIEDOCUMENTO, CFOLIO) values
    (1, 1, 'A', 149), (2, 1, 'A', 150), (3, 1, 'B', 300), (4, 2, 'A', 500), (5, 1, '', 7);
)sql";

// Same agent and warehouse as the Comercial base but without the quotation concept (id 3) and with
// no document table, so asking this base for a folio throws.
constexpr const char* kAdminpaq = R"sql(
  insert into MGW10001 (CIDAGENTE, CCODIGOA01, CNOMBREA01) values (1, 'A1', 'Ana');
  insert into MGW10003 (CIDALMACEN, CCODIGOA01, CNOMBREA01) values (1, 'ALM1', 'Almacén 1');
  insert into MGW10006 (CIDCONCE01, CCODIGOC01, CNOMBREC01, CIDDOCUM01) values
    (1, 'FAC', 'Factura', 4), (2, 'PED', 'Pedido', 2), (4, 'REM', 'Remisión', 3);
)sql";

// Warehouse 01 already has its id.
constexpr const char* kSap = R"sql(
  insert into OSLP (SlpCode, SlpName, Commission, GroupCode, Locked, EmpID) values (3, 'Vendedor', 10, 4, 'N', 5);
  insert into OWHS (WhsCode, WhsName, Street) values ('01', 'Principal', 'Calle 1'), ('02', 'Sucursal', 'Calle 2');
  insert into Ids001 (Id, Codigo, Tabla) values (5, '01', 'Almacenes');
)sql";

// Only employee 7 sells for business entity 1.
constexpr const char* kPro = R"sql(
  insert into orgContact (ContactID, ContactName) values (7, 'Vendedora'), (8, 'Almacenista'), (9, 'Ajeno');
  insert into orgEmployee (ContactID, OwnedBusinessEntityID, EmployeeNumber, SalesPosition) values
    (7, 1, 'E7', 1), (8, 1, 'E8', 0), (9, 2, 'E9', 1);
  insert into orgDepot (DepotID, OwnedBusinessEntityID, DepotName, City) values
    (1, 1, 'Matriz', 'León'), (2, 2, 'De otra entidad', 'Celaya'), (3, 1, 'Sucursal', 'Silao');
  insert into engDepotType (DepotTypeID, DepotType) values (1, 'Almacén');
  insert into vwLBSModuleDocumentTypeName (ModuleID, DocumentTypeID, ModuleName, DocRecipient) values
    (155, 1, 'Ventas', 1), (155, 2, 'Ventas', 2), (155, 3, 'Ventas', 3), (156, 1, 'Compras', 2);
)sql";

// Seeds four bases, "ad", "ap", "sap" and "pro", each from its own script; the tests reach each
// one through TokenDe with the system kind listed in kSistemas.
class Referencias : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    ConBaseEmpresa::SetUp();
    Crea("ad", "comercial", kComercial);
    Crea("ap", "adminpaq", kAdminpaq);
    Crea("sap", "sap", kSap);
    Crea("pro", "comercialpro", kPro);
  }
};

// Pairs the system kind that goes into TokenDe with the base seeded for that system in SetUp.
struct Sistema {
  int tipo;
  const char* base;
};
// Kind 4 is left out; a kind 4 token gets no agent or warehouse listing, as
// TokenRechazadoOSistemaSinListadoNoDanConjunto shows.
constexpr Sistema kSistemas[] = {{1, "ap"}, {2, "ad"}, {3, "sap"}, {5, "pro"}};

// Every agent and warehouse listing ends with these eight columns: five classification values,
// then three extra texts.
const Textos kClasificacionesYTextos = {"CIDVALORCLASIFICACION1", "CIDVALORCLASIFICACION2", "CIDVALORCLASIFICACION3",
                                        "CIDVALORCLASIFICACION4", "CIDVALORCLASIFICACION5", "CTEXTOEXTRA1",
                                        "CTEXTOEXTRA2", "CTEXTOEXTRA3"};

// Appends the eight shared columns after the given leading ones, so the six agent names become a
// list of 14.
Textos Con(Textos primeras) {
  primeras.insert(primeras.end(), kClasificacionesYTextos.begin(), kClasificacionesYTextos.end());
  return primeras;
}

TEST_F(Referencias, AgentesColumnasPorSistema) {
  // Each system must give the same column names, in the same order, whatever its source tables.
  const Textos columnas = Con({"CIDAGENTE", "CCODIGOAGENTE", "CNOMBREAGENTE", "CTIPOAGENTE", "CCOMISIONVENTAAGENTE",
                               "CCOMISIONCOBROAGENTE"});
  for (const auto& s : kSistemas) {
    SCOPED_TRACE(s.base);
    auto r = m_.GetAgentes(TokenDe(s.tipo, s.base));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Nombres(r), columnas);
  }
}

// SlpCode 3 serves as both the id and the code, Commission 10 comes out as "10.0", and
// CTEXTOEXTRA3 carries EmpID 5.
TEST_F(Referencias, AgentesDeSapYDeComercialPro) {
  const auto sap = Registros(m_.GetAgentes(TokenDe(3, "sap")));
  ASSERT_EQ(sap.size(), 1u);
  EXPECT_EQ(sap[0].at("CIDAGENTE"), "3");
  EXPECT_EQ(sap[0].at("CCODIGOAGENTE"), "3");
  EXPECT_EQ(sap[0].at("CNOMBREAGENTE"), "Vendedor");
  EXPECT_EQ(sap[0].at("CTIPOAGENTE"), "1");
  EXPECT_EQ(sap[0].at("CCOMISIONCOBROAGENTE"), "10.0");
  EXPECT_EQ(sap[0].at("CIDVALORCLASIFICACION5"), "2");
  EXPECT_EQ(sap[0].at("CTEXTOEXTRA3"), "5");

  auto pro = m_.GetAgentes(TokenDe(5, "pro"));
  // Contact 7 is the only row with entity 1 and SalesPosition 1: contact 8 has SalesPosition 0 and
  // contact 9 belongs to entity 2. Its type and commissions come out as "0" and its eight extra
  // fields are empty, 14 values in all.
  EXPECT_EQ(Filas(pro), (std::vector<Textos>{{"7", "E7", "Vendedora", "0", "0", "0", "", "", "", "", "", "", "", ""}}))
      << "only the sales employees of business entity 1";
}

TEST_F(Referencias, AlmacenesColumnasPorSistema) {
  const Textos columnas = Con({"CIDALMACEN", "CCODIGOALMACEN", "CNOMBREALMACEN"});
  for (const auto& s : kSistemas) {
    SCOPED_TRACE(s.base);
    auto r = m_.GetAlmacenes(TokenDe(s.tipo, s.base));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Nombres(r), columnas);
  }
  // The AdminPAQ row fills the five classifications with "0" and leaves the three texts empty.
  EXPECT_EQ(Filas(m_.GetAlmacenes(TokenDe(1, "ap"))),
            (std::vector<Textos>{{"1", "ALM1", "Almacén 1", "0", "0", "0", "0", "0", "", "", ""}}));
}

// The depot table holds every business entity's; the company's are those of entity 1.
TEST_F(Referencias, AlmacenesDeComercialProSonLosDeLaEmpresa) {
  // Depot 2 is dropped because it belongs to entity 2. The code repeats DepotID, the depot type
  // fills CTEXTOEXTRA1 and the city fills CTEXTOEXTRA3.
  EXPECT_EQ(Filas(m_.GetAlmacenes(TokenDe(5, "pro"))),
            (std::vector<Textos>{{"1", "1", "Matriz", "0", "0", "0", "0", "0", "Almacén", "", "León"},
                                 {"3", "3", "Sucursal", "0", "0", "0", "0", "0", "Almacén", "", "Silao"}}));
}

// SAP warehouse codes are text, so each one is given a numeric id recorded in Ids001. An existing
// mapping ('01' to 5) is kept, and '02' gets a new id on the first listing. After '03' is added,
// '02' keeps its id, '03' gets one, and each CIDALMACEN must equal its code's recorded id.
TEST_F(Referencias, AlmacenesDeSapSeNumeranUnaSolaVez) {
  const std::string token = TokenDe(3, "sap");
  // Ordered by Id, so the new codes coming after the 5 of '01' shows their ids are larger than
  // every existing one.
  auto ids = [&] { return Filas(m_.DameConsultaSQL(token, "select Id, Codigo from Ids001 order by Id", "")); };

  auto primera = m_.GetAlmacenes(token);
  EXPECT_EQ(Columna(primera, "CCODIGOALMACEN"), (Textos{"01", "02"}));
  const auto numerados = ids();
  ASSERT_EQ(numerados.size(), 2u);
  EXPECT_EQ(numerados[0], (Textos{"5", "01"})) << "a mapped code keeps its id";
  EXPECT_EQ(numerados[1][1], "02");

  Ejecuta("sap", "insert into OWHS (WhsCode, WhsName) values ('03', 'Nuevo')");
  auto segunda = Registros(m_.GetAlmacenes(token));
  ASSERT_EQ(segunda.size(), 3u) << "each code once";
  const auto renumerados = ids();
  ASSERT_EQ(renumerados.size(), 3u);
  // The second row is unchanged, so a listing does not renumber a code that already has an id.
  EXPECT_EQ(Textos(renumerados[1]), numerados[1]);
  EXPECT_EQ(renumerados[2][1], "03");
  for (const auto& almacen : segunda) {
    SCOPED_TRACE(almacen.at("CCODIGOALMACEN"));
    bool encontrado = false;
    for (const auto& fila : renumerados)
      encontrado |= fila[0] == almacen.at("CIDALMACEN") && fila[1] == almacen.at("CCODIGOALMACEN");
    EXPECT_TRUE(encontrado) << "CIDALMACEN is the code's id";
  }
}

TEST_F(Referencias, UnFalloAlNumerarAlmacenesDeSapSoloSeRegistra) {
  // The trigger aborts every insert into Ids001. '01' still comes back because it is already
  // mapped, '02' is missing from the listing, and the abort text is kept under the name "Ultimo
  // error " with its trailing blank.
  Ejecuta("sap", "create trigger sin_altas before insert on Ids001 begin select raise(abort, 'sin altas'); end");
  auto r = m_.GetAlmacenes(TokenDe(3, "sap"));
  EXPECT_EQ(Columna(r, "CCODIGOALMACEN"), Textos{"01"}) << "the listing still runs";
  EXPECT_NE(LeeDatoRegestry("Ultimo error ").find("sin altas"), std::string::npos);
}

// GetSiguienteFolio returns the highest CFOLIO for the concept and serie: concept 1 serie A has
// 149 and 150, so 150. An empty serie matches only document 5 and gives 7. A serie or concept with
// no documents gives 0, and a serie containing quotes is matched as plain text, so it also gives
// 0.
TEST_F(Referencias, UltimoFolioDelConceptoYSerie) {
  struct Caso {
    int concepto;
    const char* serie;
    int folio;
  };
  const Caso casos[] = {{1, "A", 150}, {1, "B", 300}, {2, "A", 500}, {1, "", 7},
                        {1, "C", 0},   {3, "A", 0},   {1, "A' or '1'='1", 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.concepto) + " " + c.serie);
    EXPECT_EQ(m_.GetSiguienteFolio(TokenDe(2, "ad"), c.concepto, c.serie), c.folio);
  }
}

TEST_F(Referencias, UltimoFolioRechazosYErrores) {
  // A rejected token and a kind 1 token on "ad" both give 0; a kind 2 token on "ap" throws
  // db::Error because that base has no admDocumentos.
  EXPECT_EQ(m_.GetSiguienteFolio("9999999992ad", 1, "A"), 0);
  EXPECT_EQ(m_.GetSiguienteFolio(TokenDe(1, "ad"), 1, "A"), 0) << "Comercial Premium only";
  EXPECT_THROW(m_.GetSiguienteFolio(TokenDe(2, "ap"), 1, "A"), db::Error) << "no admDocumentos table";
}

// The list filters on CIDDOCUMENTODE, tipo is a single document kind and concepto a single concept
// id; an empty argument does not filter, and the filters combine. "2,3" selects kinds 2 and 3,
// which are concepts 2 and 4, with blanks around the entries ignored, while "2,3" with concept 1
// (kind 4) gives no rows.
TEST_F(Referencias, ConceptosPorTipoDeDocumento) {
  struct Caso {
    std::string lista, tipo, concepto;
    Textos ids;
  };
  const Caso casos[] = {
      {"", "", "", {"1", "2", "3", "4"}},
      {"2,3", "", "", {"2", "4"}},
      {" 2 , 3 ", "", "", {"2", "4"}},
      {"", "4", "", {"1"}},
      {"", "", "3", {"3"}},
      {"2,3", "2", "", {"2"}},
      {"2,3", "", "1", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lista + "|" + c.tipo + "|" + c.concepto);
    auto r = m_.DameIdTipoDocumentos(TokenDe(2, "ad"), c.lista, c.tipo, c.concepto);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Nombres(r), (Textos{"IdTipoDocumento", "CCODIGOCONCEPTO", "CNOMBRECONCEPTO", "CIDDOCUMENTODE"}));
    EXPECT_EQ(Columna(r, "IdTipoDocumento"), c.ids);
  }
}

// Any non-numeric entry, an empty entry as in "2,,3" or a lone comma gives a one-row set with a
// single "Error" column, not null and not an exception.
TEST_F(Referencias, ConceptosConValoresNoNumericosDanElConjuntoError) {
  struct Caso {
    std::string lista, tipo, concepto;
  };
  const Caso casos[] = {{"2,x", "", ""}, {"2) or (1=1", "", ""}, {"2,,3", "", ""}, {",", "", ""},
                        {"", "x", ""},   {"", "", "1 or 1=1"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lista + "|" + c.tipo + "|" + c.concepto);
    auto r = m_.DameIdTipoDocumentos(TokenDe(2, "ad"), c.lista, c.tipo, c.concepto);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Nombres(r), Textos{"Error"});
    EXPECT_EQ(Filas(r).size(), 1u);
  }
}

TEST_F(Referencias, ConceptosDeAdminpaqYComercialPro) {
  // AdminPAQ returns the Comercial columns from its own tables, with PED and REM matching kinds 2
  // and 3.
  auto adminpaq = m_.DameIdTipoDocumentos(TokenDe(1, "ap"), "2,3", "", "");
  EXPECT_EQ(Nombres(adminpaq), (Textos{"IdTipoDocumento", "CCODIGOCONCEPTO", "CNOMBRECONCEPTO", "CIDDOCUMENTODE"}));
  EXPECT_EQ(Filas(adminpaq), (std::vector<Textos>{{"2", "PED", "Pedido", "2"}, {"4", "REM", "Remisión", "3"}}));

  // ComercialPro adds DocumentTypeID and repeats the module id in both IdTipoDocumento and
  // CCODIGOCONCEPTO, and DocRecipient fills CIDDOCUMENTODE. Module 156 is left out even though its
  // DocRecipient is 2, and with no filter the three sales document types come back.
  auto pro = m_.DameIdTipoDocumentos(TokenDe(5, "pro"), "2,3", "", "");
  EXPECT_EQ(Nombres(pro), (Textos{"IdTipoDocumento", "CCODIGOCONCEPTO", "DocumentTypeID", "CNOMBRECONCEPTO",
                                  "CIDDOCUMENTODE"}));
  EXPECT_EQ(Filas(pro), (std::vector<Textos>{{"155", "155", "2", "Ventas", "2"}, {"155", "155", "3", "Ventas", "3"}}))
      << "the sales module only";
  EXPECT_EQ(Columna(m_.DameIdTipoDocumentos(TokenDe(5, "pro"), "", "", ""), "DocumentTypeID"),
            (Textos{"1", "2", "3"}));
}

TEST_F(Referencias, TokenRechazadoOSistemaSinListadoNoDanConjunto) {
  // A rejected token or a system with no listing gives null rather than the "Error" set, and SAP
  // has no concept listing at all.
  EXPECT_EQ(m_.GetAgentes("9999999992ad"), nullptr);
  EXPECT_EQ(m_.GetAlmacenes("9999999992ad"), nullptr);
  EXPECT_EQ(m_.DameIdTipoDocumentos("9999999992ad", "", "", ""), nullptr);
  EXPECT_EQ(m_.GetAgentes(TokenDe(4, "ad")), nullptr);
  EXPECT_EQ(m_.GetAlmacenes(TokenDe(4, "ad")), nullptr);
  EXPECT_EQ(m_.DameIdTipoDocumentos(TokenDe(3, "sap"), "", "", ""), nullptr) << "no SAP concepts";
}

}  // namespace
}  // namespace quorvex
