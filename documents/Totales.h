#pragma once
// The document totals: the header's amounts recomputed from its movements.
#include <cstdint>

#include "core/Empresa.h"
#include "db/Valor.h"

namespace quorvex {

// The header pID takes the sums of its movements; nothing of a new document
// is paid, so the pending amount is the total. Only pID is used. Throws
// db::Error.
void ActualizaDocumento(const Empresa& pEmpresa, std::int32_t pID, std::int32_t pIDOwner1, std::int32_t pIdOwner2,
                        std::int32_t pIdMoneda, std::int32_t pIDTIPOACUMULADO, std::int32_t pTIPOOWNER1,
                        std::int32_t pTIPOOWNER2, double pTipoDeCambio, db::FechaHora pFecha);

}  // namespace quorvex
