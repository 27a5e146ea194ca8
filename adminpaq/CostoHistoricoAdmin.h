#pragma once
// AdminPAQ's cost history (MGW10017): one unit cost per product, warehouse
// and day, kept by AdminPAQ itself.
#include <cstdint>

#include "core/Empresa.h"
#include "db/Valor.h"

namespace quorvex {

// The unit cost of the latest row on or before pFecha; 0 when there is none.
// Reads only: AdminPAQ adds the rows of its history. Throws db::Error.
double CostoHistoricoAdmin(const Empresa& pEmpresa, std::int32_t pCIDPRODUCTO, std::int32_t pCIDALMACEN,
                           db::FechaHora pFecha);

}  // namespace quorvex
