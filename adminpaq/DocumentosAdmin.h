#pragma once
// The documents of an AdminPAQ company: the header row of mgw10008 and the
// movement rows of mgw10010, written as sent. AdminPAQ's own programs compute
// totals, stock and costs from these rows, so nothing is rounded, summed or
// carried here.
//
// Both run under the company's write lock, which the caller holds
// (BloqueaEmpresa, documents/escritura/BloqueoEmpresa.h): the key is read and
// the row written in one transaction. Use from the calling session's thread.
#include <cstdint>

#include "core/Empresa.h"
#include "documents/escritura/EncabezadoDocumento.h"
#include "documents/escritura/MovimientoDocumento.h"

namespace quorvex {

// The header of pEncabezado as a new mgw10008 row. The new ciddocum01, or 0
// when the row was refused (logged). Throws db::Error when the concept lookup
// fails; nothing is written then.
std::int32_t AltaDocumentoAdmin(const Empresa& pEmpresa, const EncabezadoDocumento& pEncabezado);

// The movement of pMovimiento as a new mgw10010 row, with the product's unit
// and its historical cost. An unknown or empty warehouse code is written as
// warehouse 0. The new cidmovim01, or 0 when the row was refused (logged).
// Throws db::Error when a lookup fails; nothing is written then.
std::int32_t AltaDetalleDocumentoAdmin(const Empresa& pEmpresa, const MovimientoDocumento& pMovimiento);

}  // namespace quorvex
