// When a commit of the embedded back end reaches the disk: every commit
// before it is answered, a deferred one at EsperaDisco, and the log is still
// copied into the file as it grows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "db/Sqlite.h"
#include "db/Transaccion.h"
#include "tests/DirectorioTemporal.h"
#include "tests/SincroniasWal.h"

namespace quorvex::db {
namespace {

namespace fs = std::filesystem;
using pruebas::SincroniasWal;

class DiscoSqlite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SincroniasWal::Instala());
    archivo_ = (fs::path(dir_.Ruta()) / "empresa.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(archivo_.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE t(id INTEGER PRIMARY KEY, dato BLOB)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }

  std::unique_ptr<Conexion> Abre() const { return std::make_unique<ConexionSqlite>(archivo_); }

  // Open, with the log begun: a new log's first commit also syncs its header,
  // once per log, which is not what these tests count.
  std::unique_ptr<Conexion> AbreConDiario() const {
    auto conexion = Abre();
    Inserta(*conexion, 0);
    return conexion;
  }

  static void Inserta(Conexion& conexion, int id) {
    auto insercion = conexion.Prepara("INSERT INTO t(id) VALUES (:id)");
    insercion->Asigna("id", Valor(std::int64_t{id}));
    insercion->Ejecuta();
  }

  static std::int64_t Filas(Conexion& conexion) {
    auto consulta = conexion.Prepara("SELECT count(*) FROM t");
    Cursor& fila = consulta->Abre();
    return fila.Siguiente() ? fila.Entero(0) : -1;
  }

  // The syncs of the log during pAccion.
  static int SincroniasDe(const std::function<void()>& pAccion) {
    const int antes = SincroniasWal::Cuenta();
    pAccion();
    return SincroniasWal::Cuenta() - antes;
  }

  pruebas::DirectorioTemporal dir_;
  std::string archivo_;
};

// A commit that is not deferred is on disk when its statement returns, be it
// a statement on its own or a confirmed transaction.
TEST_F(DiscoSqlite, CadaConfirmacionLlegaAlDiscoAntesDeVolver) {
  auto conexion = AbreConDiario();
  const struct {
    const char* caso;
    std::function<void()> escritura;
  } casos[] = {
      {"sentencia sola", [&] { Inserta(*conexion, 1); }},
      {"transacción",
       [&] {
         Transaccion transaccion(*conexion);
         Inserta(*conexion, 2);
         Inserta(*conexion, 3);
         transaccion.Confirma();
       }},
  };
  for (const auto& c : casos) EXPECT_EQ(SincroniasDe(c.escritura), 1) << c.caso;
  EXPECT_EQ(SincroniasDe([&] { Filas(*conexion); }), 0) << "a read has nothing to sync";
}

// Deferred, the commit is seen by other connections at once and reaches the
// disk at EsperaDisco, once; afterwards commits sync on their own again.
TEST_F(DiscoSqlite, LaConfirmacionDiferidaLlegaAlDiscoEnEsperaDisco) {
  auto escritora = AbreConDiario();
  auto lectora = Abre();
  escritora->DifiereDisco(true);
  EXPECT_EQ(SincroniasDe([&] {
              Transaccion transaccion(*escritora);
              Inserta(*escritora, 1);
              transaccion.Confirma();
            }),
            0);
  EXPECT_EQ(Filas(*lectora), 2);
  escritora->DifiereDisco(false);
  EXPECT_EQ(SincroniasDe([&] { escritora->EsperaDisco(); }), 1);
  EXPECT_EQ(SincroniasDe([&] { escritora->EsperaDisco(); }), 0) << "nothing left to sync";
  EXPECT_EQ(SincroniasDe([&] { Inserta(*escritora, 2); }), 1);
}

// A connection given back with a deferred commit still owed syncs it first:
// the next user of the connection must not inherit the debt.
TEST_F(DiscoSqlite, LaConexionDevueltaNoDejaNadaSinSincronizar) {
  auto conexion = AbreConDiario();
  conexion->DifiereDisco(true);
  Inserta(*conexion, 1);
  EXPECT_EQ(SincroniasDe([&] { conexion.reset(); }), 1);
}

// The commit hook that syncs replaces SQLite's own, which also copied the log
// into the file every thousand pages; without that the log grows forever.
TEST_F(DiscoSqlite, ElDiarioSigueCopiandoseALaBase) {
  constexpr int kPagina = 4096;
  constexpr int kTransacciones = 40;
  constexpr int kPaginasPorTransaccion = 100;
  auto conexion = Abre();
  auto insercion = conexion->Prepara("INSERT INTO t(dato) VALUES (zeroblob(:bytes))");
  for (int i = 0; i < kTransacciones; ++i) {
    insercion->Asigna("bytes", Valor(std::int64_t{kPaginasPorTransaccion * kPagina}));
    insercion->Ejecuta();
  }
  // Every page written once, without checkpoints, would leave a log of 4,000
  // pages; with them it restarts after about a thousand.
  EXPECT_LT(fs::file_size(archivo_ + "-wal"), std::uintmax_t{2000} * kPagina);
}

}  // namespace
}  // namespace quorvex::db
