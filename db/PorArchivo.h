#pragma once
// One shared object per file on disk (device and inode) while something holds
// it: the first holder makes it, the others get the same one, and it goes with
// its last holder. Thread-safe.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "base/Utiles.h"

namespace quorvex::db {

template <typename T>
class PorArchivo {
 public:
  // The object of that file; `crea()` makes it when there is none, and may
  // answer nullptr, which is answered as is and not kept.
  template <typename Crea>
  std::shared_ptr<T> De(IdentidadArchivo identidad, Crea&& crea) {
    std::lock_guard bloqueo(mutex_);
    std::erase_if(porArchivo_, [](const auto& par) { return par.second.expired(); });
    std::weak_ptr<T>& debil = porArchivo_[{identidad.dispositivo, identidad.inodo}];
    std::shared_ptr<T> objeto = debil.lock();
    if (!objeto) debil = objeto = crea();
    return objeto;
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<dev_t, ino_t>, std::weak_ptr<T>> porArchivo_;
};

}  // namespace quorvex::db
