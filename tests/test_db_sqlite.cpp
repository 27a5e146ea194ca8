/*
 * Checks the SQLite back end of the database layer from end to end. Fixtures build company
 * database files with the raw SQLite C API. Connections then prepare statements, bind named
 * parameters, and execute them or open cursors, and the tests check values, types, row counts and
 * error messages. Further tests cover how connections are given back and taken again from the idle
 * ones, how prepared statements and the renderings kept with them are reused, when a kept
 * rendering stops counting, and which texts a connection refuses. The rest checks date-time text,
 * the connection-string parser and its quoting, case-insensitive lookup of a database file, and
 * the in-memory table read as a cursor.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "db/CadenaConexion.h"
#include "db/Conexion.h"
#include "db/ReservaSqlite.h"
#include "db/Sqlite.h"
#include "db/TablaMemoria.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex::db {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;
using namespace std::chrono;

// Every row of a cursor as text; SQL NULL reads as "NULL".
std::vector<std::vector<std::string>> Filas(Cursor& cursor) {
  // Calls Siguiente until it returns false, so the cursor ends past its last row; a cursor already
  // partly read yields only its remaining rows.
  std::vector<std::vector<std::string>> filas;
  while (cursor.Siguiente()) {
    auto& fila = filas.emplace_back();
    // The column count is read from Columnas() on each row. Tipo is checked before Texto because a
    // NULL read as text gives "", as the cursor test below expects, and that would be
    // indistinguishable from an empty string.
    for (int i = 0; i < static_cast<int>(cursor.Columnas().size()); ++i)
      fila.emplace_back(cursor.Tipo(i) == TipoDato::Nulo ? "NULL" : std::string(cursor.Texto(i)));
  }
  return filas;
}

using Tabla = std::vector<std::vector<std::string>>;

// A scratch folder of company databases, made with the SQLite C API so that
// the back end under test is not used to build its own fixtures.
class BaseSqlite : public ::testing::Test {
 protected:
  // Runs sql as a script on <nombre>.db in the scratch folder, creating the file if absent, and
  // returns its path. Calling it again with a name already used adds to the same file, which later
  // tests use to change a database behind an open connection. Failures are EXPECTs, so the test
  // reports them and goes on with whatever file exists.
  std::string CreaBase(const std::string& nombre, const std::string& sql) {
    const std::string archivo = (carpeta_ / (nombre + ".db")).string();
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(archivo.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs every statement of the script in turn; the error text it allocates is
    // printed and then released with sqlite3_free, which also accepts the null left on success.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return archivo;
  }

  // The company "empresa" with customers 1 Ana, 2 Beto, 3 NULL name.
  std::unique_ptr<Conexion> AbreEmpresa(const std::string& masSql = "") {
    // Opens the file by path, without a connection string. masSql runs after the three customer
    // rows, so extra tables and rows land in the same empresa.db.
    return std::make_unique<ConexionSqlite>(
        CreaBase("empresa",
                 "CREATE TABLE clientes(id INTEGER PRIMARY KEY, nombre VARCHAR(60), saldo DECIMAL(18,4));"
                 "INSERT INTO clientes VALUES (1, 'Ana', 10.5), (2, 'Beto', 2.5), (3, NULL, NULL);" +
                     masSql));
  }

  // Builds a connection string whose Data Source is the scratch folder; user and password are
  // fixed. Tests pass catalogs such as " ctEmpresa2" with a leading blank to check that the parser
  // trims it.
  std::string Cadena(const std::string& proveedor, const std::string& catalogo) const {
    return "Provider=" + proveedor + ";Persist Security Info=True;Password=x;User ID=sa;Initial Catalog=" +
           catalogo + ";Data Source=" + carpeta_.string();
  }

  // Declared before carpeta_ so it is constructed first: members initialize in declaration order,
  // and carpeta_ is taken from its path.
  pruebas::DirectorioTemporal directorio_;
  const fs::path carpeta_ = directorio_.Ruta();
};

// Every instant prints as year-month-day hours:minutes:seconds.milliseconds with zero padding. One
// millisecond before the epoch gives 1969-12-31 23:59:59.999, so negative times go down to the
// previous day rather than toward zero. Year 5 pads to 0005, year 10000 widens to five digits, and
// year -1 prints as -001, its sign counting within the four characters.
TEST(TextoFechaHora, FormaFijaConMilisegundos) {
  const struct {
    FechaHora fecha;
    const char* texto;
  } casos[] = {
      {FechaHora{}, "1970-01-01 00:00:00.000"},
      {sys_days{2024y / February / 29d} + 23h + 59min + 59s + 999ms, "2024-02-29 23:59:59.999"},
      {sys_days{2005y / January / 2d} + 3h + 4min + 5s + 6ms, "2005-01-02 03:04:05.006"},
      {FechaHora{} - 1ms, "1969-12-31 23:59:59.999"},
      {sys_days{5y / March / 4d} + 10h, "0005-03-04 10:00:00.000"},
      {sys_days{9999y / December / 31d} + 23h + 59min + 59s + 999ms, "9999-12-31 23:59:59.999"},
      {sys_days{10000y / January / 1d} + 1ms, "10000-01-01 00:00:00.001"},
      {sys_days{year{-1} / January / 1d}, "-001-01-01 00:00:00.000"},
  };
  for (const auto& caso : casos) EXPECT_EQ(TextoFechaHora(caso.fecha), caso.texto);
}

// Binds one value of each kind into the untyped column v and reads it back. Because v declares no
// type, the reported type is the one each row stores: a date-time goes in as text in the fixed
// millisecond form, and the largest int64 comes back as an Entero with all nineteen digits.
TEST_F(BaseSqlite, CadaValorVaYVuelveConSuTipo) {
  auto db = AbreEmpresa("CREATE TABLE valores(n INTEGER, v);");
  const FechaHora fecha = sys_days{2023y / March / 4d} + 5h + 6min + 7s + 89ms;
  const struct {
    Valor valor;
    TipoDato tipo;
    const char* texto;
  } casos[] = {
      {Nulo{}, TipoDato::Nulo, "NULL"},
      {std::int64_t{std::numeric_limits<std::int64_t>::max()}, TipoDato::Entero, "9223372036854775807"},
      {std::int64_t{-5}, TipoDato::Entero, "-5"},
      {2.5, TipoDato::Doble, "2.5"},
      {std::string("año ñ"), TipoDato::Texto, "año ñ"},
      {std::string(), TipoDato::Texto, ""},
      {fecha, TipoDato::Texto, "2023-03-04 05:06:07.089"},
  };
  auto inserta = db->Prepara("INSERT INTO valores VALUES (:n, :v)");
  // n numbers the rows 0, 1, 2, ... in case order, so the ORDER BY n below reads them back in the
  // same order as casos.
  for (std::int64_t n = 0; const auto& caso : casos) {
    inserta->Asigna("n", n++);
    inserta->Asigna("v", caso.valor);
    EXPECT_EQ(inserta->Ejecuta(), 1);
  }
  auto lee = db->Prepara("SELECT v FROM valores ORDER BY n");
  // filas is obtained from lee and used only while lee is alive.
  Cursor& filas = lee->Abre();
  for (const auto& caso : casos) {
    ASSERT_TRUE(filas.Siguiente());
    EXPECT_EQ(filas.Tipo(0), caso.tipo) << caso.texto;
    // A NULL is compared by its type alone; "NULL" only stands for it in the expected text.
    EXPECT_EQ(caso.tipo == TipoDato::Nulo ? "NULL" : std::string(filas.Texto(0)), caso.texto);
  }
  EXPECT_FALSE(filas.Siguiente());

  // The extremes survive as numbers, not only as text.
  auto extremo = db->Prepara("SELECT :e, :d");
  // The smallest int64 and 0.1 are compared with == through Entero and Doble, so both must reach
  // SQLite and come back bit for bit, not through a rounded text.
  extremo->Asigna("e", std::int64_t{std::numeric_limits<std::int64_t>::min()});
  extremo->Asigna("d", 0.1);
  Cursor& fila = extremo->Abre();
  ASSERT_TRUE(fila.Siguiente());
  EXPECT_EQ(fila.Entero(0), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(fila.Doble(1), 0.1);
}

// The value holds a quote, a closing parenthesis, a second statement and a comment marker. Bound
// as a parameter it is stored and matched as one literal string. The search finds it exactly, the
// OR text matches no name, and the count of 4 (three fixture rows plus this one) shows that the
// DELETE inside the value never ran.
TEST_F(BaseSqlite, UnaComillaEnElValorNoRompeNiEnsanchaLaSentencia) {
  auto db = AbreEmpresa();
  const std::string malicioso = "O'Brien'); DELETE FROM clientes; --";
  auto inserta = db->Prepara("INSERT INTO clientes(id, nombre) VALUES (4, :nombre)");
  inserta->Asigna("nombre", malicioso);
  EXPECT_EQ(inserta->Ejecuta(), 1);

  auto busca = db->Prepara("SELECT nombre FROM clientes WHERE nombre = :nombre");
  busca->Asigna("nombre", malicioso);
  EXPECT_EQ(Filas(busca->Abre()), (Tabla{{malicioso}}));
  busca->Asigna("nombre", std::string("x' OR '1'='1"));
  EXPECT_TRUE(Filas(busca->Abre()).empty());

  EXPECT_EQ(Filas(db->Prepara("SELECT count(*) FROM clientes")->Abre()), (Tabla{{"4"}}));
}

// An unknown name is an Error whose message names it. Names are given without their leading colon,
// so ":id" is unknown too, and an empty name does not reach the anonymous ? parameter.
TEST_F(BaseSqlite, ParametroDesconocidoFallaConSuNombre) {
  auto db = AbreEmpresa();
  auto sentencia = db->Prepara("SELECT nombre FROM clientes WHERE id = :id");
  try {
    sentencia->Asigna("idcliente", std::int64_t{1});
    FAIL() << "se esperaba db::Error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("idcliente"));
  }
  EXPECT_THROW(sentencia->Asigna(":id", std::int64_t{1}), Error);  // the name goes without its colon
  EXPECT_THROW(db->Prepara("SELECT ?, :id")->Asigna("", std::int64_t{1}), Error);  // nor names "?"
}

TEST_F(BaseSqlite, UnaSentenciaSeVuelveAAsignarYCorrer) {
  auto db = AbreEmpresa();
  auto busca = db->Prepara("SELECT nombre FROM clientes WHERE id = :id OR id = :id + 10");
  busca->Asigna("id", std::int64_t{1});
  // filas is left on its first row, still open, when :id is bound again below.
  Cursor& filas = busca->Abre();
  ASSERT_TRUE(filas.Siguiente());
  EXPECT_EQ(filas.Texto(0), "Ana");
  // New values in the middle of a reading start a fresh run.
  busca->Asigna("id", std::int64_t{2});
  // With :id bound to 2, the second condition becomes id = 12, which matches no row, so only Beto
  // is found; the name used twice in the text gets one value in both places.
  EXPECT_EQ(Filas(busca->Abre()), (Tabla{{"Beto"}}));
  EXPECT_EQ(Filas(busca->Abre()), (Tabla{{"Beto"}}));  // values stay bound

  // One prepared UPDATE is rebound and run for each id: id 1 gets 1.25 and id 2 gets 2.25, and
  // each run changes exactly one row.
  auto cambia = db->Prepara("UPDATE clientes SET saldo = :saldo WHERE id = :id");
  for (const std::int64_t id : {1, 2}) {
    cambia->Asigna("id", id);
    cambia->Asigna("saldo", static_cast<double>(id) + 0.25);
    EXPECT_EQ(cambia->Ejecuta(), 1);
  }
  EXPECT_EQ(Filas(db->Prepara("SELECT saldo FROM clientes WHERE id < 3 ORDER BY id")->Abre()),
            (Tabla{{"1.25"}, {"2.25"}}));
}

// Parameters assigned in any order, with names that begin alike and one
// named twice in the text, each take their own value.
TEST_F(BaseSqlite, CadaParametroTomaSuValorEnCualquierOrden) {
  // The column order is :ab, :a, :b, :ab, so each row must read vab, va, vb, vab whatever the
  // assignment order. :a and :ab share a prefix, so a name has to be matched in full, and :ab
  // appears twice.
  auto db = AbreEmpresa("CREATE TABLE t(x, y, z, w);");
  const std::vector<std::vector<std::string>> ordenes = {
      {"a", "ab", "b"}, {"b", "ab", "a"}, {"ab", "a", "b"}, {"a", "b", "ab"}};
  auto inserta = db->Prepara("INSERT INTO t VALUES (:ab, :a, :b, :ab)");
  for (const auto& orden : ordenes) {
    for (const auto& nombre : orden) inserta->Asigna(nombre, std::string("v") + nombre);
    // Nothing is cleared between runs; each order binds all three names again before executing.
    EXPECT_EQ(inserta->Ejecuta(), 1);
  }
  const std::vector<std::string> fila = {"vab", "va", "vb", "vab"};
  EXPECT_EQ(Filas(db->Prepara("SELECT * FROM t")->Abre()), Tabla(ordenes.size(), fila));
}

TEST_F(BaseSqlite, ElCursorLeeMuchasFilasConNombresTiposYNulos) {
  // Twenty thousand rows are built in SQL by a recursive CTE. Row i has the product "P" followed
  // by i, the quantity i / 2.0, a date only when i is even, and cancelado equal to i % 3.
  auto db = AbreEmpresa(
      "CREATE TABLE movimientos(id INTEGER, producto CHAR(20), cantidad REAL, fecha DATETIME, cancelado BIT);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
      " INSERT INTO movimientos SELECT i, 'P' || i, i / 2.0, CASE WHEN i % 2 = 0 THEN '2024-01-02 03:04:05.000' END,"
      " i % 3 FROM n;");
  auto sentencia = db->Prepara("SELECT id, producto, cantidad, fecha, cancelado FROM movimientos ORDER BY id");
  Cursor& filas = sentencia->Abre();
  // Column types come from the declared names: CHAR gives Texto, REAL gives Doble, DATETIME gives
  // FechaHora and BIT gives Booleano, even though cancelado holds 0, 1 or 2.
  const std::vector<Columna> esperadas = {{"id", TipoDato::Entero},
                                          {"producto", TipoDato::Texto},
                                          {"cantidad", TipoDato::Doble},
                                          {"fecha", TipoDato::FechaHora},
                                          {"cancelado", TipoDato::Booleano}};
  ASSERT_EQ(filas.Columnas().size(), esperadas.size());
  for (std::size_t i = 0; i < esperadas.size(); ++i) {
    EXPECT_EQ(filas.Columnas()[i].nombre, esperadas[i].nombre);
    EXPECT_EQ(filas.Columnas()[i].tipo, esperadas[i].tipo) << esperadas[i].nombre;
  }
  std::int64_t leidas = 0;
  while (filas.Siguiente()) {
    ++leidas;
    // The ASSERTs inside the loop stop at the first bad row instead of reporting thousands of
    // failures. For row 3, for example, the checks expect id 3, "P3" and 1.5.
    ASSERT_EQ(filas.Entero(0), leidas);
    ASSERT_EQ(filas.Texto(1), "P" + std::to_string(leidas));
    ASSERT_EQ(filas.Doble(2), static_cast<double>(leidas) / 2);
    if (leidas % 2 == 0) {
      ASSERT_EQ(filas.Tipo(3), TipoDato::FechaHora);
      ASSERT_EQ(filas.Texto(3), "2024-01-02 03:04:05.000");
    } else {
      ASSERT_EQ(filas.Tipo(3), TipoDato::Nulo);
      ASSERT_EQ(filas.Texto(3), "");
    }
    ASSERT_EQ(filas.Tipo(4), TipoDato::Booleano);
  }
  EXPECT_EQ(leidas, 20000);
  // Past the last row Siguiente stays false, and reading a value is an Error.
  EXPECT_FALSE(filas.Siguiente());
  EXPECT_THROW(filas.Texto(0), Error);
}

// Declared type names map without regard to case, with or without a size in parentheses. Integer
// names give Entero; REAL, FLOAT, DOUBLE PRECISION, NUMERIC, DECIMAL and MONEY give Doble;
// character names give Texto; date names give FechaHora; BIT and BOOLEAN give Booleano; binary
// names give Binario. Any other name, and no declared type at all, give Nulo.
TEST_F(BaseSqlite, TiposDeclaradosSegunSuNombre) {
  const struct {
    const char* declarado;
    TipoDato tipo;
  } casos[] = {
      {"INTEGER", TipoDato::Entero},       {"bigint", TipoDato::Entero},       {"SMALLINT", TipoDato::Entero},
      {"REAL", TipoDato::Doble},           {"FLOAT", TipoDato::Doble},         {"DOUBLE PRECISION", TipoDato::Doble},
      {"NUMERIC(18,4)", TipoDato::Doble},  {"decimal", TipoDato::Doble},       {"MONEY", TipoDato::Doble},
      {"VARCHAR(30)", TipoDato::Texto},    {"NCHAR(3)", TipoDato::Texto},      {"TEXT", TipoDato::Texto},
      {"CLOB", TipoDato::Texto},           {"DATE", TipoDato::FechaHora},      {"DATETIME", TipoDato::FechaHora},
      {"TIMESTAMP", TipoDato::FechaHora},  {"BIT", TipoDato::Booleano},        {"BOOLEAN", TipoDato::Booleano},
      {"BLOB", TipoDato::Binario},         {"VARBINARY(16)", TipoDato::Binario}, {"UNIQUEIDENTIFIER", TipoDato::Nulo},
      {"", TipoDato::Nulo},
  };
  std::string crea = "CREATE TABLE tipos(";
  // Builds one column per case, named c0, c1, ..., each followed by its declared text; the last
  // case yields "c21 " with no type.
  for (std::size_t i = 0; i < std::size(casos); ++i)
    crea += (i ? ", c" : "c") + std::to_string(i) + " " + casos[i].declarado;
  auto db = AbreEmpresa(crea + ");");
  auto sentencia = db->Prepara("SELECT * FROM tipos");
  // The types are read right after Abre, before any row, so they come from the declarations alone.
  const auto& columnas = sentencia->Abre().Columnas();
  ASSERT_EQ(columnas.size(), std::size(casos));
  for (std::size_t i = 0; i < std::size(casos); ++i) EXPECT_EQ(columnas[i].tipo, casos[i].tipo) << casos[i].declarado;
}

TEST_F(BaseSqlite, ColumnasDeExpresionesDicenSuTipoEnCadaFila) {
  auto db = AbreEmpresa();
  // Expression columns have no declared type, so Columnas reports Nulo for all four; a column with
  // no alias is named by its expression text, here "1 + 1".
  auto sentencia = db->Prepara("SELECT 1 + 1, 'a' || 'b' AS texto, NULL AS nada, saldo * 2 FROM clientes ORDER BY id");
  Cursor& filas = sentencia->Abre();
  ASSERT_EQ(filas.Columnas().size(), 4u);
  EXPECT_EQ(filas.Columnas()[0].nombre, "1 + 1");
  EXPECT_EQ(filas.Columnas()[1].nombre, "texto");
  for (const auto& columna : filas.Columnas()) EXPECT_EQ(columna.tipo, TipoDato::Nulo) << columna.nombre;
  // Per row, Tipo reports the type of the stored value instead: 2 is Entero, "ab" is Texto, NULL
  // is Nulo, and saldo * 2 is Doble for Ana (21.0).
  ASSERT_TRUE(filas.Siguiente());
  EXPECT_EQ(filas.Tipo(0), TipoDato::Entero);
  EXPECT_EQ(filas.Tipo(1), TipoDato::Texto);
  EXPECT_EQ(filas.Tipo(2), TipoDato::Nulo);
  EXPECT_EQ(filas.Tipo(3), TipoDato::Doble);
  EXPECT_EQ(filas.Texto(0), "2");  // a number read as text
  EXPECT_EQ(filas.Tipo(0), TipoDato::Entero);  // and still a number after that
  ASSERT_TRUE(filas.Siguiente());
  EXPECT_EQ(filas.Tipo(3), TipoDato::Doble);
  // The third customer has a NULL saldo, so saldo * 2 is NULL on that row.
  ASSERT_TRUE(filas.Siguiente());
  EXPECT_EQ(filas.Tipo(3), TipoDato::Nulo);

  // Text read as a number converts the way SQLite does.
  auto conversion = db->Prepara("SELECT '17', ' 2.5', 'abc', '12abc'");
  Cursor& fila = conversion->Abre();
  ASSERT_TRUE(fila.Siguiente());
  // '17' gives 17, ' 2.5' skips the leading blank and gives 2.5, 'abc' has no leading number and
  // gives 0, and '12abc' keeps its numeric prefix, 12.
  EXPECT_EQ(fila.Entero(0), 17);
  EXPECT_EQ(fila.Doble(1), 2.5);
  EXPECT_EQ(fila.Entero(2), 0);
  EXPECT_EQ(fila.Entero(3), 12);
}

TEST_F(BaseSqlite, AbrirUnaSentenciaSinFilasFallaPeroLaEjecuta) {
  auto db = AbreEmpresa();
  // Abre on a statement that returns no rows throws, but the INSERT has already run by then: the
  // SELECT afterward finds Carla.
  auto inserta = db->Prepara("INSERT INTO clientes(id, nombre) VALUES (7, 'Carla')");
  try {
    inserta->Abre();
    FAIL() << "se esperaba db::Error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("no devolvió un conjunto de datos"));
  }
  EXPECT_EQ(Filas(db->Prepara("SELECT nombre FROM clientes WHERE id = 7")->Abre()), (Tabla{{"Carla"}}));
}

TEST_F(BaseSqlite, EjecutaDevuelveLasFilasAfectadasPorEsaSentencia) {
  auto db = AbreEmpresa();
  // Each count is that statement's own changes. The CREATE TABLE right after an UPDATE of 3 rows
  // gives 0, a SELECT gives 0, and the INSERT copies ids 2 and 3. The last DELETE removes the two
  // named customers, Ana and Beto, while the NULL name stays. A trailing comment after the
  // semicolon still leaves one statement.
  const struct {
    const char* sql;
    std::int64_t filas;
  } casos[] = {
      {"UPDATE clientes SET saldo = 1", 3},
      {"CREATE TABLE otra(x)", 0},  // not the count of the UPDATE before it
      {"DELETE FROM clientes WHERE id = 99", 0},
      {"SELECT * FROM clientes", 0},
      {"INSERT INTO otra SELECT id FROM clientes WHERE id > 1", 2},
      {"DELETE FROM clientes WHERE nombre IS NOT NULL;  -- fin", 2},
  };
  for (const auto& caso : casos) EXPECT_EQ(db->Prepara(caso.sql)->Ejecuta(), caso.filas) << caso.sql;
}

TEST_F(BaseSqlite, LasFallasDeSqliteLlevanSuMensaje) {
  // The unique index on nombre lets customer 3 keep its NULL, since SQLite treats NULLs as
  // distinct in a unique index, and makes a second Ana fail.
  auto db = AbreEmpresa("CREATE UNIQUE INDEX unico ON clientes(nombre);");
  const struct {
    const char* sql;
    const char* mensaje;
  } preparar[] = {
      {"SELEC * FROM clientes", "syntax error"},
      {"SELECT * FROM proveedores", "no such table: proveedores"},
      {"SELECT 1; SELECT 2", "más de una sentencia"},
      {"UPDATE clientes SET saldo = 0; DELETE FROM clientes", "más de una sentencia"},
      {"  -- nada", "vacía"},
  };
  // Each refused text fails in Prepara itself. Syntax errors and unknown tables carry SQLite's own
  // messages. The layer's own messages cover more than one statement, even when both are writes,
  // and a text holding only a comment.
  for (const auto& caso : preparar) {
    try {
      db->Prepara(caso.sql);
      ADD_FAILURE() << "se esperaba db::Error: " << caso.sql;
    } catch (const Error& e) {
      EXPECT_THAT(e.what(), HasSubstr(caso.mensaje)) << caso.sql;
    }
  }
  // This statement prepares without error; the constraint fails only when Ejecuta runs it.
  auto repetido = db->Prepara("INSERT INTO clientes(id, nombre) VALUES (8, 'Ana')");
  try {
    repetido->Ejecuta();
    ADD_FAILURE() << "se esperaba db::Error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("UNIQUE constraint failed"));
  }
  // A failed statement leaves the connection usable.
  EXPECT_EQ(db->Prepara("UPDATE clientes SET saldo = 0 WHERE id = 1;")->Ejecuta(), 1);
}

TEST_F(BaseSqlite, NoImponeLlavesForaneasYPasaABitacoraAnticipada) {
  // The file is made in rollback-journal mode, with foreign keys switched on only for that raw
  // connection. So the wal answer below must come from ConexionSqlite switching the mode itself.
  const std::string archivo = CreaBase(
      "empresa",
      "PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=ON;"
      "CREATE TABLE padres(id INTEGER PRIMARY KEY);"
      "CREATE TABLE hijos(id INTEGER, padre INTEGER REFERENCES padres(id));");
  ConexionSqlite db(archivo);
  // Company tables are written row by row in any order; orphans are allowed.
  EXPECT_EQ(db.Prepara("INSERT INTO hijos VALUES (1, 42)")->Ejecuta(), 1);
  // Readers and the writer of other sessions must not block each other.
  EXPECT_EQ(Filas(db.Prepara("PRAGMA journal_mode")->Abre()), (Tabla{{"wal"}}));
}

// Connections are given back and reused; what one left must not reach the next.
TEST_F(BaseSqlite, UnaConexionReutilizadaEmpiezaComoNueva) {
  // Each block ends a connection's life so that the next ConexionSqlite on the same file can
  // receive it again.
  const std::string archivo = CreaBase("reusada", "CREATE TABLE t(x); INSERT INTO t VALUES ('uno');");
  {
    ConexionSqlite db(archivo);
    db.IniciaTransaccion();
    db.Prepara("INSERT INTO t VALUES ('sin confirmar')")->Ejecuta();
  }  // dropped inside its transaction
  {
    ConexionSqlite db(archivo);
    // Only 'uno' is seen: the row inserted inside the dropped transaction was rolled back, not
    // committed.
    EXPECT_EQ(Filas(db.Prepara("SELECT x FROM t")->Abre()), (Tabla{{"uno"}}));
    db.IniciaTransaccion();  // no write lock left behind
    db.ConfirmaTransaccion();
  }
  // A file replaced under the same name (a restored backup) is read anew.
  fs::remove(archivo);
  // CreaBase makes a new file in place of the removed one; the connection opened next must read
  // 'restaurada', not anything kept from the earlier file.
  CreaBase("reusada", "CREATE TABLE t(x); INSERT INTO t VALUES ('restaurada');");
  ConexionSqlite db(archivo);
  EXPECT_EQ(Filas(db.Prepara("SELECT x FROM t")->Abre()), (Tabla{{"restaurada"}}));
}

// An idle connection keeps a small page cache, so that the next call does not
// read its pages again, and gives a large one back.
TEST_F(BaseSqlite, UnaConexionOciosaSoloConservaUnaCachePequena) {
  // Three thousand rows of 1000 random bytes each, roughly 3 MB of pages, far more than the 256
  // KiB allowed to stay cached.
  const std::string archivo = CreaBase("cache",
                                       "CREATE TABLE t(x);"
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                                       "INSERT INTO t SELECT randomblob(1000) FROM n;");
  const std::string pequena = "SELECT length(x) FROM t WHERE rowid = 1";
  const std::string grande = "SELECT count(*) FROM t WHERE length(x) > 0";
  // The connection that ran sql, taken back from the idle ones: its cache's
  // bytes, and the pages sql has to read again on it.
  const auto trasReposo = [&](const std::string& sql) {
    { ConexionSqlite(archivo).Prepara(sql)->Abre().Siguiente(); }
    // TomaConexionSqlite takes, by path and file identity, the idle connection that the temporary
    // above left when it was destroyed; ociosa.db is its raw handle.
    ConexionOciosa ociosa = TomaConexionSqlite(archivo, IdentidadDe(archivo));
    EXPECT_NE(ociosa.db, nullptr);
    int bytes = 0;
    int fallos = 0;
    int pico = 0;
    // CACHE_USED gives the bytes the idle cache holds. The CACHE_MISS call with reset 1 zeroes
    // that counter, so the read after running sql counts only the pages that run had to fetch
    // again.
    sqlite3_db_status(ociosa.db, SQLITE_DBSTATUS_CACHE_USED, &bytes, &pico, 0);
    sqlite3_db_status(ociosa.db, SQLITE_DBSTATUS_CACHE_MISS, &fallos, &pico, 1);
    EXPECT_EQ(sqlite3_exec(ociosa.db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_db_status(ociosa.db, SQLITE_DBSTATUS_CACHE_MISS, &fallos, &pico, 0);
    // The connection is handed back, so the idle set stays as it was.
    DevuelveConexionSqlite(archivo, IdentidadDe(archivo), std::move(ociosa));
    return std::pair(bytes, fallos);
  };
  // The small query's page was kept while the connection was idle, so rerunning it misses nothing;
  // after the large count, what stays cached must be under 256 KiB.
  EXPECT_EQ(trasReposo(pequena).second, 0) << "pages read again";
  EXPECT_LT(trasReposo(grande).first, 256 * 1024);
}

// A connection keeps the statements it prepared for the next use of the same
// text: the next use starts from the first row with no value bound, two users
// of one text at once do not share a statement, and a schema change, from
// this connection or another one, is seen as by a statement prepared afresh.
TEST_F(BaseSqlite, UnaSentenciaGuardadaNoTraeNadaDeSuUsoAnterior) {
  const auto db = AbreEmpresa();
  // An unbound :desde is NULL, and id >= NULL is never true. So when the reuse below finds no
  // rows, that shows the value 1 bound before was not carried over.
  const std::string desde = "SELECT nombre FROM clientes WHERE id >= :desde ORDER BY id";
  {
    auto s = db->Prepara(desde);
    s->Asigna("desde", std::int64_t{1});
    ASSERT_TRUE(s->Abre().Siguiente());
  }  // dropped in the middle of its rows
  EXPECT_EQ(Filas(db->Prepara(desde)->Abre()), Tabla{}) << "no value left bound";
  // primera stays open on its first row, Beto, while segunda prepares the same text. segunda must
  // be a separate statement that reads all three rows from id 1 without moving primera.
  auto primera = db->Prepara(desde);
  primera->Asigna("desde", std::int64_t{2});
  Cursor& filas = primera->Abre();
  ASSERT_TRUE(filas.Siguiente());
  auto segunda = db->Prepara(desde);
  segunda->Asigna("desde", std::int64_t{1});
  EXPECT_EQ(Filas(segunda->Abre()), (Tabla{{"Ana"}, {"Beto"}, {"NULL"}}));
  EXPECT_EQ(filas.Texto(0), "Beto") << "the first user's rows go on";
  // Both are released here, so no reading of clientes stays open through the schema changes below.
  primera.reset();
  segunda.reset();

  const std::string todo = "SELECT * FROM clientes WHERE id = 1";
  EXPECT_EQ(Filas(db->Prepara(todo)->Abre()), (Tabla{{"1", "Ana", "10.5"}}));
  db->Prepara("ALTER TABLE clientes ADD COLUMN rfc VARCHAR(13) DEFAULT 'XAXX'")->Ejecuta();
  EXPECT_EQ(Filas(db->Prepara(todo)->Abre()), (Tabla{{"1", "Ana", "10.5", "XAXX"}}));
  CreaBase("empresa", "DROP TABLE clientes; CREATE TABLE clientes(id INTEGER, otro TEXT); INSERT INTO clientes VALUES (1, 'nueva');");
  auto despues = db->Prepara(todo);
  Cursor& nuevas = despues->Abre();
  EXPECT_EQ(nuevas.Columnas().size(), 2u);
  EXPECT_EQ(Filas(nuevas), (Tabla{{"1", "nueva"}}));

  // Preparing the refused text twice checks that a refusal does not become an accepted kept
  // statement on its second use.
  for (int vez = 0; vez < 2; ++vez)
    EXPECT_THROW(db->Prepara("SELECT 1; DELETE FROM clientes"), Error) << "a refused text is refused every time";
}

// Reads sql as a caller that keeps its rendering of the rows would: the
// rendering kept, while one stands, else the rows read afresh and kept.
struct Lectura {
  // The rendering: each value followed by a semicolon.
  std::string texto;
  // Whether the rendering came from the one kept with the statement.
  bool recordada;
};
// Returns the kept rendering when Recordado gives one. Otherwise it reads every row, writes each
// value with a trailing ";" (Ana and Beto give "Ana;Beto;"), and offers the result through
// Recuerda. On an unchanged file the first call therefore answers false and the second true.
Lectura LeeRecordando(Conexion& db, const std::string& sql) {
  auto sentencia = db.Prepara(sql);
  if (const auto kept = sentencia->Recordado()) return {*kept, true};
  std::string texto;
  for (const auto& fila : Filas(sentencia->Abre()))
    for (const auto& valor : fila) texto += valor + ";";
  sentencia->Recuerda(std::make_shared<const std::string>(texto));
  return {texto, false};
}

// Runs sql on a connection of another user of the file.
void EnOtraConexion(const std::string& archivo, const char* sql) {
  // Uses the raw SQLite API, so the work comes from a connection outside the layer's idle set; the
  // ASSERT on open ends the function early if opening fails.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(archivo.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A rendering kept with a statement answers for its rows only until the
// rows could differ: any commit, from this connection or any other, or a
// temporary object of the connection's that hides the company's table.
TEST_F(BaseSqlite, UnaRepresentacionGuardadaValeHastaQueAlgoSeConfirma) {
  const std::string sql = "SELECT nombre FROM clientes WHERE nombre IS NOT NULL ORDER BY id";
  // Each case reads twice so that a rendering is kept, runs entretanto, and reads again. It then
  // checks whether the kept rendering was used and what the rows are. A read by another connection
  // leaves the rendering kept; any commit drops it, even one to an unrelated table.
  const struct {
    const char* caso;
    std::function<void(Conexion&, const std::string&)> entretanto;
    bool recordada;
    std::string despues;
  } casos[] = {
      {"nothing", [](Conexion&, const std::string&) {}, true, "Ana;Beto;"},
      {"another connection reads",
       [](Conexion&, const std::string& archivo) { EnOtraConexion(archivo, "SELECT * FROM clientes"); }, true,
       "Ana;Beto;"},
      {"another connection commits",
       [](Conexion&, const std::string& archivo) {
         EnOtraConexion(archivo, "UPDATE clientes SET nombre = 'Ana M' WHERE id = 1");
       },
       false, "Ana M;Beto;"},
      {"another connection commits to another table",
       [](Conexion&, const std::string& archivo) { EnOtraConexion(archivo, "CREATE TABLE otra(x)"); }, false,
       "Ana;Beto;"},
      {"this connection commits",
       [](Conexion& db, const std::string&) { db.Prepara("DELETE FROM clientes WHERE id = 2")->Ejecuta(); }, false,
       "Ana;"},
      // Its changes are no commit to the file either.
      {"a temporary table hides the company's",
       [&](Conexion& db, const std::string&) {
         // The temporary clientes hides the company's table for unqualified names, so the read in
         // between sees only Temporal. Since the final read gives "Temporal;Otra;", that
         // in-between rendering was not kept either.
         db.PreparaTextoLibre("CREATE TEMP TABLE clientes(id, nombre)")->Ejecuta();
         db.PreparaTextoLibre("INSERT INTO temp.clientes VALUES (8, 'Temporal')")->Ejecuta();
         EXPECT_EQ(LeeRecordando(db, sql).texto, "Temporal;");
         db.PreparaTextoLibre("INSERT INTO temp.clientes VALUES (9, 'Otra')")->Ejecuta();
       },
       false, "Temporal;Otra;"},
  };
  for (const auto& c : casos) {
    // Each case gets its own file, recuerdo0 to recuerdo5 by its index in casos, so no kept
    // rendering passes from one case to the next.
    const std::string archivo = CreaBase(std::string("recuerdo") + std::to_string(&c - casos),
                                         "CREATE TABLE clientes(id INTEGER PRIMARY KEY, nombre TEXT); INSERT INTO "
                                         "clientes VALUES (1, 'Ana'), (2, 'Beto');");
    ConexionSqlite db(archivo);
    ASSERT_FALSE(LeeRecordando(db, sql).recordada) << c.caso;
    ASSERT_TRUE(LeeRecordando(db, sql).recordada) << c.caso << ": kept while nothing changed";
    c.entretanto(db, archivo);
    const Lectura despues = LeeRecordando(db, sql);
    EXPECT_EQ(despues.recordada, c.recordada) << c.caso;
    EXPECT_EQ(despues.texto, c.despues) << c.caso;
  }
}

// Rows read inside a transaction may be its own uncommitted changes, rows
// read while another connection commits may be older or newer than the file
// after it, and rows of a statement with parameters depend on their values:
// none of them is kept.
TEST_F(BaseSqlite, NoSeGuardaLoQueNoEsElArchivoConfirmado) {
  const auto db = AbreEmpresa();
  const std::string sql = "SELECT nombre FROM clientes WHERE nombre IS NOT NULL ORDER BY id";
  EXPECT_EQ(LeeRecordando(*db, sql).texto, "Ana;Beto;");

  // Inside the transaction the read sees the uncommitted name. After the rollback, reading
  // "Ana;Beto;" again shows that this rendering was not kept.
  db->IniciaTransaccion();
  db->Prepara("UPDATE clientes SET nombre = 'Sin confirmar' WHERE id = 1")->Ejecuta();
  const Lectura dentro = LeeRecordando(*db, sql);
  EXPECT_FALSE(dentro.recordada);
  EXPECT_EQ(dentro.texto, "Sin confirmar;Beto;");
  db->RevierteTransaccion();
  EXPECT_EQ(LeeRecordando(*db, sql).texto, "Ana;Beto;") << "the rolled-back rows were not kept";

  const std::string sql2 = "SELECT nombre FROM clientes WHERE id < 3 ORDER BY id";
  {
    // The rows are read to their end, another connection then commits, and only after that is a
    // stale rendering offered. The rendering must be refused because the rows and it straddle a
    // commit, as the fresh "Ana;Nueva;" shows.
    auto sentencia = db->Prepara(sql2);
    Filas(sentencia->Abre());  // read to their end
    EnOtraConexion((carpeta_ / "empresa.db").string(), "UPDATE clientes SET nombre = 'Nueva' WHERE id = 2");
    sentencia->Recuerda(std::make_shared<const std::string>("filas de antes"));
  }
  const Lectura trasConfirmar = LeeRecordando(*db, sql2);
  EXPECT_FALSE(trasConfirmar.recordada) << "a commit between the rows and their rendering";
  EXPECT_EQ(trasConfirmar.texto, "Ana;Nueva;");

  const std::string conParametro = "SELECT nombre FROM clientes WHERE id = :id";
  // With a parameter nothing is kept: on the second pass, with id 2, Recordado is still null
  // although "Ana;" was offered on the first.
  for (const std::int64_t id : {1, 2}) {
    auto sentencia = db->Prepara(conParametro);
    sentencia->Asigna("id", id);
    EXPECT_EQ(sentencia->Recordado(), nullptr);
    Filas(sentencia->Abre());
    sentencia->Recuerda(std::make_shared<const std::string>("Ana;"));
  }
}

// A connection on which a caller's own text ran keeps no rendering until it
// is given back with nothing temporary left, and then keeps them again.
TEST_F(BaseSqlite, TrasUnTextoLibreSoloUnaConexionLimpiaGuarda) {
  const std::string archivo = CreaBase("libre", "CREATE TABLE t(x); INSERT INTO t VALUES ('uno');");
  const std::string sql = "SELECT x FROM t";
  {
    ConexionSqlite db(archivo);
    // Running a caller's own text marks this connection. So the rendering offered by the first
    // LeeRecordando is not kept, and the second call renders again.
    Filas(db.PreparaTextoLibre("SELECT count(*) FROM t")->Abre());
    LeeRecordando(db, sql);
    EXPECT_FALSE(LeeRecordando(db, sql).recordada);
  }
  ConexionSqlite db(archivo);  // the same connection, from the idle ones
  // Given back with nothing temporary left, the connection keeps renderings again: the first read
  // renders "uno;", and the second is served from the kept one.
  EXPECT_EQ(LeeRecordando(db, sql).texto, "uno;");
  EXPECT_TRUE(LeeRecordando(db, sql).recordada);
}

// What one caller leaves behind on a connection must not reach the next
// user of the file; a connection left as it was opened is still reused.
TEST_F(BaseSqlite, LoTemporalDeUnaConexionNoPasaALaSiguiente) {
  const std::string archivo = CreaBase("reusada", "CREATE TABLE t(x);");
  // Each temporary object is left behind by one connection: a table that hides t, a view, and a
  // trigger on main.t. Whether the next connection on the file is a cleared one or a different
  // one, it must list nothing in temp.sqlite_master.
  for (const char* temporal : {
           "CREATE TEMP TABLE t(x)",
           "CREATE TEMP VIEW v AS SELECT 'ajena' AS x",
           "CREATE TEMP TRIGGER altera AFTER INSERT ON main.t BEGIN UPDATE t SET x = 'alterada'; END",
       }) {
    {
      ConexionSqlite db(archivo);
      db.PreparaTextoLibre(temporal)->Ejecuta();
    }
    ConexionSqlite db(archivo);
    EXPECT_TRUE(Filas(db.Prepara("SELECT name FROM temp.sqlite_master")->Abre()).empty()) << temporal;
  }
  {
    ConexionSqlite db(archivo);
    // This connection is used only through Prepara and leaves nothing temporary behind.
    db.Prepara("INSERT INTO t VALUES ('propia')")->Ejecuta();
  }
  ConexionSqlite db(archivo);
  // last_insert_rowid() belongs to a connection, so the 1 here shows this is the connection that
  // inserted 'propia'; a newly opened connection would give 0.
  EXPECT_EQ(Filas(db.Prepara("SELECT last_insert_rowid(), x FROM t")->Abre()), (Tabla{{"1", "propia"}}))
      << "the clean connection is the same one, reused";
}

// The SQL console's texts run here too: nothing but the company's own file
// may be read or written, and the file keeps its journal and safety settings.
TEST_F(BaseSqlite, LaConexionNoSaleDeSuBaseDeDatos) {
  const std::string otra = CreaBase("otra", "CREATE TABLE secreto(x); INSERT INTO secreto VALUES ('clave');");
  const fs::path copia = carpeta_ / "copia.db";
  auto db = AbreEmpresa();
  // Each denied text would reach outside the file or change how it is stored or matched: attaching
  // another database, writing a copy, rebuilding the file, or changing the journal, sync, schema
  // writing, locking, temp directory, memory mapping, read-only mode or LIKE case. The last loads
  // an extension. All must fail with an authorization message.
  const std::string negadas[] = {
      "ATTACH DATABASE '" + otra + "' AS otra",
      "VACUUM INTO '" + copia.string() + "'",
      "VACUUM",
      "PRAGMA journal_mode = DELETE",
      "PRAGMA synchronous = OFF",
      "PRAGMA writable_schema = ON",
      "PRAGMA locking_mode = EXCLUSIVE",
      "PRAGMA temp_store_directory = '" + carpeta_.string() + "'",
      "PRAGMA main.mmap_size = 1048576",
      "PRAGMA query_only = 1",
      "PRAGMA case_sensitive_like = 1",
      std::string("SELECT load_extension('") + QUORVEX_EXTENSION_SQL + "')",
  };
  for (const std::string& sql : negadas) {
    try {
      db->PreparaTextoLibre(sql)->Ejecuta();
      ADD_FAILURE() << "se esperaba db::Error: " << sql;
    } catch (const Error& e) {
      EXPECT_THAT(e.what(), HasSubstr("authoriz")) << sql;  // "not authorized", "authorization denied"
    }
  }
  // No copy was written, the journal is still wal, and LIKE still ignores case, so 'a' LIKE 'A'
  // gives 1.
  EXPECT_FALSE(fs::exists(copia));
  EXPECT_EQ(Filas(db->Prepara("PRAGMA journal_mode")->Abre()), (Tabla{{"wal"}}));
  EXPECT_EQ(Filas(db->Prepara("SELECT 'a' LIKE 'A'")->Abre()), (Tabla{{"1"}}));

  // Everything else on the company's own database stays free.
  for (const char* sql :
       {"CREATE TABLE nueva(y)", "INSERT INTO nueva VALUES (1)", "UPDATE nueva SET y = 2", "DELETE FROM nueva",
        "DROP TABLE nueva", "PRAGMA table_info(clientes)", "SELECT name FROM pragma_table_info('clientes')",
        "PRAGMA integrity_check", "CREATE TEMP TABLE propia(z)", "SELECT nombre FROM clientes"})
    EXPECT_NO_THROW(db->PreparaTextoLibre(sql)->Ejecuta()) << sql;
}

TEST_F(BaseSqlite, LaIdentidadEsLaDelArchivoComoSeaQueSeNombre) {
  CreaBase("adDemo", "CREATE TABLE t(x);");
  CreaBase("otra", "CREATE TABLE t(x);");
  // Identidad follows the file, not the spelling: blanks, a different case and surrounding double
  // quotes in the catalog all lead to the same identity, and a different file leads to a different
  // one.
  const std::string identidad = AbreConexion(Cadena("SQLite", "adDemo"))->Identidad();
  for (const char* nombre : {" adDemo ", "ADDEMO", "addemo", "\"adDemo\""})
    EXPECT_EQ(AbreConexion(Cadena("SQLite", nombre))->Identidad(), identidad) << nombre;
  EXPECT_NE(AbreConexion(Cadena("SQLite", "otra"))->Identidad(), identidad);
}

TEST_F(BaseSqlite, ElNombreDeLaBaseNoDistingueMayusculas) {
  CreaBase("adDemo", "CREATE TABLE t(x);");
  CreaBase("Doble", "CREATE TABLE t(x);");
  CreaBase("DOBLE", "CREATE TABLE t(x);");
  // A directory named like a database file must not count as one, so CARPETA finds no database.
  fs::create_directory(carpeta_ / "carpeta.db");
  const struct {
    const char* base;
    const char* archivo;  // nullptr: an Error with the message below
    const char* mensaje;
  } casos[] = {
      {"adDemo", "adDemo.db", nullptr},
      {"ADDEMO", "adDemo.db", nullptr},
      {"addemo", "adDemo.db", nullptr},
      {"Doble", "Doble.db", nullptr},
      {"DOBLE", "DOBLE.db", nullptr},
      {"doble", nullptr, "Más de una base de datos se llama doble"},
      {"CARPETA", nullptr, "No existe la base de datos"},
      {"../ADDEMO", nullptr, "no válido"},
      {"..\\adDemo", nullptr, "no válido"},
  };
  for (const auto& caso : casos) {
    if (caso.archivo != nullptr) {
      // Besides the path, the result carries the identity that IdentidadDe gives for that file.
      const ArchivoBase hallado = ArchivoBaseDatos(carpeta_.string(), caso.base);
      EXPECT_EQ(hallado.ruta, (carpeta_ / caso.archivo).string()) << caso.base;
      EXPECT_EQ(hallado.identidad, IdentidadDe(carpeta_ / caso.archivo)) << caso.base;
      continue;
    }
    try {
      ArchivoBaseDatos(carpeta_.string(), caso.base);
      ADD_FAILURE() << "se esperaba db::Error: " << caso.base;
    } catch (const Error& e) {
      EXPECT_THAT(e.what(), HasSubstr(caso.mensaje)) << caso.base;
    }
  }
}

TEST_F(BaseSqlite, AbreConexionAbreLaBaseDeLaCarpeta) {
  CreaBase("ctEmpresa1", "CREATE TABLE t(x); INSERT INTO t VALUES ('uno');");
  CreaBase("ctEmpresa2", "CREATE TABLE t(x); INSERT INTO t VALUES ('dos');");
  // The provider name matches in any case, and the catalog's leading blank is trimmed; the file
  // chosen is ctEmpresa2, not its neighbor.
  for (const char* proveedor : {"SQLite", "sqlite", "SQLITE"}) {
    auto db = AbreConexion(Cadena(proveedor, " ctEmpresa2"));
    EXPECT_EQ(Filas(db->Prepara("SELECT x FROM t")->Abre()), (Tabla{{"dos"}})) << proveedor;
  }
}

TEST_F(BaseSqlite, AbreConexionFallaConMensajeClaro) {
  // A file with the .db extension whose content is not a database.
  std::ofstream(carpeta_ / "texto.db") << "esto no es una base de datos, aunque lo parezca por su nombre";
  const std::string faltante = (carpeta_ / "noexiste.db").string();
  const struct {
    std::string cadena;
    std::string mensaje;
  } casos[] = {
      {Cadena("SQLite", " noexiste"), faltante},
      {Cadena("SQLite", " "), "Initial Catalog"},
      {Cadena("SQLite", " ../noexiste"), "no válido: ../noexiste"},
      {"Provider=SQLite;Initial Catalog= noexiste;Data Source=", "Data Source"},
      {Cadena("SQLite", "texto"), "texto.db"},
      {Cadena("OtroMotor", " ctEmpresa1"), "Proveedor no disponible: OtroMotor"},
      {"", "Proveedor no disponible: "},
  };
  // An absent file is named in the message by its full path. A blank catalog or an empty Data
  // Source names the setting, and ../ is refused with the name given. A file that is not a
  // database is named. An unknown provider is named, and an empty one leaves nothing after the
  // colon.
  for (const auto& caso : casos) {
    try {
      AbreConexion(caso.cadena);
      ADD_FAILURE() << "se esperaba db::Error: " << caso.cadena;
    } catch (const Error& e) {
      EXPECT_THAT(e.what(), HasSubstr(caso.mensaje)) << caso.cadena;
    }
  }
  EXPECT_FALSE(fs::exists(faltante));  // never created by the attempt
  // Nor beside the folder, where ../noexiste would have pointed.
  EXPECT_FALSE(fs::exists(carpeta_.parent_path() / "noexiste.db"));
  // Opening the file directly does not create it either.
  EXPECT_THROW({ ConexionSqlite abierta(faltante); }, Error);
  EXPECT_FALSE(fs::exists(faltante));
}

TEST(CadenaConexion, SeLeePorPartes) {
  const struct {
    // Keys match without regard to case and with blanks around them, and values are trimmed. An
    // empty piece between semicolons is skipped and an unknown key is ignored. A key given twice
    // keeps its last value, so Provider ends as Otro. A value keeps any = after the first one, as
    // the first case's password does.
    const char* cadena;
    CadenaConexion partes;
  } casos[] = {
      {"Provider=SQLNCLI11.1;Persist Security Info=True;Password=s3cr=t;User ID=sa;Initial Catalog= ctEmpresa;"
       "Data Source=SERVIDOR\\COMPAC",
       {"SQLNCLI11.1", "s3cr=t", "sa", "ctEmpresa", "SERVIDOR\\COMPAC"}},
      {"provider=SQLite;DATA SOURCE=/srv/empresas;initial catalog=  adDemo  ;user id=;",
       {"SQLite", "", "", "adDemo", "/srv/empresas"}},
      {" Provider = SQLite ; ; Data Source = /a b/c ;Extended Properties=x;Provider=Otro",
       {"Otro", "", "", "", "/a b/c"}},
      {"", {}},
      // Quoted values keep ";", blanks and the other quote; a doubled quote is one.
      {"Password=\"a;b \"\"c\"\" \" ;User ID='o''neil';Data Source = \"x\"",
       {"", "a;b \"c\" ", "o'neil", "", "x"}},
  };
  for (const auto& caso : casos) {
    const CadenaConexion partes = LeeCadenaConexion(caso.cadena);
    EXPECT_EQ(partes.proveedor, caso.partes.proveedor) << caso.cadena;
    EXPECT_EQ(partes.contrasena, caso.partes.contrasena) << caso.cadena;
    EXPECT_EQ(partes.usuario, caso.partes.usuario) << caso.cadena;
    EXPECT_EQ(partes.catalogo, caso.partes.catalogo) << caso.cadena;
    EXPECT_EQ(partes.origen, caso.partes.origen) << caso.cadena;
  }
  // Three malformed strings: a piece with no =, an unclosed quote, and text after a closing quote.
  // Each must be an Error whose message leaves out the password's text.
  for (const char* mala : {"Provider=SQLite;Password=a;secretoXYZ;Data Source=x",
                           "Provider=SQLite;Password=\"secretoXYZ;Data Source=x",
                           "Provider=SQLite;Password=\"secreto\"XYZ;Data Source=x"}) {
    try {
      LeeCadenaConexion(mala);
      ADD_FAILURE() << "se esperaba db::Error: " << mala;
    } catch (const Error& e) {
      EXPECT_THAT(e.what(), Not(HasSubstr("secreto")));  // a password piece stays out of the message
    }
  }
}

// Whatever a value holds, it comes back as written into its own part and
// changes no other part.
TEST(CadenaConexion, CadaValorVuelveTalCualDeLaCadena) {
  // For each sample value and each of the five parts, a string is built with every part written
  // through ValorCadenaConexion after "= ", then parsed back. All five parts must match, so no
  // value may end early or spill into another key.
  const std::pair<const char*, std::string CadenaConexion::*> kPartes[] = {
      {"Provider", &CadenaConexion::proveedor}, {"Password", &CadenaConexion::contrasena},
      {"User ID", &CadenaConexion::usuario},    {"Initial Catalog", &CadenaConexion::catalogo},
      {"Data Source", &CadenaConexion::origen},
  };
  const CadenaConexion base{"SQLite", "clave", "sa", "adDemo", "/srv/empresas"};
  // The samples hold semicolons, blanks at both ends, either quote alone or doubled, and text
  // shaped like further keys. ValorCadenaConexion must write each of them so that the parser
  // returns it unchanged.
  for (const std::string valor :
       {"simple", "", "con;punto y coma", " blancos ", "\"comillas\"", "'una", "a\"b;c", "adDemo;Provider=Otro",
        "x;User ID=sa;Password=p", "adDemo\";Data Source=\"/", "a=b", "\t", "=;=", "\"", "''", "fin;"}) {
    for (const auto& [nombre, campo] : kPartes) {
      CadenaConexion esperada = base;
      // Only the part selected by the member pointer takes the sample; the others keep base's
      // values.
      esperada.*campo = valor;
      std::string cadena;
      for (const auto& [otro, suyo] : kPartes)
        cadena += std::string(otro) + "= " + ValorCadenaConexion(esperada.*suyo) + ";";
      const CadenaConexion leida = LeeCadenaConexion(cadena);
      for (const auto& [otro, suyo] : kPartes) EXPECT_EQ(leida.*suyo, esperada.*suyo) << otro << " in " << cadena;
    }
  }
  EXPECT_EQ(ValorCadenaConexion("simple"), "simple") << "ordinary values go as they are";
}

TEST(TablaMemoria, SeLeeComoCualquierCursor) {
  // A table of two text columns filled by hand; a row of the wrong width is an Error and is not
  // added.
  TablaMemoria tabla({"Error", "Error2"});
  tabla.AgregaFila({"falló la consulta", "12abc"});
  tabla.AgregaFila({" 2.5", "texto"});
  EXPECT_THROW(tabla.AgregaFila({"solo una"}), Error);

  ASSERT_EQ(tabla.Columnas().size(), 2u);
  EXPECT_EQ(tabla.Columnas()[0].nombre, "Error");
  EXPECT_EQ(tabla.Columnas()[1].tipo, TipoDato::Texto);
  EXPECT_THROW(tabla.Texto(0), Error);  // before the first row

  ASSERT_TRUE(tabla.Siguiente());
  EXPECT_EQ(tabla.Tipo(0), TipoDato::Texto);
  EXPECT_EQ(tabla.Texto(0), "falló la consulta");
  // Texts convert to numbers as in the SQLite cursor test: text with no leading number gives 0,
  // "12abc" gives 12, and " 2.5" gives 2.5.
  EXPECT_EQ(tabla.Entero(0), 0);
  EXPECT_EQ(tabla.Entero(1), 12);
  // A column index past the last column is an Error.
  EXPECT_THROW(tabla.Texto(2), Error);
  ASSERT_TRUE(tabla.Siguiente());
  EXPECT_EQ(tabla.Doble(0), 2.5);
  EXPECT_EQ(tabla.Texto(1), "texto");
  EXPECT_FALSE(tabla.Siguiente());
  // Once past the end, Siguiente stays false and reading stays an Error.
  EXPECT_FALSE(tabla.Siguiente());
  EXPECT_THROW(tabla.Texto(0), Error);
}

}  // namespace
}  // namespace quorvex::db
