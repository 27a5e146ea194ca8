#pragma once
// The customer and address writes as all-or-nothing units: a customer's or
// address's new key, read by the next-id rule, and every row the call writes
// stand together or not at all.
#include <mutex>
#include <string>

#include "core/Bitacora.h"
#include "core/Empresa.h"
#include "db/Transaccion.h"
#include "documents/escritura/BloqueoEmpresa.h"

namespace quorvex {

// Runs pEscribe() inside one transaction on the company connection, under the
// company's write lock, and confirms it when the result is not zero (false);
// a zero result or an exception rolls everything back. A db::Error (closed
// connection, refused statement) is logged with pOperacion and answered with
// the zero value; other exceptions reach the caller. pEscribe runs on the
// caller's thread with the connection of pEmpresa, which the caller owns.
template <typename Escribe>
auto EscribeEnTransaccion(const Empresa& pEmpresa, const std::string& pOperacion, Escribe pEscribe)
    -> decltype(pEscribe()) {
  using Resultado = decltype(pEscribe());
  try {
    const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(pEmpresa);
    db::Transaccion transaccion(pEmpresa.ConexionAbierta());
    const Resultado resultado = pEscribe();
    if (resultado) transaccion.Confirma();
    return resultado;
  } catch (const db::Error& e) {
    Bitacora(pOperacion + ": " + e.what());
    return Resultado{};
  }
}

}  // namespace quorvex
