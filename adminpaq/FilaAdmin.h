#pragma once
// One new row of an AdminPAQ table whose key follows the next-id rule.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Empresa.h"
#include "documents/escritura/Insercion.h"

namespace quorvex {

// Reads the next pLlave of pTabla and inserts the row pValores builds for
// that key, in one transaction; the caller holds the company's write lock.
// The key written, or 0 when the row was refused or the key could not be
// read (logged under pMetodo); nothing is left half-written.
std::int32_t InsertaFilaAdmin(const Empresa& pEmpresa, const std::string& pTabla, const std::string& pLlave,
                              const std::function<ValoresColumnas(std::int32_t pId)>& pValores,
                              const std::string& pMetodo);

}  // namespace quorvex
