#pragma once
// The movements of our SDK library. A movement is written through the
// project's SQL movement path as soon as it is added (so that its key can be
// answered) and written again, under the same key, each time its fields are
// stored: its amounts are worked out from the fields set as the caller
// would have sent them on the SQL route, so the document ends as that route
// writes it (row, header totals, cost rows, hidden consignment partner).
// Each runs with the session's mutex held and writes in one transaction
// under the company's write lock. Each throws ErrorSdk for what the caller
// got wrong, db::Error when the database fails.
#include <cstdint>
#include <string>

#include "documents/escritura/MovimientoDocumento.h"
#include "sdk/RegistrosSdk.h"
#include "sdk/libreria/SesionSdk.h"

namespace quorvex::sdk {

// A movement of document pIdDocumento with the record's product, warehouse,
// units, price and cost; it becomes the current movement. The new CIDMOVIMIENTO.
std::int32_t AltaMovimiento(SesionSdk& pSesion, std::int32_t pIdDocumento, const TRegMovimiento& pMovimiento);
// Keeps a field of the current movement for GuardaMovimiento; the name must
// be a column of admMovimientos other than its keys.
void SetDatoMovimiento(SesionSdk& pSesion, const std::string& pCampo, const std::string& pValor);
// Writes the current movement again with the kept fields.
void GuardaMovimiento(SesionSdk& pSesion);
// Makes the movement current (and its document the current document).
void BuscaMovimiento(SesionSdk& pSesion, std::int32_t pIdMovimiento);
// Starts a change of the current movement: fields kept before are dropped.
void EditaMovimiento(SesionSdk& pSesion);

}  // namespace quorvex::sdk
