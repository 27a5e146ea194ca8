#pragma once
// The embedded back end: each company database is one SQLite file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "db/Conexion.h"
#include "db/ReservaSqlite.h"
#include "db/SincroniaGrupal.h"

struct sqlite3;

namespace quorvex::db {

// A connection confined to its file (db/ConfinaSqlite.h). Used by one thread
// at a time.
class ConexionSqlite final : public Conexion {
 public:
  // Opens an existing database file for reading and writing, or takes an idle
  // connection to it; a missing file is an Error and is never created.
  // `identidad` is the file's as the caller found it (IdentidadDe): an idle
  // connection to another file once under the same path is not taken.
  ConexionSqlite(const std::string& archivo, IdentidadArchivo identidad);
  explicit ConexionSqlite(const std::string& archivo) : ConexionSqlite(archivo, IdentidadDe(archivo)) {}
  // Gives the connection and its kept statements to the idle reserve, which
  // keeps them only when it is as it was opened (db/ReservaSqlite.h).
  ~ConexionSqlite() override;
  ConexionSqlite(const ConexionSqlite&) = delete;
  ConexionSqlite& operator=(const ConexionSqlite&) = delete;

  // One statement per text; a second one is an Error rather than ignored.
  // The statement goes back to the connection's cache when dropped and
  // serves the next Prepara of the same text.
  std::unique_ptr<Sentencia> Prepara(std::string_view sql) override;
  // As Prepara, never cached: the confinement and the reserve's check hold
  // for every text.
  std::unique_ptr<Sentencia> PreparaTextoLibre(std::string_view sql) override;
  // The file's identity on disk (device and inode).
  std::string Identidad() override;
  void IniciaTransaccion() override;
  void ConfirmaTransaccion() override;
  void RevierteTransaccion() override;
  void DifiereDisco(bool difiere) override;
  void EsperaDisco() override;

 private:
  // SQLite's hook after each commit to the write-ahead log (datos: the
  // ConexionSqlite, or nullptr once the connection is given back).
  static int TrasConfirmar(void* datos, sqlite3* db, const char* base, int paginas);
  void Ejecuta(const char* sql);
  std::unique_ptr<Sentencia> PreparaNueva(std::string sql, std::weak_ptr<CacheSentencias> cache);

  std::string archivo_;
  IdentidadArchivo identidad_;
  sqlite3* db_ = nullptr;
  // Shared with the statements handed out, which may outlive the connection.
  std::shared_ptr<CacheSentencias> cache_;
  bool difiereDisco_ = false;
  std::uint64_t pendiente_ = 0;                 // the commit whose log sync EsperaDisco owes; 0: none
  std::shared_ptr<SincroniaGrupal> sincronia_;  // while one is owed
};

// The journal mode that a journal_mode PRAGMA answers ("wal", "delete"...):
// the file's mode after it; empty when it fails.
std::string ModoDiario(sqlite3* db, const char* pragma);

// sqlite3_open_v2, with SQLite's process-wide settings made before the first
// file is opened. Every SQLite file the program opens is opened through it.
// With `walAgrupado`, through the file system that writes each commit to the
// log in one call (db/WalAgrupado.h), whose condition the caller keeps.
int AbreArchivoSqlite(const std::string& archivo, sqlite3** db, int opciones, bool walAgrupado = false);

// Database `base` of the folder `carpeta`: the file carpeta/base.db, the
// name matched without regard to case (ArchivoBaseDatos).
std::unique_ptr<Conexion> AbreSqlite(const std::string& carpeta, const std::string& base);

}  // namespace quorvex::db
