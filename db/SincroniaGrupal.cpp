#include "db/SincroniaGrupal.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <utility>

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
    const std::uint64_t cubre = escritas_;
    bloqueo.unlock();
    const int rc = sincroniza();
    bloqueo.lock();
    enCurso_ = false;
    if (rc == SQLITE_OK) aseguradas_ = std::max(aseguradas_, cubre);
    terminada_.notify_all();
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

std::shared_ptr<SincroniaGrupal> SincroniaGrupalDe(IdentidadArchivo identidad) {
  static std::mutex mutex;
  static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<SincroniaGrupal>> porArchivo;
  std::lock_guard bloqueo(mutex);
  std::erase_if(porArchivo, [](const auto& par) { return par.second.expired(); });
  std::weak_ptr<SincroniaGrupal>& debil = porArchivo[{identidad.dispositivo, identidad.inodo}];
  std::shared_ptr<SincroniaGrupal> sincronia = debil.lock();
  if (!sincronia) debil = sincronia = std::make_shared<SincroniaGrupal>();
  return sincronia;
}

}  // namespace quorvex::db
