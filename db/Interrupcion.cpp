/*
 * Tracks, for each thread, which Interrupcion governs the call it runs and when its current
 * statement must end. Ambito sets and clears the thread's pointer, EnCurso adds a cancel callback
 * to the shared map under the mutex and removes it on exit, and the polling functions read both
 * thread-local values. Interrumpe and EnCurso's constructor take the same mutex, so a statement
 * either registers before the stop and is cancelled, or sees the flag and throws.
 */
#include "db/Interrupcion.h"

#include <utility>
#include <vector>

#include "db/Valor.h"

namespace quorvex::db {

namespace {

using Reloj = std::chrono::steady_clock;

thread_local Interrupcion* tInterrupcion = nullptr;
// The deadline of the statement running on this thread; max: none.
thread_local Reloj::time_point tPlazo = Reloj::time_point::max();

constexpr const char* kDetenido = "La sentencia se interrumpió porque el servidor se detiene";

[[noreturn]] void FallaDetenido() { throw Error(kDetenido); }

}  // namespace

Interrupcion::Interrupcion(std::chrono::milliseconds limite) : limite_(limite) {}

void Interrupcion::Interrumpe() {
  // The callbacks are copied out and run after the lock is released, so none runs while holding
  // mutex_, which EnCurso's destructor also takes.
  std::vector<std::function<void()>> cancelaciones;
  {
    std::lock_guard bloqueo(mutex_);
    interrumpida_ = true;
    for (const auto& [id, cancela] : cancelaciones_) cancelaciones.push_back(cancela);
  }
  for (const auto& cancela : cancelaciones) cancela();
}

bool Interrupcion::Interrumpida() const { return interrumpida_; }

Interrupcion::Ambito::Ambito(Interrupcion& interrupcion) { tInterrupcion = &interrupcion; }

Interrupcion::Ambito::~Ambito() {
  tInterrupcion = nullptr;
  // Resetting the deadline means a later call on this thread has none until IniciaSentencia sets
  // one.
  tPlazo = Reloj::time_point::max();
}

EnCurso::EnCurso(std::function<void()> cancela) : interrupcion_(tInterrupcion) {
  if (interrupcion_ == nullptr) return;
  std::lock_guard bloqueo(interrupcion_->mutex_);
  if (interrupcion_->interrumpida_) FallaDetenido();
  id_ = ++interrupcion_->siguiente_;
  interrupcion_->cancelaciones_.emplace(id_, std::move(cancela));
}

EnCurso::~EnCurso() {
  if (interrupcion_ == nullptr) return;
  std::lock_guard bloqueo(interrupcion_->mutex_);
  interrupcion_->cancelaciones_.erase(id_);
}

bool EjecucionInterrumpida() { return tInterrupcion != nullptr && tInterrupcion->Interrumpida(); }

std::chrono::milliseconds LimiteSentencia() {
  return tInterrupcion ? tInterrupcion->Limite() : std::chrono::milliseconds{};
}

void IniciaSentencia() {
  if (tInterrupcion == nullptr) return;
  if (tInterrupcion->Interrumpida()) FallaDetenido();
  const auto limite = tInterrupcion->Limite();
  // With a 500 ms limit the deadline is now plus 500 ms; with zero it stays max, which
  // DebeCortarse reads as no deadline.
  tPlazo = limite.count() > 0 ? Reloj::now() + limite : Reloj::time_point::max();
}

bool DebeCortarse() {
  if (tInterrupcion == nullptr) return false;
  return tInterrupcion->Interrumpida() || (tPlazo != Reloj::time_point::max() && Reloj::now() >= tPlazo);
}

std::string MotivoCorte() {
  if (tInterrupcion != nullptr && tInterrupcion->Interrumpida()) return kDetenido;
  return "La sentencia excedió el límite de tiempo (" + std::to_string(LimiteSentencia().count()) + " ms)";
}

}  // namespace quorvex::db
