/*
 * A document kind takes the SDK route only when it is in the given set and "ErrorSDK" is not "T".
 */
#include "documents/RutaSdk.h"

#include <algorithm>

#include "core/Registro.h"

namespace quorvex {

bool UsaRutaSdk() { return LeeDatoRegestry("ErrorSDK") != "T"; }

bool VaPorSdk(std::span<const int> tiposSdk, std::int32_t pDocumentoDe) {
  return std::ranges::find(tiposSdk, pDocumentoDe) != tiposSdk.end() && UsaRutaSdk();
}

}  // namespace quorvex
