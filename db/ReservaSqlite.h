#pragma once
// Idle SQLite connections kept for reuse. A REST session gives its company
// connection back after each call, so idle sessions hold no open files and a
// call does not pay the opening of the file and the registration of the SQL
// functions each time.
#include <string>

#include "base/Utiles.h"

struct sqlite3;

namespace quorvex::db {

// An idle connection to that very file (the identity it had when opened:
// a file replaced under the same path is another file), or nullptr.
sqlite3* TomaConexionSqlite(const std::string& archivo, IdentidadArchivo identidad);

// Keeps an idle connection for reuse when it is as it was opened: no open
// transaction, no live statement, nothing temporary (tables, views, triggers,
// indexes), no other database attached. Its settings cannot have changed: its
// authorizer refuses every PRAGMA that sets one (db/ConfinaSqlite.h). Any
// other connection is closed (once its last statement is finalised), so that
// what one caller left never reaches the next. The oldest idle ones are
// closed beyond a few dozen or after some minutes idle.
void DevuelveConexionSqlite(const std::string& archivo, IdentidadArchivo identidad, sqlite3* db);

}  // namespace quorvex::db
