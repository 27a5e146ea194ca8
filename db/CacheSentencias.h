#pragma once
// The statements a connection prepared, kept for the next call that runs the
// same text: a listing or a write prepares the same few texts on every call,
// and translating, preparing and checking one cost more than running it.
// SQLite prepares a kept statement again by itself after a schema change.
//
// Owned by one connection and used with it, by one thread at a time; an idle
// connection's goes with it to the reserve (db/ReservaSqlite.h).
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/Conexion.h"
#include "db/IndiceWal.h"

namespace quorvex::db {

class CacheSentencias {
 public:
  CacheSentencias() = default;
  // Finalizes every statement kept.
  ~CacheSentencias();
  CacheSentencias(const CacheSentencias&) = delete;
  CacheSentencias& operator=(const CacheSentencias&) = delete;

  // The rendering of a statement's rows that a caller kept
  // (Sentencia::Recuerda), with the index header of the file as of those rows.
  struct Recuerdo {
    std::shared_ptr<const std::string> texto;
    IndiceWal::Cabecera cabecera{};
  };
  // A statement with the names of its parameters once they were looked up:
  // SQLite finds a parameter by name or number only by going through all.
  // Its result's columns likewise, with the preparation they were read in
  // (SQLite prepares a statement again after a schema change), and what a
  // caller kept of its rows.
  struct Guardada {
    sqlite3_stmt* sentencia = nullptr;
    std::vector<std::string> parametros{};  // in order, without their ':'; empty until looked up
    std::vector<Columna> columnas{};
    int preparacion = -1;  // SQLITE_STMTSTATUS_REPREPARE when columnas were read; -1: not read
    Recuerdo recuerdo{};
  };

  // The statement kept for that text, taken out (a second user of the same
  // text prepares its own); sentencia is nullptr when there is none.
  Guardada Toma(const std::string& texto);
  // Keeps a statement taken or prepared for that text, reset and without
  // bindings, so that nothing of this run reaches the next; finalizes it
  // when another is kept for the text already.
  void Devuelve(std::string texto, Guardada guardada);
  // Statements kept.
  int Cantidad() const { return static_cast<int>(guardadas_.size()); }

  // The header of the connection's WAL index as it stands now
  // (db/IndiceWal.h), which renderings are kept against; nullopt without
  // AbreIndice or once SinRecuerdos ran.
  std::optional<IndiceWal::Cabecera> CabeceraIndice() const;
  // Finds the index of db, the connection this cache belongs to, once it
  // read in WAL mode (SQLite maps the index at that first read).
  void AbreIndice(sqlite3* db) { indice_.emplace(db); }
  // A caller's text may leave temporary objects that hide the database's own
  // tables without any commit to the file: from then on no rendering is kept
  // or given back for this connection, until ReanudaRecuerdos.
  void SinRecuerdos() { sinRecuerdos_ = true; }
  // Once the connection is found to hold nothing temporary.
  void ReanudaRecuerdos() { sinRecuerdos_ = false; }

 private:
  // Texts with values written into them are each used once; beyond this
  // many the cache starts afresh instead of growing.
  static constexpr std::size_t kMaximo = 64;

  void Vacia();

  std::unordered_map<std::string, Guardada> guardadas_;
  std::optional<IndiceWal> indice_;
  bool sinRecuerdos_ = false;
};

}  // namespace quorvex::db
