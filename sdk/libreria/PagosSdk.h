#pragma once
// Settlements: a payment (or credit) document applied to the document it
// pays, kept as a row of admAsocCargosAbonos, with the pending amounts of
// both documents brought down (or back up when the link is removed). Each
// runs with the session's mutex held and writes in one transaction under the
// company's write lock. Each throws ErrorSdk for what the caller got wrong,
// db::Error when the database fails.
#include <string>

#include "sdk/RegistrosSdk.h"
#include "sdk/libreria/SesionSdk.h"

namespace quorvex::sdk {

// pImporte of the payment pPago applied to pPagar on date pFecha; refused
// for a cancelled document, a non-positive amount or one above what either
// document has pending.
void SaldaDocumento(SesionSdk& pSesion, const tLlaveDocto& pPagar, const tLlaveDocto& pPago, double pImporte,
                    const std::string& pFecha);
// Every link between the two documents, with their amounts back as pending.
void BorraAsociacion(SesionSdk& pSesion, const tLlaveDocto& pPagar, const tLlaveDocto& pPago);

}  // namespace quorvex::sdk
