#pragma once
// Writing a document header, behind AgregaEncabezado and its variants.
#include <cstdint>

#include "core/Empresa.h"
#include "documents/escritura/EncabezadoDocumento.h"

namespace quorvex {

// With pDuplicado, the document of the same concept, series, folio and date
// when one exists; otherwise the header written for the company's family
// (Comercial Premium: the document row and, for electronic invoices, its
// digital-folio row; AdminPAQ: the mgw10008 row), in one transaction under
// the company's write lock.
// The new CIDDOCUMENTO, or 0 (logged) when nothing was written.
std::int32_t AltaDoc(const Empresa& pEmpresa, const EncabezadoDocumento& pEncabezado, bool pDuplicado);

}  // namespace quorvex
