#pragma once
// Writing a document movement, behind AgregaDetalle and its variants.
#include <cstdint>

#include "core/Empresa.h"
#include "documents/escritura/MovimientoDocumento.h"

namespace quorvex {

// With pDuplicado, the document's movement of the same product and warehouse
// when one exists; otherwise the movement written for the company's family
// (Comercial Premium: the movement, its hidden consignment partner, the cost
// rows of its day and the header's totals; AdminPAQ: the mgw10010 row), in
// one transaction under the company's write lock. The new CIDMOVIMIENTO, or 0
// (logged) when nothing was written.
std::int32_t AltaDocDet(const Empresa& pEmpresa, const MovimientoDocumento& pMovimiento, bool pDuplicado);

}  // namespace quorvex
