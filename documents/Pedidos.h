#pragma once
// The follow-up of orders: what later documents drew from an order's
// movements. Comercial Premium only. Writes run under the company's write
// lock in one transaction. Use from the session's thread; never throw
// beyond std::bad_alloc.
#include <cstdint>

namespace quorvex {

class Empresa;

// The order movement's pending units become its units minus those of the
// movements of non-cancelled documents drawn from it (its units when none
// is), and its document's pending units the sum of its movements'. 1 done,
// 0 (logged) otherwise, and then neither changed.
std::int32_t ActualizaPendienteMovimiento(const Empresa& pEmpresa, std::int32_t pIdMovimiento);

// Sets the movement's origin movement. 1 done, 0 (logged) otherwise.
std::int32_t ActualizaOrigenMovimiento(const Empresa& pEmpresa, std::int32_t pIDMovimiento,
                                       std::int32_t pIdMovimientoOrigen);

}  // namespace quorvex
