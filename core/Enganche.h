#pragma once
// A hook that the core calls and the program installs at start: what the
// core needs from a layer above its own. Installing and reading may happen on
// any thread; a reader gets a copy, so the hook runs without the lock.
#include <mutex>
#include <utility>

namespace quorvex {

template <typename T>
class Enganche {
 public:
  void Fija(T valor) {
    std::lock_guard lock(mutex_);
    valor_ = std::move(valor);
  }
  T Lee() const {
    std::lock_guard lock(mutex_);
    return valor_;
  }

 private:
  mutable std::mutex mutex_;
  T valor_{};
};

}  // namespace quorvex
