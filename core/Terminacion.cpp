#include "core/Terminacion.h"

#include <mutex>
#include <utility>

#include "core/Bitacora.h"

namespace quorvex {

namespace {

std::mutex gMutexTerminacion;
std::function<void()> gTermina;

}  // namespace

void FijaTerminacion(std::function<void()> termina) {
  std::lock_guard bloqueo(gMutexTerminacion);
  gTermina = std::move(termina);
}

void SolicitaTerminacion() {
  std::function<void()> termina;
  {
    std::lock_guard bloqueo(gMutexTerminacion);
    termina = gTermina;
  }
  // Called outside the lock: the handler may well stop threads that log or
  // install another handler.
  if (termina) {
    termina();
  } else {
    Bitacora("Se pidió terminar la aplicación, pero no hay quien la termine");
  }
}

}  // namespace quorvex
