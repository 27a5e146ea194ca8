/*
 * Each Vigilado sits in its Plazos' set, under the mutex, for its whole life; Avanza raises the
 * shared tick, then under that lock calls AlVencer on each whose stored tick has come.
 */
#include "hosting/http/Plazos.h"

namespace quorvex {

Plazos::Vigilado::Vigilado(Plazos& plazos) : plazos_(plazos) {
  std::lock_guard bloqueo(plazos_.mutex_);
  plazos_.vigilados_.insert(this);
}

Plazos::Vigilado::~Vigilado() {
  std::lock_guard bloqueo(plazos_.mutex_);
  plazos_.vigilados_.erase(this);
}

// Armed within a tick, the limit counts from the next one: never shorter.
void Plazos::Vigilado::Arma(std::chrono::seconds ticks) {
  // At tick 5, three ticks store 9, so Vencido holds from tick 9 on.
  limite_.store(plazos_.ahora_.load(std::memory_order_relaxed) + static_cast<std::uint32_t>(ticks.count()) + 1,
                std::memory_order_relaxed);
}

void Plazos::Vigilado::Desarma() { limite_.store(0, std::memory_order_relaxed); }

bool Plazos::Vigilado::Vencido() const {
  const std::uint32_t limite = limite_.load(std::memory_order_relaxed);
  return limite != 0 && plazos_.ahora_.load(std::memory_order_relaxed) >= limite;
}

void Plazos::Avanza() {
  ahora_.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard bloqueo(mutex_);
  for (Vigilado* v : vigilados_)
    if (v->Vencido()) v->AlVencer();
}

}  // namespace quorvex
