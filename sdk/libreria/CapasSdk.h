#pragma once
// Lots, customs entries and serial numbers of a movement, as the company
// database keeps them: a layer (admCapasProducto) or a serial number
// (admNumerosSerie) of the movement's product and warehouse, found or, for a
// movement that enters stock, created, and the movement's link to it. Runs
// with the session's mutex held, in one transaction under the company's
// write lock. Throws ErrorSdk for what the caller got wrong (kSinExistencia:
// a movement that leaves stock names a lot, entry or number not on hand),
// db::Error when the database fails.
#include <cstdint>

#include "sdk/RegistrosSdk.h"
#include "sdk/libreria/SesionSdk.h"

namespace quorvex::sdk {

void AltaSeriesCapas(SesionSdk& pSesion, std::int32_t pIdMovimiento, const TSeriesCapas& pSeriesCapas);

}  // namespace quorvex::sdk
