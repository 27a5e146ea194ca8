/*
 * Numbers each commit as its log writes return, and lets one caller at a time sync the log, while
 * callers whose commit falls inside a sync under way wait for its result.
 */
#include "db/SincroniaGrupal.h"

#include <sqlite3.h>

#include <algorithm>

#include "db/PorArchivo.h"

namespace quorvex::db {

std::uint64_t SincroniaGrupal::Escrita() {
  std::lock_guard bloqueo(mutex_);
  return ++escritas_;
}

int SincroniaGrupal::Asegura(std::uint64_t numero, const std::function<int()>& sincroniza) {
  std::unique_lock bloqueo(mutex_);
  while (aseguradas_ < numero) {
    if (enCurso_) {
      terminada_.wait(bloqueo);
      continue;
    }
    enCurso_ = true;
    // A sync started now covers every commit numbered so far; with escritas_ at 7, success marks 1
    // to 7 durable, even for waiters on 5.
    const std::uint64_t cubre = escritas_;
    bloqueo.unlock();
    const int rc = sincroniza();
    bloqueo.lock();
    enCurso_ = false;
    if (rc == SQLITE_OK) aseguradas_ = std::max(aseguradas_, cubre);
    // Woken waiters recheck aseguradas_, and after a failed sync one of them runs its own.
    terminada_.notify_all();
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

std::shared_ptr<SincroniaGrupal> SincroniaGrupalDe(IdentidadArchivo identidad) {
  static PorArchivo<SincroniaGrupal> grupos;
  return grupos.De(identidad, [] { return std::make_shared<SincroniaGrupal>(); });
}

}  // namespace quorvex::db
