#pragma once
// Recording the stamp (fiscal folio UUID and stamping date) of a Comercial
// Premium document on its digital-folio row.
#include <cstdint>
#include <string>

#include "db/Valor.h"

namespace quorvex {

class Empresa;

// Compares the whole part of pTotal with that of the document's movements'
// total (a pTotal of 0 stands for that total, or for 1 when the movements'
// net is 0 too, so a document without movements is refused) and, when they
// agree, marks the digital-folio row stamped (state 2, delivered) with the
// UUID and date. 1 recorded (also when the document has no digital-folio
// row), -1 totals differ (nothing written), 0 (logged) when a statement
// fails. Use from the session's thread.
std::int32_t InsertaUuidDocumento(const Empresa& pEmpresa, std::int32_t pIdDocumento, const std::string& pUUID,
                                  db::FechaHora pFechaTimbrado, double pTotal);

}  // namespace quorvex
