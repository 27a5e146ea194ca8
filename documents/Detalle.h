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

// The Comercial Premium movement written with SQL, whatever its kind: our SDK
// library (sdk/libreria) writes the SDK route's movements through here too.
// Its amounts rounded to the company's decimals, its row under key
// pIdMovimiento (the next free key when 0; a movement written again keeps
// its key), the header's totals, the cost rows of its day and a
// consignment's hidden partner. Runs inside the caller's transaction, under
// the company's write lock. The key, or 0 (logged) when the warehouse is
// unknown or the insert fails: the caller then rolls back. Throws db::Error.
std::int32_t EscribeMovimiento(const Empresa& pEmpresa, const MovimientoDocumento& pMovimiento,
                               std::int32_t pIdMovimiento);

}  // namespace quorvex
