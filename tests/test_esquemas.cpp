/*
 * Checks the schemas built into the program and the databases made from them. The names come back
 * in a fixed order, and each schema text creates tables. An unknown name, including one differing
 * only in capitals, throws before any file exists, and an existing file is refused and left as it
 * was. Query plans show the duplicate check and the cancelled-document lookup going through
 * indexes rather than scanning admDocumentos. Each schema, in a test of its own, declares only
 * four column types, compares text without case and has views that run.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "BaseSqlitePrueba.h"
#include "db/Esquemas.h"

namespace quorvex {
namespace {

using db::CreaBaseDatos;
using db::EsquemaSql;
using prueba::BaseSqlite;
using prueba::CarpetaTemporal;

// Names in the order Esquemas() gives them. This list also feeds the parameterized suite below, so
// each schema added gets its own test.
std::vector<std::string> NombresEsquemas() {
  std::vector<std::string> nombres;
  for (const db::Esquema& e : db::Esquemas()) nombres.emplace_back(e.nombre);
  return nombres;
}

TEST(Esquemas, SeEmbebenTodosLosArchivos) {
  const std::vector<std::string> esperados{"adminpaq",     "comercial",    "comercialpro", "compacwadmin",
                                           "contabilidad", "generalessql", "nomgenerales", "sap"};
  EXPECT_EQ(NombresEsquemas(), esperados);
  for (const std::string& nombre : esperados) EXPECT_NE(EsquemaSql(nombre).find("CREATE TABLE"), std::string::npos);
}

// comercialx is unknown, and Comercial differs from comercial only in case. Both throw
// std::invalid_argument, and no database file is created.
TEST(Esquemas, UnNombreDesconocidoFallaSinCrearArchivo) {
  CarpetaTemporal t;
  EXPECT_THROW(EsquemaSql("comercialx"), std::invalid_argument);
  EXPECT_THROW(CreaBaseDatos(t / "x.db", "Comercial"), std::invalid_argument);
  EXPECT_FALSE(std::filesystem::exists(t / "x.db"));
}

TEST(Esquemas, NoSobreescribeUnArchivoExistente) {
  CarpetaTemporal t;
  const auto archivo = t / "adDemo.db";
  std::ofstream(archivo) << "datos de otro";
  // The refusal comes as std::runtime_error, and the file keeps its earlier bytes.
  EXPECT_THROW(CreaBaseDatos(archivo, "comercial"), std::runtime_error);
  std::ifstream leido(archivo);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(leido), {}), "datos de otro");
}

// The lookups that would otherwise read every document, and grow with each
// one written: a header's duplicate check (one folio of a series, under the
// write lock) and the cancelled documents that every stock query leaves out.
TEST(Esquemas, LasBusquedasDeDocumentosVanPorSuIndice) {
  CarpetaTemporal t;
  const auto archivo = t / "adDemo.db";
  CreaBaseDatos(archivo, "comercial");
  BaseSqlite b(archivo);
  const struct {
    const char* consulta;
    const char* busqueda;
  } casos[] = {
      {"SELECT CIDDOCUMENTO FROM admDocumentos WHERE CIDCONCEPTODOCUMENTO = :c AND CSERIEDOCUMENTO = :s "
       "AND CFOLIO = :f AND cfecha = :d",
       "CFOLIO=?"},
      {"SELECT 1 FROM admMovimientos WHERE CIDPRODUCTO = :p AND CIDDOCUMENTO NOT IN (SELECT CIDDOCUMENTO FROM "
       "admDocumentos WHERE admDocumentos.ccancelado = 1)",
       "admDocumentos_Cancelados (CCANCELADO=?)"},
  };
  // EXPLAIN QUERY PLAN returns one row per step; column 3 holds its description, such as the index
  // used or a SCAN.
  for (const auto& caso : casos) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(b.get(), (std::string("EXPLAIN QUERY PLAN ") + caso.consulta).c_str(), -1, &s, nullptr),
        SQLITE_OK);
    std::string plan;
    while (sqlite3_step(s) == SQLITE_ROW)
      plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 3))) + "\n";
    sqlite3_finalize(s);
    EXPECT_NE(plan.find(caso.busqueda), std::string::npos) << caso.consulta << "\n" << plan;
    // A SCAN of admDocumentos would read every document, which the index search must avoid.
    EXPECT_EQ(plan.find("SCAN admDocumentos"), std::string::npos) << caso.consulta << "\n" << plan;
  }
}

// Runs once per schema name, each instance named after its schema.
class EsquemaNuevo : public ::testing::TestWithParam<std::string> {};

// Every column is declared with one of the four types the back end maps, and
// every text column compares without regard to case, as the company
// databases do; every view runs.
TEST_P(EsquemaNuevo, SeCreaConTiposConocidosYTextosSinDistinguirMayusculas) {
  CarpetaTemporal t;
  const auto archivo = t / "nueva.db";
  CreaBaseDatos(archivo, GetParam());
  BaseSqlite b(archivo);

  sqlite3_stmt* objetos = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(b.get(), "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view')", -1,
                               &objetos, nullptr),
            SQLITE_OK);
  std::vector<std::pair<std::string, std::string>> lista;
  while (sqlite3_step(objetos) == SQLITE_ROW)
    lista.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(objetos, 0)),
                       reinterpret_cast<const char*>(sqlite3_column_text(objetos, 1)));
  sqlite3_finalize(objetos);
  ASSERT_FALSE(lista.empty());

  const std::set<std::string> tipos{"INTEGER", "REAL", "TEXT", "DATETIME"};
  // Views are only run, since their columns come from the tables; for tables, each column's
  // declared type and collation are read.
  for (const auto& [tipo, nombre] : lista) {
    if (tipo == "view") {
      // Ejecuta returning empty text is taken as the view having run without error.
      EXPECT_EQ(b.Ejecuta("SELECT * FROM " + nombre), "") << nombre;
      continue;
    }
    sqlite3_stmt* columnas = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(b.get(), ("SELECT name, type FROM pragma_table_info('" + nombre + "')").c_str(), -1,
                                 &columnas, nullptr),
              SQLITE_OK);
    while (sqlite3_step(columnas) == SQLITE_ROW) {
      const std::string columna = reinterpret_cast<const char*>(sqlite3_column_text(columnas, 0));
      const std::string declarado = reinterpret_cast<const char*>(sqlite3_column_text(columnas, 1));
      EXPECT_TRUE(tipos.count(declarado)) << nombre << "." << columna << " " << declarado;
      // sqlite3_table_column_metadata reports the collation declared for the column; every TEXT
      // column must use NOCASE.
      const char* colacion = nullptr;
      ASSERT_EQ(sqlite3_table_column_metadata(b.get(), nullptr, nombre.c_str(), columna.c_str(), nullptr, &colacion,
                                              nullptr, nullptr, nullptr),
                SQLITE_OK);
      if (declarado == "TEXT") {
        EXPECT_STREQ(colacion, "NOCASE") << nombre << "." << columna;
      }
    }
    sqlite3_finalize(columnas);
  }
}

INSTANTIATE_TEST_SUITE_P(Todos, EsquemaNuevo, ::testing::ValuesIn(NombresEsquemas()),
                         [](const auto& caso) { return caso.param; });

}  // namespace
}  // namespace quorvex
