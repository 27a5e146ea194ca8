#pragma once
// The document totals: the header's amounts recomputed from its movements.
#include <cstdint>

#include "core/Empresa.h"
#include "db/Valor.h"

namespace quorvex {

// The sums of a document's movements (those that carry its id); a sum over
// no rows is 0.
struct SumasMovimientos {
  double CUNIDADES = 0, CUNIDADESCAPTURADAS = 0, CNETO = 0;
  double CIMPUESTO1 = 0, CIMPUESTO2 = 0, CIMPUESTO3 = 0;
  double CDESCUENTO1 = 0, CDESCUENTO2 = 0, CDESCUENTO3 = 0, CDESCUENTO4 = 0, CDESCUENTO5 = 0;
  double CTOTAL = 0, CUNIDADESPENDIENTES = 0;
};
// Throws db::Error.
SumasMovimientos LeeSumasMovimientos(const Empresa& pEmpresa, std::int32_t pID);

// The header pID takes the sums of its movements; nothing of a new document
// is paid, so the pending amount is the total. Only pID is used. Throws
// db::Error.
void ActualizaDocumento(const Empresa& pEmpresa, std::int32_t pID, std::int32_t pIDOwner1, std::int32_t pIdOwner2,
                        std::int32_t pIdMoneda, std::int32_t pIDTIPOACUMULADO, std::int32_t pTIPOOWNER1,
                        std::int32_t pTIPOOWNER2, double pTipoDeCambio, db::FechaHora pFecha);

}  // namespace quorvex
