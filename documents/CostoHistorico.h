#pragma once
// The cost history of Comercial Premium: one unit cost per product, warehouse
// and day (AdminPAQ's is read by adminpaq/CostoHistoricoAdmin.h).
#include <cstdint>

#include "core/Empresa.h"
#include "db/Valor.h"

namespace quorvex {

// The unit cost of a product in a warehouse on a day, carrying the latest
// earlier cost forward to that day when it has no row (pPrimero 1 reads the
// carried row back; otherwise 0 is answered after the carry). Throws db::Error.
double RevisaCostoHistorico(const Empresa& pEmpresa, std::int32_t pCIDPRODUCTO, std::int32_t pCIDALMACEN,
                            std::int32_t pPrimero, db::FechaHora pFecha);
// Makes sure of the day's cost row of a movement that moves stock (no
// running stock is kept: stock is the sum of the movements). Throws db::Error.
void AfectaExistenciayCosto(const Empresa& pEmpresa, std::int32_t pCIDPRODUCTO, std::int32_t pCIDALMACEN,
                            db::FechaHora pFecha, std::int32_t pCAFECTAEXISTENCIA, double pCUNIDADES, double pCosto);

}  // namespace quorvex
