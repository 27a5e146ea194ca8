// The SDK route of the document follow-up operations, to be handed to the
// CONTPAQi SDK bridge once the server carries one.
#include "documents/RutaSdkSeguimiento.h"

#include "core/Bitacora.h"
#include "core/Registro.h"

namespace quorvex {

namespace {

// Every stub logs the company directory first, then the operation's name and its identifying
// values, through Bitacora rather than BitacoraM.
void SinSdk(const std::string& pOperacion, const std::string& pDirectorio) {
  Bitacora(pDirectorio + " La ruta del SDK de CONTPAQi no está disponible en esta versión: " + pOperacion);
}

}  // namespace

bool UsaRutaSdk() { return LeeDatoRegestry("ErrorSDK") != "T"; }

// Only the movement id reaches the log. The layer is not read, and the answer is 0 whatever it
// holds.
std::int32_t AgregaMovimientoSeriesCapasSdk(const std::string& pDirectorio, std::int32_t pIdMovimiento,
                                            const CapaMovimiento& /*pCapa*/) {
  SinSdk("AgregaMovimientoSeriesCapas " + std::to_string(pIdMovimiento), pDirectorio);
  return 0;
}

std::int32_t ModificaDetallePremiumSdk(const std::string& pDirectorio, std::int32_t /*pIdDocumento*/,
                                       std::int32_t pIdMovimiento, const PrecioMovimiento& /*pPrecio*/) {
  SinSdk("ModificaDetallePremium " + std::to_string(pIdMovimiento), pDirectorio);
  return 0;
}

// -1 is this function's failure answer, since 0 would mean the document was cancelled. The
// certificate password is neither read nor logged.
std::int32_t CancelaDocumentoPremiumSdk(const std::string& pDirectorio, const std::string& pCodigoConcepto,
                                        const std::string& pSerie, const std::string& pFolio,
                                        const std::string& /*pPassCertificado*/) {
  SinSdk("CancelaDocumentoPremium " + pCodigoConcepto + " " + pSerie + " " + pFolio, pDirectorio);
  return -1;
}

// The log puts the series before the folio, the same order as the cancellation uses, although this
// signature takes the folio first.
bool EliminaDocumentoPremiumSdk(const std::string& pDirectorio, const std::string& pCodigoConcepto,
                                const std::string& pFolio, const std::string& pSerie) {
  SinSdk("EliminaDocumentoPremium " + pCodigoConcepto + " " + pSerie + " " + pFolio, pDirectorio);
  return false;
}

}  // namespace quorvex
