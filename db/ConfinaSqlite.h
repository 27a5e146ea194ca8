#pragma once
// What a statement on a company connection of the embedded back end may do:
// anything on the company's own database (read, write, create its tables, and
// temporary objects of its own), nothing beyond it. The statement texts of the
// SQL console are the callers' own, so the rule is the connection's, not the
// text's.
struct sqlite3;

namespace quorvex::db {

// Confines db from now on, for as long as it stays open: no other database
// attached (hence no VACUUM either, which attaches its copy), no PRAGMA that
// sets a value unless it only reports on a table or index of the database,
// no extension loaded, the schema trusted with innocuous functions only, and
// SQLite's defensive mode. Call it after the connection's own set-up, which
// needs some of what it forbids. Throws Error when SQLite refuses a setting.
void ConfinaSqlite(sqlite3* db);

}  // namespace quorvex::db
