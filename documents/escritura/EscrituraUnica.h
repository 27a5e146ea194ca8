#pragma once
// One write operation of several statements as a unit: under the company's
// write lock (documents/escritura/BloqueoEmpresa.h) and inside one
// transaction, so that a failure in the middle leaves nothing half-written
// and no other session sees the rows before they are all there.
#include <exception>
#include <string>
#include <type_traits>

#include "core/Bitacora.h"
#include "core/Empresa.h"
#include "db/Transaccion.h"
#include "documents/escritura/BloqueoEmpresa.h"

namespace quorvex {

// Runs pEscritura (no arguments; it answers a bool or an id, false or 0
// meaning nothing is to stay) and confirms the transaction only when its
// answer is not false or 0; otherwise everything it wrote is rolled back. An
// exception of type Atrapa (a closed connection included) is logged as
// pOperacion + ": " + its message and answered false or 0; any other rolls
// back and reaches the caller. pEscritura must not take the lock itself. Use
// from the session's thread.
template <typename Atrapa = std::exception, typename Escritura>
std::invoke_result_t<Escritura> EscribeUnaVez(const Empresa& pEmpresa, const std::string& pOperacion,
                                              Escritura&& pEscritura) {
  using Resultado = std::invoke_result_t<Escritura>;
  try {
    return EscribeEnTurno(pEmpresa, [&] {
      db::Transaccion transaccion(pEmpresa.ConexionAbierta());
      const Resultado resultado = pEscritura();
      if (resultado) transaccion.Confirma();
      return resultado;
    });
  } catch (const Atrapa& e) {
    Bitacora(pOperacion + ": " + e.what());
    return Resultado{};
  }
}

}  // namespace quorvex
