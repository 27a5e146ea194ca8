#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "DirectorioTemporal.h"
#include "db/IndiceWal.h"

namespace quorvex::db {
namespace {

using pruebas::DirectorioTemporal;

class Conexion {
 public:
  explicit Conexion(const std::filesystem::path& ruta) {
    EXPECT_EQ(sqlite3_open(ruta.c_str(), &db_), SQLITE_OK);
    sqlite3_busy_timeout(db_, 5000);
  }
  ~Conexion() { sqlite3_close(db_); }
  Conexion(const Conexion&) = delete;
  Conexion& operator=(const Conexion&) = delete;
  void Ejecuta(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(IndiceWal, SinIndiceNoAfirmaNada) {
  DirectorioTemporal directorio;
  const auto ruta = directorio.Ruta() / "diario.db";
  Conexion conexion(ruta);
  conexion.Ejecuta("CREATE TABLE t (x)");  // rollback journal: no index file
  EXPECT_FALSE(IndiceWal(ruta).Lee());
  EXPECT_FALSE(IndiceWal(directorio.Ruta() / "no_existe.db").Lee());
}

// The header stands still while only reads happen and moves with every
// commit of another connection, also the first commit after a checkpoint
// emptied the log, which starts it over from its first frame.
TEST(IndiceWal, CadaCommitMueveLaCabeceraYUnaLecturaNo) {
  DirectorioTemporal directorio;
  const auto ruta = directorio.Ruta() / "wal.db";
  Conexion propia(ruta);
  propia.Ejecuta("PRAGMA journal_mode=WAL; CREATE TABLE t (x); INSERT INTO t VALUES (0)");
  const IndiceWal indice(ruta);
  Conexion otra(ruta);

  auto anterior = indice.Lee();
  ASSERT_TRUE(anterior);
  for (const char* antes : {"", "PRAGMA wal_checkpoint(TRUNCATE);", "PRAGMA wal_checkpoint(RESTART);", ""}) {
    otra.Ejecuta("SELECT * FROM t");
    propia.Ejecuta("SELECT * FROM t");
    EXPECT_EQ(indice.Lee(), anterior) << antes;
    otra.Ejecuta(std::string(antes) + "UPDATE t SET x = x + 1");
    const auto ahora = indice.Lee();
    ASSERT_TRUE(ahora);
    EXPECT_NE(ahora, anterior) << antes;
    anterior = ahora;
  }
}

}  // namespace
}  // namespace quorvex::db
