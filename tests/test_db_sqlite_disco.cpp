// When a commit of the embedded back end reaches the disk: every commit
// before it is answered, a deferred one at EsperaDisco, and the log is still
// copied into the file as it grows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <iterator>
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

  // How much pCuenta (syncs or writes of the log) grew during pAccion.
  static int Durante(int (*pCuenta)(), const std::function<void()>& pAccion) {
    const int antes = pCuenta();
    pAccion();
    return pCuenta() - antes;
  }
  static int SincroniasDe(const std::function<void()>& pAccion) { return Durante(&SincroniasWal::Cuenta, pAccion); }
  static int EscriturasDe(const std::function<void()>& pAccion) { return Durante(&SincroniasWal::Escrituras, pAccion); }
  static int LecturasDe(const std::function<void()>& pAccion) { return Durante(&SincroniasWal::Lecturas, pAccion); }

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

// A commit reaches the log in one write, whatever its number of pages
// (below the grouping's limit), alone or in a transaction.
TEST_F(DiscoSqlite, CadaConfirmacionLlegaAlDiarioEnUnaEscritura) {
  auto conexion = AbreConDiario();
  auto insercion = conexion->Prepara("INSERT INTO t(dato) VALUES (zeroblob(:bytes))");
  const auto inserta = [&](std::int64_t bytes) {
    insercion->Asigna("bytes", Valor(bytes));
    insercion->Ejecuta();
  };
  EXPECT_EQ(EscriturasDe([&] { inserta(10); }), 1) << "one page";
  EXPECT_EQ(EscriturasDe([&] { inserta(5 * 4096); }), 1) << "six pages";
  EXPECT_EQ(EscriturasDe([&] {
              Transaccion transaccion(*conexion);
              inserta(10);
              inserta(3 * 4096);
              transaccion.Confirma();
            }),
            1)
      << "a transaction";
}

// After another connection's commit a connection reads its pages again: the
// ones in the log come from the process's mapping of it, not the file, and
// are the ones just committed, as two connections take turns.
TEST_F(DiscoSqlite, LoQueOtraConexionConfirmoSeLeeDelMapaDelDiario) {
  std::unique_ptr<Conexion> conexiones[] = {AbreConDiario(), Abre()};
  EXPECT_EQ(Filas(*conexiones[1]), 1);
  const int lecturas = LecturasDe([&] {
    for (int i = 1; i <= 20; ++i) {
      Inserta(*conexiones[i % 2], i);
      EXPECT_EQ(Filas(*conexiones[(i + 1) % 2]), i + 1) << "after commit " << i;
    }
  });
  EXPECT_EQ(lecturas, 0);
}

// What a commit wrote is in the files when it returns, before any sync: a
// copy of them, as a process that died then would leave them, holds every
// commit, from two connections taking turns, small and larger than what the
// log keeps back at once.
TEST_F(DiscoSqlite, LoConfirmadoEstaEnLosArchivosAlVolver) {
  std::unique_ptr<Conexion> conexiones[] = {AbreConDiario(), Abre()};
  for (auto& conexion : conexiones) conexion->DifiereDisco(true);
  const std::int64_t tamanos[] = {10, 3 * 4096, 10, 100 * 4096, 10};
  std::int64_t bytes = 0;
  for (std::size_t i = 0; i < std::size(tamanos); ++i) {
    Conexion& conexion = *conexiones[i % 2];
    auto insercion = conexion.Prepara("INSERT INTO t(dato) VALUES (zeroblob(:bytes))");
    insercion->Asigna("bytes", Valor(tamanos[i]));
    insercion->Ejecuta();
    bytes += tamanos[i];

    pruebas::DirectorioTemporal copia;
    const std::string base = (fs::path(copia.Ruta()) / "copia.db").string();
    fs::copy_file(archivo_, base);
    fs::copy_file(archivo_ + "-wal", base + "-wal");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(base.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* consulta = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), total(length(dato)) FROM t", -1, &consulta, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(consulta), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(consulta, 0), static_cast<std::int64_t>(i) + 2) << "commit " << i;
    EXPECT_EQ(sqlite3_column_int64(consulta, 1), bytes) << "commit " << i;
    sqlite3_finalize(consulta);
    sqlite3_close(db);
  }
  for (auto& conexion : conexiones) conexion->EsperaDisco();
}

// A commit whose log write fails, as on a full disk, is an error and leaves
// nothing behind; the next one, once the disk has room, is whole.
TEST_F(DiscoSqlite, UnaEscrituraFallidaDelDiarioNoConfirma) {
  auto conexion = AbreConDiario();
  auto lectora = Abre();
  SincroniasWal::FallaEscrituras(true);
  EXPECT_THROW(
      {
        Transaccion transaccion(*conexion);
        Inserta(*conexion, 1);
        Inserta(*conexion, 2);
        transaccion.Confirma();
      },
      Error);
  SincroniasWal::FallaEscrituras(false);
  EXPECT_EQ(Filas(*lectora), 1);
  Inserta(*conexion, 3);
  EXPECT_EQ(Filas(*lectora), 2);
  auto revision = lectora->Prepara("PRAGMA integrity_check");
  Cursor& fila = revision->Abre();
  ASSERT_TRUE(fila.Siguiente());
  EXPECT_EQ(fila.Texto(0), "ok");
}

}  // namespace
}  // namespace quorvex::db
