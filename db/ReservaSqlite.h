#pragma once
// Idle SQLite connections kept for reuse. A REST session gives its company
// connection back after each call, so idle sessions hold no open files and a
// call does not pay the opening of the file and the registration of the SQL
// functions each time.
#include <memory>
#include <string>

#include "base/Utiles.h"
#include "db/CacheSentencias.h"

namespace quorvex::db {

// An idle connection and the statements it keeps (db/CacheSentencias.h).
struct ConexionOciosa {
  sqlite3* db = nullptr;
  std::shared_ptr<CacheSentencias> cache;
};

// An idle connection to that very file (the identity it had when opened:
// a file replaced under the same path is another file); db is nullptr when
// there is none.
ConexionOciosa TomaConexionSqlite(const std::string& archivo, IdentidadArchivo identidad);

// Keeps an idle connection for reuse, with the statements kept in `cache`
// (no other user may hold `cache`), when it is as it was opened: no open
// transaction, no statement but those kept, nothing temporary (tables, views,
// triggers, indexes), no other database attached. Its settings cannot have changed: its
// authorizer refuses every PRAGMA that sets one (db/ConfinaSqlite.h). Any
// other connection is closed (once its last statement is finalised), so that
// what one caller left never reaches the next. The oldest idle ones are
// closed beyond a few dozen or after some minutes idle.
void DevuelveConexionSqlite(const std::string& archivo, IdentidadArchivo identidad, ConexionOciosa conexion);

}  // namespace quorvex::db
