#include "db/ConfinaSqlite.h"

#include <sqlite3.h>

#include <array>
#include <string_view>

#include "base/Utiles.h"
#include "db/Valor.h"

namespace quorvex::db {
namespace {

// The PRAGMAs whose argument names what they report on, not a new value.
constexpr std::array<std::string_view, 10> kPragmasQueInforman{
    "foreign_key_check", "foreign_key_list", "index_info", "index_list", "index_xinfo",
    "integrity_check",   "quick_check",      "table_info", "table_list", "table_xinfo",
};

bool InformaSobre(const char* pragma) {
  for (std::string_view nombre : kPragmasQueInforman)
    if (IgualSinMayusculas(pragma, nombre)) return true;
  return false;
}

// Another database (the configuration store, any file the process can reach)
// is only ever reached through ATTACH: VACUUM INTO attaches its copy too. A
// PRAGMA without a value reads a setting; with one, it changes the file, its
// journal or the connection, which the next user of a reused connection
// would inherit.
int Autoriza(void*, int accion, const char* primero, const char* segundo, const char*, const char*) {
  switch (accion) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      return SQLITE_DENY;
    case SQLITE_PRAGMA:
      return segundo == nullptr || InformaSobre(primero) ? SQLITE_OK : SQLITE_DENY;
    default:
      return SQLITE_OK;
  }
}

void Fija(sqlite3* db, int opcion, int valor) {
  if (sqlite3_db_config(db, opcion, valor, nullptr) != SQLITE_OK) throw Error(sqlite3_errmsg(db));
}

}  // namespace

void ConfinaSqlite(sqlite3* db) {
  Fija(db, SQLITE_DBCONFIG_DEFENSIVE, 1);
  Fija(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
  // Both the C interface and the SQL function load_extension().
  if (sqlite3_enable_load_extension(db, 0) != SQLITE_OK) throw Error(sqlite3_errmsg(db));
  if (sqlite3_set_authorizer(db, Autoriza, nullptr) != SQLITE_OK) throw Error(sqlite3_errmsg(db));
}

}  // namespace quorvex::db
