#pragma once
// Cost layers (lots and customs entries) of Comercial Premium.
#include <cstdint>

#include "core/Empresa.h"

namespace quorvex {

// The layer's stock and unit cost recomputed from its movement links (each
// kept as it was when the links leave it undefined). Throws db::Error.
void RecalculaCapa(const Empresa& pEmpresa, std::int32_t pCIDCAPA);

}  // namespace quorvex
