#pragma once
// Writing a document header, behind AgregaEncabezado and its variants.
#include <cstdint>

#include "core/Empresa.h"
#include "documents/Concepto.h"
#include "documents/escritura/EncabezadoDocumento.h"

namespace quorvex {

// With pDuplicado, the document of the same concept, series, folio and date
// when one exists; otherwise the header written for the company's family
// (Comercial Premium: the document row and, for electronic invoices, its
// digital-folio row; AdminPAQ: the mgw10008 row), in one transaction under
// the company's write lock.
// The new CIDDOCUMENTO, or 0 (logged) when nothing was written.
std::int32_t AltaDoc(const Empresa& pEmpresa, const EncabezadoDocumento& pEncabezado, bool pDuplicado);

// The Comercial Premium header written with SQL, whatever its document kind:
// our SDK library (sdk/libreria) writes the SDK route's headers through here
// too. The document row of concept pIdConcepto (pConcepto as read, zeros when
// unknown) for the party, agent and amounts given and, for electronic
// invoices, its digital-folio row, in one transaction. The caller holds the
// company's write lock. The new CIDDOCUMENTO, or 0 (logged).
std::int32_t EscribeDocumento(const Empresa& pEmpresa, const EncabezadoDocumento& pEncabezado,
                              const ConceptoDocumento& pConcepto, std::int32_t pIdConcepto, std::int32_t pCliente,
                              std::int32_t pProveedor, std::int32_t pAgente);

}  // namespace quorvex
