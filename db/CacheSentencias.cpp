#include "db/CacheSentencias.h"

namespace quorvex::db {

CacheSentencias::~CacheSentencias() { Vacia(); }

sqlite3_stmt* CacheSentencias::Toma(const std::string& texto) {
  const auto it = guardadas_.find(texto);
  if (it == guardadas_.end()) return nullptr;
  sqlite3_stmt* sentencia = it->second;
  guardadas_.erase(it);
  return sentencia;
}

void CacheSentencias::Devuelve(const std::string& texto, sqlite3_stmt* sentencia) {
  sqlite3_reset(sentencia);
  sqlite3_clear_bindings(sentencia);
  if (guardadas_.contains(texto)) {
    sqlite3_finalize(sentencia);
    return;
  }
  if (guardadas_.size() >= kMaximo) Vacia();
  guardadas_.emplace(texto, sentencia);
}

void CacheSentencias::Vacia() {
  for (const auto& [texto, sentencia] : guardadas_) sqlite3_finalize(sentencia);
  guardadas_.clear();
}

}  // namespace quorvex::db
