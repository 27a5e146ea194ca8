#include "db/ReservaSqlite.h"

#include <sqlite3.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <vector>

namespace quorvex::db {
namespace {

using Reloj = std::chrono::steady_clock;

// All files together: each connection holds up to three descriptors (the
// database, its write-ahead log and the shared index).
constexpr std::size_t kMaximoOciosas = 48;
constexpr auto kVidaOciosa = std::chrono::minutes(5);

struct Ociosa {
  std::string archivo;
  IdentidadArchivo identidad;
  sqlite3* db;
  Reloj::time_point desde;
};

struct Reserva {
  std::mutex guarda;
  std::deque<Ociosa> ociosas;  // oldest first
};

// Never destroyed: a connection may still come back while the program ends.
Reserva& LaReserva() {
  static auto* reserva = new Reserva;
  return *reserva;
}

// Takes out what is beyond the limits, for closing outside the lock.
std::vector<sqlite3*> Sobrantes(std::deque<Ociosa>& ociosas) {
  std::vector<sqlite3*> sobrantes;
  const auto limite = Reloj::now() - kVidaOciosa;
  while (!ociosas.empty() && (ociosas.size() > kMaximoOciosas || ociosas.front().desde < limite)) {
    sobrantes.push_back(ociosas.front().db);
    ociosas.pop_front();
  }
  return sobrantes;
}

void Cierra(const std::vector<sqlite3*>& conexiones) {
  for (sqlite3* db : conexiones) sqlite3_close_v2(db);
}

// A temporary trigger would run on another caller's writes; a temporary table
// or view would hide the company's own of the same name.
bool ComoSeAbrio(sqlite3* db) {
  if (sqlite3_get_autocommit(db) == 0 || sqlite3_next_stmt(db, nullptr) != nullptr) return false;
  if (sqlite3_db_name(db, 2) != nullptr) return false;  // 0 is "main", 1 "temp"
  sqlite3_stmt* temporales = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM temp.sqlite_master LIMIT 1", -1, &temporales, nullptr) != SQLITE_OK)
    return false;
  const bool ninguno = sqlite3_step(temporales) == SQLITE_DONE;
  sqlite3_finalize(temporales);
  return ninguno;
}

}  // namespace

sqlite3* TomaConexionSqlite(const std::string& archivo, IdentidadArchivo identidad) {
  if (identidad == IdentidadArchivo{}) return nullptr;
  std::vector<sqlite3*> sobrantes;
  sqlite3* db = nullptr;
  {
    Reserva& r = LaReserva();
    std::lock_guard bloqueo(r.guarda);
    auto& ociosas = r.ociosas;
    sobrantes = Sobrantes(ociosas);
    // The most recently used: its pages are the likeliest to be in memory.
    for (auto i = ociosas.rbegin(); i != ociosas.rend(); ++i) {
      if (i->archivo == archivo && i->identidad == identidad) {
        db = i->db;
        ociosas.erase(std::next(i).base());
        break;
      }
    }
  }
  Cierra(sobrantes);
  return db;
}

void DevuelveConexionSqlite(const std::string& archivo, IdentidadArchivo identidad, sqlite3* db) {
  if (!ComoSeAbrio(db)) {
    sqlite3_close_v2(db);
    return;
  }
  sqlite3_db_release_memory(db);
  std::vector<sqlite3*> sobrantes;
  {
    Reserva& r = LaReserva();
    std::lock_guard bloqueo(r.guarda);
    r.ociosas.push_back({archivo, identidad, db, Reloj::now()});
    sobrantes = Sobrantes(r.ociosas);
  }
  Cierra(sobrantes);
}

}  // namespace quorvex::db
