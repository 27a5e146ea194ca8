/*
 * Lists the machine's IPv4 addresses through getifaddrs and picks a VPN address from them by
 * prefix. It then settles on the address to report: a configured fixed value, the VPN address that
 * value stands for, or the digits and dots an echo service returns.
 */
#include "config/IpPublica.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <memory>
#include <string_view>

#include "core/Registro.h"

namespace quorvex {

namespace {

constexpr std::string_view kRedVPN = "172.16.";

// Deleter for the unique_ptr, so the getifaddrs list is freed on every return path, including an
// exception from emplace_back.
struct LiberaInterfaces {
  void operator()(ifaddrs* i) const { freeifaddrs(i); }
};

}  // namespace

std::vector<std::string> DireccionesIPv4() {
  ifaddrs* lista = nullptr;
  if (getifaddrs(&lista) != 0) return {};
  std::unique_ptr<ifaddrs, LiberaInterfaces> interfaces(lista);
  std::vector<std::string> direcciones;
  for (const ifaddrs* i = lista; i != nullptr; i = i->ifa_next) {
    // Interfaces without an address, or with a non-IPv4 family, are skipped.
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    char texto[INET_ADDRSTRLEN];
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (inet_ntop(AF_INET, &ipv4->sin_addr, texto, sizeof texto) != nullptr) direcciones.emplace_back(texto);
  }
  return direcciones;
}

std::string DireccionVPN(const std::vector<std::string>& direcciones) {
  std::string vpn;
  for (const std::string& d : direcciones)
    if (d.starts_with(kRedVPN)) vpn = d;
  return vpn;
}

std::string GetIPVPN() { return DireccionVPN(DireccionesIPv4()); }

std::string CualEsMiIP(LimitesHttp limites, std::string (*ipVPN)()) {
  const auto valores = LeeDatosRegestry({"IpFija", "RutaEcoIP"});
  // When the VPN is down, ipVPN gives empty text, and the code falls through to the echo service
  // instead of returning.
  const std::string fija = valores[0].find(kRedVPN) != std::string::npos ? ipVPN() : valores[0];
  if (!fija.empty()) return fija;

  const RespuestaHttpExterna eco = EnviaHttp(
      {.direccion = valores[1].empty() ? kRutaEcoIPFija : valores[1], .limites = limites, .protocolos = "http"});
  if (eco.estado != 200)
    throw ErrorServicioExterno("El servicio de IP pública respondió HTTP " + std::to_string(eco.estado));
  // The services answer anything from the bare address to "IP: 1.2.3.4" or a page.
  std::string ip;
  for (const char c : eco.cuerpo)
    if ((c >= '0' && c <= '9') || c == '.') ip += c;
  return ip;
}

}  // namespace quorvex
