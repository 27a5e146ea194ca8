#pragma once
// Cancelling and deleting documents that already exist. Only the rows named
// here change: stock, cost layers and other documents are not recomputed.
// Writes run as one transaction under the company's write lock. Use from
// the session's thread; never throw beyond std::bad_alloc, except as said of
// SAP Business One.
#include <cstdint>
#include <string>

namespace quorvex {

class Empresa;

// Sets CCANCELADO to pCCANCELADO and CAFECTADO to its opposite (0 when
// pCCANCELADO is 1, otherwise 1). AdminPAQ: pCCANCELADO whatever the update
// did. Comercial Premium with "ErrorSDK" "T": 1 done, 0 (logged) not; with
// the SDK route, the bridge's result (0 cancelled; kSinEmpresaSdk or the
// SDK's code when the company cannot be opened, the document is not found or
// the cancellation is refused), -1 when the document cannot be read. SAP
// Business One: the order goes to the SAP connector and pCCANCELADO is
// answered; a failed call raises ErrorServicioExterno (or ErrorRegistro),
// ending the remote call in an error. Other families: -1.
std::int32_t CancelaDocumentoEmpresa(const Empresa& pEmpresa, std::int32_t pIdDocumento, std::int32_t pCCANCELADO,
                                     const std::string& pPassCertificado);

// Comercial Premium only: the document, its movements and its digital-folio
// row, all or none ("ErrorSDK" "T"), or through the SDK route. Hidden
// movements (document id 0) and the rows hanging from the movements stay.
// The SDK route hands concept code, series and folio to the bridge
// (EliminaDocumentoPremium). True when deleted.
bool EliminaDocumentoEmpresa(const Empresa& pEmpresa, std::int32_t pIdDocumento);

}  // namespace quorvex
