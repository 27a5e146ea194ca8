#pragma once
// Characteristic combinations (size, colour...) attached to a Comercial
// Premium movement as hidden child movements of the variant product, behind
// AgregaMovimientoCaracteristicaUM and its ValidaDuplicado form.
#include <array>
#include <cstdint>

namespace quorvex {

class Empresa;

// The three characteristic value ids of a variant.
using ValoresCaracteristica = std::array<std::int32_t, 3>;

// With pDuplicado, the hidden movement of the same parent and values when
// one exists. Otherwise writes the hidden movement of the variant of
// pIdMovimiento's product with pValores (pUNIDADESBASE units, pUNIDADES
// captured and pending); for a consignment parent (kind 3) a second one in
// the consignment warehouse of concept 3; then the parent's quantities
// become the sums of its hidden movements and its document's totals are
// recomputed. All under the company's write lock in one transaction. On the
// SDK route, once that is committed and still under the lock, the bridge
// re-prices the parent (ModificaDetallePremium with its document and
// captured price; its answer is not read). The hidden movement's
// CIDMOVIMIENTO; 0 when the variant does not exist (nothing written) or
// (logged) a statement fails (nothing stays). Use from the session's thread;
// never throws beyond std::bad_alloc.
std::int32_t AgregaMovimientoCaracteristica(const Empresa& pEmpresa, std::int32_t pIdMovimiento,
                                            const ValoresCaracteristica& pValores, double pUNIDADES,
                                            double pUNIDADESBASE, bool pDuplicado);

}  // namespace quorvex
