#pragma once
// The SDK route of Comercial Premium documents: a document kind of the given
// set goes through the CONTPAQi SDK, unless "ErrorSDK" is "T".
#include <cstdint>
#include <span>

namespace quorvex {

// True unless the configuration value "ErrorSDK" reads exactly "T" (the SQL
// route). Read on every call; reads the configuration store.
bool UsaRutaSdk();

// UsaRutaSdk() for a document kind of tiposSdk; false for any other kind.
bool VaPorSdk(std::span<const int> tiposSdk, std::int32_t pDocumentoDe);

}  // namespace quorvex
