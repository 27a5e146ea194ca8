#pragma once
// Lots, customs layers and serial numbers attached to a Comercial Premium
// movement, behind AgregaMovimientoCapaUM and AgregaMovimientoCapaValidaDuplicado.
#include <cstdint>

#include "documents/RutaSdkSeguimiento.h"

namespace quorvex {

class Empresa;

// With pDuplicado, the link of the same movement, layer, lot number and
// customs document (or serial number) when one exists. Otherwise attaches
// pCapa to movement pIdMovimiento: on the SQL route ("ErrorSDK" "T") the link
// row (a serial number also takes its new state and the movement's
// warehouse), the same for the movement's hidden consignment partner (on a
// copy of the layer in the partner's warehouse, made once), the layer
// recomputed, the movement's quantities and its document's totals; on the
// SDK route, through the SDK bridge. All under the company's write lock in
// one transaction. The link's CIDAUTOINCSQL as the attachment lookup finds
// it; 0 when it finds none (an unknown layer, a lot number or customs
// document other than the layer's), and then nothing stays; 0 (logged) when
// a statement fails. Use from the session's thread; never throws beyond
// std::bad_alloc.
std::int32_t AgregaMovimientoCapa(const Empresa& pEmpresa, std::int32_t pIdMovimiento, const CapaMovimiento& pCapa,
                                  bool pDuplicado);

}  // namespace quorvex
