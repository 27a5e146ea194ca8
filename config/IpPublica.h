#pragma once
// The address at which the server is reached, reported with every token: a
// fixed address ("IpFija"), the machine's VPN address, or what a public
// address-echo service sees. Safe on any thread.
#include <string>
#include <vector>

#include "config/ClienteHttp.h"

namespace quorvex {

// Where the echo service is when "RutaEcoIP" is empty: plain HTTP, path "/ip.php".
inline constexpr const char* kRutaEcoIPFija = "http://directorio.velmor.mx/ip.php";

// The machine's IPv4 addresses in dotted text, in interface order; empty when
// they cannot be read.
std::vector<std::string> DireccionesIPv4();
// The last of the addresses in the VPN's 172.16.x.x range, or empty text.
std::string DireccionVPN(const std::vector<std::string>& direcciones);
// The machine's current VPN address, or empty text.
std::string GetIPVPN();

// "IpFija" when set, with a value holding "172.16." standing for the VPN
// address (ipVPN); when that leaves nothing, the digits and dots of the echo
// service's answer ("RutaEcoIP", kRutaEcoIPFija when empty). Raises
// ErrorServicioExterno when the echo service does not answer within the limits
// or answers an HTTP error, and ErrorRegistro when the configuration cannot be read.
std::string CualEsMiIP(LimitesHttp limites = {}, std::string (*ipVPN)() = GetIPVPN);

}  // namespace quorvex
