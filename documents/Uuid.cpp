// The stamp of an electronic invoice, recorded once it was stamped elsewhere,
// provided the caller's total agrees with the document's movements.
#include "documents/Uuid.h"

#include <cmath>
#include <exception>

#include "core/Bitacora.h"
#include "core/SyncServermethods.h"
#include "documents/Totales.h"

namespace quorvex {

// Both public entry points end here. Any exception from reading the sums or from preparing the
// update becomes 0, logged under the InsertaUUIDTotal prefix.
std::int32_t InsertaUuidDocumento(const Empresa& pEmpresa, std::int32_t pIdDocumento, const std::string& pUUID,
                                  db::FechaHora pFechaTimbrado, double pTotal) {
  try {
    const SumasMovimientos sumas = LeeSumasMovimientos(pEmpresa, pIdDocumento);
    double total = pTotal;
    // Worked cases for a pTotal of 0. A movement total of 1160.50 becomes the total, so it
    // matches. A total of 0 with a net of 50 keeps 0, and the truncated zeros match. A total and
    // net both of 0 give 1, and since trunc(0) differs from 1 the result is -1.
    if (total == 0) {
      if (sumas.CTOTAL > 0)
        total = sumas.CTOTAL;
      else if (sumas.CNETO == 0)
        total = 1;
    }
    // Cents may differ; whole units may not.
    if (std::trunc(sumas.CTOTAL) != std::trunc(total)) return -1;
    // Both the date and the hour parameters receive the same stamping instant.
    auto actualiza = pEmpresa.Prepara(
        "Update admfoliosdigitales\n"
        "Set cestado = 2,\n"
        "    centregado = 1,\n"
        "    cfechaemi = :Fecha,\n"
        "    cHoraemi = :Hora,\n"
        "    cuuid = :uuid\n"
        "Where ciddocto = :IdDocumento");
    // The hour column takes the same value as the date. What each column keeps of it depends on
    // the binding.
    actualiza->Asigna("Fecha", pFechaTimbrado);
    actualiza->Asigna("Hora", pFechaTimbrado);
    actualiza->Asigna("uuid", pUUID);
    actualiza->Asigna("IdDocumento", std::int64_t{pIdDocumento});
    return EjecutaSentencia(*actualiza) ? 1 : 0;
  } catch (const std::exception& e) {
    Bitacora(std::string("InsertaUUIDTotal: ") + e.what());
    return 0;
  }
}

// A bad token, or a company that is not Comercial, answers 0 before any database work.
std::int32_t TServerMethodsSync::InsertaUUID(const std::string& Token, std::int32_t pIdDocumento,
                                             const std::string& pUUID, db::FechaHora pFechaTimbrado) {
  if (!ValidaToken(Token) || empresa_.Tipo() != TipoSistema::Comercial) return 0;
  // A total of 0 makes the movements' own total the reference, so only a document whose total and
  // net are both 0 is refused.
  return InsertaUuidDocumento(empresa_, pIdDocumento, pUUID, pFechaTimbrado, 0);
}

std::int32_t TServerMethodsSync::InsertaUUIDTotal(const std::string& Token, std::int32_t pIdDocumento,
                                                  const std::string& pUUID, db::FechaHora pFechaTimbrado,
                                                  double pTotal) {
  if (!ValidaToken(Token) || empresa_.Tipo() != TipoSistema::Comercial) return 0;
  // A pTotal that differs from the movements' total in its whole units gives -1. For example,
  // 1160.99 against 1160.10 is accepted, and 1161 is not.
  return InsertaUuidDocumento(empresa_, pIdDocumento, pUUID, pFechaTimbrado, pTotal);
}

std::int32_t TServerMethodsSync::InsertaXMLUUID(const std::string& Token, std::int32_t /*pIdDocumento*/,
                                                const std::string& /*pUUID*/, const std::string& /*pXML*/,
                                                db::FechaHora /*pFechaTimbrado*/, double /*ptotal*/) {
  // Kept for the callers that still send the invoice's XML: nothing is recorded.
  ValidaToken(Token);
  return 0;
}

}  // namespace quorvex
