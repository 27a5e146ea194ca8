#pragma once
// "servidorquorvex vpn": provisions the installation's VPN (config/ProvisionaVpn.h)
// and prints its progress lines.
#include <ostream>

namespace quorvex {

// The VPN profile's name in the service build.
inline constexpr const char* kArchivoOVPN = "Tarnlink";

// Provisions the profile kArchivoOVPN with the installation's options
// (OpcionesVpnConfiguradas). Writes each progress line to salida and a failure
// to errores; returns the exit status: 0 once the VPN is configured (now or
// before), 1 otherwise.
int ComandoVpn(std::ostream& salida, std::ostream& errores);

}  // namespace quorvex
