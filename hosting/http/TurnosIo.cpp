#include "hosting/http/TurnosIo.h"

namespace quorvex {

namespace {
// The turns whose lead the calling thread is.
thread_local const TurnosIo* tLidera = nullptr;
}  // namespace

void TurnosIo::Corre() {
  std::unique_lock bloqueo(mutex_);
  for (;;) {
    std::uint64_t larga = 0;  // the lead's long call this thread watches the network through
    while (!detenido_ && hayLider_ && solo_ && larga == 0) larga = Duerme(bloqueo);
    if (detenido_) return;
    const bool lidera = !hayLider_;
    if (lidera) hayLider_ = true;
    bloqueo.unlock();
    if (lidera) tLidera = this;
    // A helper leaves once its last handler has run and it is not needed:
    // one connection open and the call it watched through over.
    const auto sigue = [&] { return lidera || !solo_.load() || (larga != 0 && llamada_.load() == larga); };
    std::size_t corridos = 0;
    try {
      do corridos = io_.run_one();
      while (corridos > 0 && sigue());
    } catch (...) {
      // Another thread may lead while this one reports the failure.
      if (lidera) {
        bloqueo.lock();
        hayLider_ = false;
        tLidera = nullptr;
        despierta_.notify_one();
      }
      throw;
    }
    bloqueo.lock();
    if (corridos == 0) {
      detenido_ = true;
      despierta_.notify_all();
      return;
    }
  }
}

std::uint64_t TurnosIo::Duerme(std::unique_lock<std::mutex>& bloqueo) {
  if (hayVigia_ || abiertas_ == 0) {
    despierta_.wait(bloqueo);
    return 0;
  }
  hayVigia_ = true;
  despierta_.wait_for(bloqueo, kVigia);
  hayVigia_ = false;
  const std::uint64_t ahora = llamada_.load();
  const bool larga = ahora != 0 && ahora == vista_;
  vista_ = ahora;
  return larga ? ahora : 0;
}

void TurnosIo::Abiertas(std::size_t abiertas) {
  std::lock_guard bloqueo(mutex_);
  const bool antes = solo_.load();
  solo_ = abiertas <= 1;
  if (antes && !solo_) {
    despierta_.notify_all();
  } else if (abiertas_ == 0 && abiertas > 0) {
    despierta_.notify_one();  // one of the sleepers takes the watch
  }
  abiertas_ = abiertas;
}

void TurnosIo::Detiene() {
  std::lock_guard bloqueo(mutex_);
  detenido_ = true;
  despierta_.notify_all();
}

TurnosIo::Llamada::Llamada(TurnosIo* turnos) : turnos_(turnos != nullptr && tLidera == turnos ? turnos : nullptr) {
  if (turnos_ != nullptr) turnos_->llamada_.store(++turnos_->llamadas_);
}

TurnosIo::Llamada::~Llamada() {
  if (turnos_ != nullptr) turnos_->llamada_.store(0);
}

}  // namespace quorvex
