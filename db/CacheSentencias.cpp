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

void CacheSentencias::Devuelve(std::string texto, sqlite3_stmt* sentencia) {
  sqlite3_reset(sentencia);
  sqlite3_clear_bindings(sentencia);
  if (guardadas_.size() >= kMaximo && !guardadas_.contains(texto)) Vacia();
  // The text is moved in: a movement's insert runs to kilobytes.
  if (!guardadas_.try_emplace(std::move(texto), sentencia).second) sqlite3_finalize(sentencia);
}

void CacheSentencias::Vacia() {
  for (const auto& [texto, sentencia] : guardadas_) sqlite3_finalize(sentencia);
  guardadas_.clear();
}

}  // namespace quorvex::db
