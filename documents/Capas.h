#pragma once
// Cost layers (lots and customs layers) and their movement links.
#include <cstdint>

namespace quorvex {

class Empresa;

// The layer's stock (inflows minus outflows of its links) and unit cost (of
// its purchase and inventory-entry links) recomputed from all of its links;
// each keeps its old value when it cannot be computed. Throws db::Error.
void RecalculaCapa(const Empresa& pEmpresa, std::int32_t pCIDCAPA);

}  // namespace quorvex
