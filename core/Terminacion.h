#pragma once
// How the running program is asked to end (TerminaAplicacion); the program
// that serves installs it. Without one the request is only logged. Safe from
// any thread.
#include <functional>

namespace quorvex {

void FijaTerminacion(std::function<void()> termina);
void SolicitaTerminacion();

}  // namespace quorvex
