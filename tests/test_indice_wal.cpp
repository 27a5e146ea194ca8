#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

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
  sqlite3* Db() const { return db_; }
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
  EXPECT_FALSE(IndiceWal(conexion.Db()).Lee());
  EXPECT_FALSE(std::filesystem::exists(ruta.string() + "-shm"));
}

// The header stands still while only reads happen and moves with every
// commit of another connection, also the first commit after a checkpoint
// emptied the log, which starts it over from its first frame.
TEST(IndiceWal, CadaCommitMueveLaCabeceraYUnaLecturaNo) {
  DirectorioTemporal directorio;
  const auto ruta = directorio.Ruta() / "wal.db";
  Conexion propia(ruta);
  propia.Ejecuta("PRAGMA journal_mode=WAL; CREATE TABLE t (x); INSERT INTO t VALUES (0)");
  const IndiceWal indice(propia.Db());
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

// Whether this process holds a POSIX lock on the index's lock bytes (SQLite's
// dead-man switch and its readers' marks, bytes 120 to 128 of the unix VFS's
// index), as another open file description sees it: an OFD lock conflicts
// with them even within the process that holds them.
bool IndiceBloqueado(int fd) {
  struct flock consulta {};
  consulta.l_type = F_WRLCK;
  consulta.l_whence = SEEK_SET;
  consulta.l_start = 120;
  consulta.l_len = 9;
  EXPECT_EQ(fcntl(fd, F_OFD_GETLK, &consulta), 0);
  return consulta.l_type != F_UNLCK;
}

// Closing any descriptor of a file releases every POSIX lock the process
// holds on it. Without its dead-man switch another process would take the
// index for abandoned and start it over under this one's readers.
TEST(IndiceWal, NoSueltaLosBloqueosDeSqlite) {
  DirectorioTemporal directorio;
  const auto ruta = directorio.Ruta() / "wal.db";
  Conexion propia(ruta);
  propia.Ejecuta("PRAGMA journal_mode=WAL; CREATE TABLE t (x)");
  // Closed last: it would release them too.
  const int testigo = open((ruta.string() + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(testigo, 0);
  ASSERT_TRUE(IndiceBloqueado(testigo));
  {
    const IndiceWal indice(propia.Db());
    EXPECT_TRUE(indice.Lee());
  }
  EXPECT_TRUE(IndiceBloqueado(testigo));
  close(testigo);
}

}  // namespace
}  // namespace quorvex::db
