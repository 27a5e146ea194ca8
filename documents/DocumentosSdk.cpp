// The remote methods that hand a document, a payment or a settlement straight
// to the CONTPAQi SDK bridge, with the company directory of the token.
#include "core/SyncServermethods.h"
#include "sdk/MetodosSDKContpaq.h"

namespace quorvex {

std::string TServerMethodsSync::MSfAltaDocumento(const std::string& Token, double AFOLIO, std::int32_t ANUMMONEDA,
                                                 double ATIPOCAMBIO, double AIMPORTE, double ADESCUENTODOC1,
                                                 double ADESCUENTODOC2, const std::string& ACODCONCEPTO,
                                                 const std::string& ASERIE, db::FechaHora AFECHA,
                                                 const std::string& ACODIGOCTEPROV, const std::string& ACODIGOAGENTE,
                                                 const std::string& AREFERENCIA, std::int32_t ASISTEMAORIGEN,
                                                 std::int32_t AAFECTA, double AGASTO1, double AGASTO2, double AGASTO3,
                                                 const std::string& pfSetDDocto) {
  // A rejected token returns an empty string, and the SDK bridge is never called.
  if (!ValidaToken(Token)) return {};
  // The brace list fills the header aggregate by position. Reordering or adding a parameter still
  // compiles with the values shifted: AIMPORTE and ADESCUENTODOC1 are both double, so they would
  // swap silently. pfSetDDocto travels beside the aggregate, not inside it.
  return FormMetodosSDKContpaq().SDKMSfAltaDocumento(
      empresa_.Directorio(),
      {AFOLIO, ANUMMONEDA, ATIPOCAMBIO, AIMPORTE, ADESCUENTODOC1, ADESCUENTODOC2, ACODCONCEPTO, ASERIE, AFECHA,
       ACODIGOCTEPROV, ACODIGOAGENTE, AREFERENCIA, ASISTEMAORIGEN, AAFECTA, AGASTO1, AGASTO2, AGASTO3},
      pfSetDDocto);
}

// Sends a charge or payment document to the SDK bridge and returns the bridge's integer result.
// The method, extra texts, observation and instalment fields go into the same aggregate as the
// document's own fields.
std::int32_t TServerMethodsSync::AgregaPago(const std::string& Token, double AFOLIO, std::int32_t ANUMMONEDA,
                                            double ATIPOCAMBIO, double AIMPORTE, const std::string& ACODCONCEPTO,
                                            const std::string& ASERIE, db::FechaHora AFECHA,
                                            const std::string& ACODIGOCTEPROV, const std::string& AREFERENCIA,
                                            const std::string& AMETODOPAG, const std::string& pCTEXTOEXTRA1,
                                            const std::string& pCTEXTOEXTRA2, const std::string& pCTEXTOEXTRA3,
                                            const std::string& pOBSERVACION, std::int32_t ACANTPARCI,
                                            std::int32_t ANUMPARCI) {
  // A rejected token returns kTokenRechazadoSdk instead of calling the bridge.
  if (!ValidaToken(Token)) return kTokenRechazadoSdk;
  // The values are positional here as well. Eight adjacent std::string fields (customer code
  // through observation) would take each other's values, without a compiler error, if the order
  // here and the aggregate's order drifted apart.
  return FormMetodosSDKContpaq().SDKMSfAltaDocumentoCargoAbono(
      empresa_.Directorio(),
      {AFOLIO, ANUMMONEDA, ATIPOCAMBIO, AIMPORTE, ACODCONCEPTO, ASERIE, AFECHA, ACODIGOCTEPROV, AREFERENCIA, AMETODOPAG,
       pCTEXTOEXTRA1, pCTEXTOEXTRA2, pCTEXTOEXTRA3, pOBSERVACION, ACANTPARCI, ANUMPARCI});
}

// The Empresa text is ignored: the company comes from empresa_, the session that ValidaToken
// accepted. Each document is named by concept code, series and folio, first the one to be paid and
// then the payment.
std::int32_t TServerMethodsSync::SaldaDocumento(const std::string& Token, const std::string& /*Empresa*/,
                                                const std::string& aCodigoDoctoaPagar,
                                                const std::string& aSerieDoctoaPagar, std::int32_t aFolioDoctoaPagar,
                                                const std::string& aCodigoDoctoaPago,
                                                const std::string& aSerieDoctoaPago, std::int32_t aFolioDoctoaPago,
                                                double aImporte, std::int32_t aIdMoneda, db::FechaHora aFecha) {
  if (!ValidaToken(Token)) return kTokenRechazadoSdk;
  // The folios arrive as int32 and are widened to double for the identifier's folio field. Every
  // int32 fits exactly, so folio 1523 becomes 1523.0 with no rounding.
  return FormMetodosSDKContpaq().SDKMSfSaldarDocumento(
      empresa_.Directorio(), {aCodigoDoctoaPagar, aSerieDoctoaPagar, static_cast<double>(aFolioDoctoaPagar)},
      {aCodigoDoctoaPago, aSerieDoctoaPago, static_cast<double>(aFolioDoctoaPago)}, aImporte, aIdMoneda, aFecha);
}

// Takes the same two document identifiers as SaldaDocumento, but no amount, currency or date, and
// hands them to the bridge's association removal.
std::int32_t TServerMethodsSync::BorrarAsociacion(const std::string& Token, const std::string& /*Empresa*/,
                                                  const std::string& aCodigoDoctoaPagar,
                                                  const std::string& aSerieDoctoaPagar, std::int32_t aFolioDoctoaPagar,
                                                  const std::string& aCodigoDoctoaPago,
                                                  const std::string& aSerieDoctoaPago, std::int32_t aFolioDoctoaPago) {
  if (!ValidaToken(Token)) return kTokenRechazadoSdk;
  return FormMetodosSDKContpaq().SDKMSfBorrarAsociacion(
      empresa_.Directorio(), {aCodigoDoctoaPagar, aSerieDoctoaPagar, static_cast<double>(aFolioDoctoaPagar)},
      {aCodigoDoctoaPago, aSerieDoctoaPago, static_cast<double>(aFolioDoctoaPago)});
}

}  // namespace quorvex
