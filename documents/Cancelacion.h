#pragma once
// Cancelling and deleting documents that already exist. Only the rows named
// here change: stock, cost layers and other documents are not recomputed.
// Writes run as one transaction under the company's write lock. Use from
// the session's thread; never throw beyond std::bad_alloc.
#include <cstdint>
#include <string>

namespace quorvex {

class Empresa;

// Sets CCANCELADO to pCCANCELADO and CAFECTADO to its opposite (0 when
// pCCANCELADO is 1, otherwise 1). AdminPAQ: pCCANCELADO whatever the update
// did. Comercial Premium with "ErrorSDK" "T": 1 done, 0 (logged) not; with
// the SDK route, the SDK's result code. SAP Business One: the order goes to
// the SAP connector; pCCANCELADO once it accepted, -1 otherwise. Other
// families: -1.
std::int32_t CancelaDocumentoEmpresa(const Empresa& pEmpresa, std::int32_t pIdDocumento, std::int32_t pCCANCELADO,
                                     const std::string& pPassCertificado);

// Comercial Premium only: the document, its movements and its digital-folio
// row, all or none ("ErrorSDK" "T"), or through the SDK route. Hidden
// movements (document id 0) and the rows hanging from the movements stay.
// True when deleted.
bool EliminaDocumentoEmpresa(const Empresa& pEmpresa, std::int32_t pIdDocumento);

}  // namespace quorvex
