/*
 * Keeps prepared SQLite statements keyed by their SQL text for reuse. Toma removes an entry so the
 * caller holds it, Devuelve resets it and stores it again, and Vacia finalizes everything.
 */
#include "db/CacheSentencias.h"

namespace quorvex::db {

CacheSentencias::~CacheSentencias() { Vacia(); }

CacheSentencias::Guardada CacheSentencias::Toma(const std::string& texto) {
  const auto it = guardadas_.find(texto);
  if (it == guardadas_.end()) return {};
  Guardada guardada = std::move(it->second);
  guardadas_.erase(it);
  return guardada;
}

void CacheSentencias::Devuelve(std::string texto, Guardada guardada) {
  sqlite3_reset(guardada.sentencia);
  sqlite3_clear_bindings(guardada.sentencia);
  // When the cache holds kMaximo entries and a new text arrives, the whole cache is emptied rather
  // than one entry evicted.
  if (guardadas_.size() >= kMaximo && !guardadas_.contains(texto)) Vacia();
  // The text is moved in: a movement's insert runs to kilobytes.
  if (!guardadas_.try_emplace(std::move(texto), std::move(guardada)).second) sqlite3_finalize(guardada.sentencia);
}

std::optional<IndiceWal::Cabecera> CacheSentencias::CabeceraIndice() const {
  if (sinRecuerdos_ || !indice_) return std::nullopt;
  return indice_->Lee();
}

void CacheSentencias::Vacia() {
  for (const auto& [texto, guardada] : guardadas_) sqlite3_finalize(guardada.sentencia);
  guardadas_.clear();
}

}  // namespace quorvex::db
