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
// Bytes of page cache an idle connection may keep.
constexpr int kCacheConservada = 256 * 1024;

struct Ociosa {
  std::string archivo;
  IdentidadArchivo identidad;
  ConexionOciosa conexion;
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
std::vector<ConexionOciosa> Sobrantes(std::deque<Ociosa>& ociosas) {
  std::vector<ConexionOciosa> sobrantes;
  const auto limite = Reloj::now() - kVidaOciosa;
  while (!ociosas.empty() && (ociosas.size() > kMaximoOciosas || ociosas.front().desde < limite)) {
    sobrantes.push_back(std::move(ociosas.front().conexion));
    ociosas.pop_front();
  }
  return sobrantes;
}

// The statements first: a connection closes only once it has none.
void Cierra(ConexionOciosa conexion) {
  conexion.cache.reset();
  sqlite3_close_v2(conexion.db);
}

void Cierra(std::vector<ConexionOciosa> conexiones) {
  for (auto& conexion : conexiones) Cierra(std::move(conexion));
}

int Sentencias(sqlite3* db) {
  int cuantas = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s != nullptr; s = sqlite3_next_stmt(db, s)) ++cuantas;
  return cuantas;
}

// A temporary trigger would run on another caller's writes; a temporary table
// or view would hide the company's own of the same name.
bool ComoSeAbrio(const ConexionOciosa& conexion) {
  sqlite3* db = conexion.db;
  if (sqlite3_get_autocommit(db) == 0 || Sentencias(db) != conexion.cache->Cantidad()) return false;
  if (sqlite3_db_name(db, 2) != nullptr) return false;  // 0 is "main", 1 "temp"
  static const std::string kTemporales = "SELECT 1 FROM temp.sqlite_master LIMIT 1";
  CacheSentencias::Guardada temporales = conexion.cache->Toma(kTemporales);
  if (temporales.sentencia == nullptr &&
      sqlite3_prepare_v2(db, kTemporales.c_str(), -1, &temporales.sentencia, nullptr) != SQLITE_OK)
    return false;
  const bool ninguno = sqlite3_step(temporales.sentencia) == SQLITE_DONE;
  conexion.cache->Devuelve(kTemporales, std::move(temporales));
  return ninguno;
}

}  // namespace

ConexionOciosa TomaConexionSqlite(const std::string& archivo, IdentidadArchivo identidad) {
  if (identidad == IdentidadArchivo{}) return {};
  std::vector<ConexionOciosa> sobrantes;
  ConexionOciosa conexion;
  {
    Reserva& r = LaReserva();
    std::lock_guard bloqueo(r.guarda);
    auto& ociosas = r.ociosas;
    sobrantes = Sobrantes(ociosas);
    // The most recently used: its pages are the likeliest to be in memory.
    for (auto i = ociosas.rbegin(); i != ociosas.rend(); ++i) {
      if (i->archivo == archivo && i->identidad == identidad) {
        conexion = std::move(i->conexion);
        ociosas.erase(std::next(i).base());
        break;
      }
    }
  }
  Cierra(std::move(sobrantes));
  return conexion;
}

void DevuelveConexionSqlite(const std::string& archivo, IdentidadArchivo identidad, ConexionOciosa conexion) {
  if (!ComoSeAbrio(conexion)) {
    Cierra(std::move(conexion));
    return;
  }
  // Nothing a caller's text left can hide the company's tables any more.
  conexion.cache->ReanudaRecuerdos();
  // A large page cache goes back to the system; a small one stays warm:
  // releasing every cache made the next call read its pages again and the
  // heap shrink and grow (a call without a kept connection took 168 us
  // instead of 20).
  int usada = 0;
  int pico = 0;
  if (sqlite3_db_status(conexion.db, SQLITE_DBSTATUS_CACHE_USED, &usada, &pico, 0) != SQLITE_OK ||
      usada > kCacheConservada)
    sqlite3_db_release_memory(conexion.db);
  std::vector<ConexionOciosa> sobrantes;
  {
    Reserva& r = LaReserva();
    std::lock_guard bloqueo(r.guarda);
    r.ociosas.push_back({archivo, identidad, std::move(conexion), Reloj::now()});
    sobrantes = Sobrantes(r.ociosas);
  }
  Cierra(std::move(sobrantes));
}

}  // namespace quorvex::db
