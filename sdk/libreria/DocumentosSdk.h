#pragma once
// The documents of our SDK library: creation through the project's SQL write
// path, fields set and stored, lookup, cancellation, deletion and the next
// folio. Each runs with the session's mutex held (the entry points take it)
// and writes in one transaction under the company's write lock. Each throws
// ErrorSdk for what the caller got wrong, db::Error when the database fails.
#include <cstdint>
#include <string>

#include "sdk/RegistrosSdk.h"
#include "sdk/libreria/SesionSdk.h"

namespace quorvex::sdk {

// The header of the record, written at once (totals as the record gives
// them; a payment or charge document, pCargoAbono, is wholly pending). It
// becomes the current document. The new CIDDOCUMENTO; refused (kFolioExiste)
// when the concept already has a document of that series and folio.
std::int32_t AltaDocumento(SesionSdk& pSesion, const TDocumento& pDocumento, bool pCargoAbono);
// Keeps a field of the current document for GuardaDocumento; the name must be
// a column of admDocumentos other than its key, or "ccodconcba", the CFDI use
// kept in the document's digital-folio row.
void SetDatoDocumento(SesionSdk& pSesion, const std::string& pCampo, const std::string& pValor);
// Writes the kept fields (all or none). A total set without a pending amount
// leaves pending what settlements have not covered.
void GuardaDocumento(SesionSdk& pSesion);
// Makes the document current.
void BuscaDocumento(SesionSdk& pSesion, std::int32_t pIdDocumento);
// CCANCELADO 1 and CAFECTADO 0; refused for a document already cancelled or
// with settlements.
void CancelaDocumento(SesionSdk& pSesion);
// The document, its movements with their hidden partners, lot and serial
// links (the lots get their units back, the serial numbers their previous
// state), and its digital folio; refused while settlements hang off it.
void BorraDocumento(SesionSdk& pSesion);
// The highest folio of the concept's documents in that series, plus one.
double SiguienteFolio(SesionSdk& pSesion, const std::string& pConcepto, const std::string& pSerie);

}  // namespace quorvex::sdk
