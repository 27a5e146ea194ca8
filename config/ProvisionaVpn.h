#pragma once
// The OpenVPN client connection through which the maker's applications reach
// a server without a public address. Provisioning asks the maker's directory
// for the installation's certificate ("ObtenerCertificadoOvpn"), downloads its
// profile over verified HTTPS into the OpenVPN client configuration folder,
// writes the start script beside it, starts the client and stores the VPN
// address it gets as "IpFija" (so that config/IpPublica.h reports the VPN
// address from then on). OpenVPN is the distribution's openvpn package, a
// dependency of the system's package: the system never installs it, and says
// so when it is missing.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "config/ClienteHttp.h"
#include "config/IpPublica.h"

namespace quorvex {

// The distribution's folder of client profiles (its openvpn-client@ unit reads it).
inline constexpr const char* kCarpetaOpenVPN = "/etc/openvpn/client";
// What provisioning says when there is no openvpn program.
inline constexpr const char* kSinOpenVPN =
    "No se encuentra instalado OpenVPN en el equipo. proceda a instalarlo antes de generar la configuración";

struct OpcionesVpn {
  // The profile's name: the profile is ArchivoOVPN + ".ovpn", its start
  // script ArchivoOVPN + ".sh", both in carpeta.
  std::string ArchivoOVPN;
  std::filesystem::path carpeta = kCarpetaOpenVPN;
  // The openvpn program; empty: "openvpn" found on PATH, /usr/sbin or /sbin.
  std::filesystem::path comando{};
  // How long provisioning waits for the VPN address, and how often it looks.
  std::chrono::milliseconds esperaIP{90'000};
  std::chrono::milliseconds intervaloIP{1'000};
  // The machine's current VPN address, or empty text.
  std::function<std::string()> ipVPN = GetIPVPN;
  // Of each outside call (directory, profile download).
  LimitesHttp limites{};
};

// The options of the installation: the configuration values "CarpetaOpenVPN"
// and "ComandoOpenVPN" (the defaults above when empty). Raises ErrorRegistro.
OpcionesVpn OpcionesVpnConfiguradas(std::string ArchivoOVPN);

// The openvpn program that would run: comando when set and executable,
// otherwise the first executable "openvpn" on PATH, /usr/sbin or /sbin; empty
// path when there is none.
std::filesystem::path ProgramaOpenVPN(const OpcionesVpn& opciones);

// Starts the client, detached (core/LanzaPrograma.h), from the profile's folder
// and logging to the system log under the profile's name, unless the machine
// has a VPN address already or there is no profile; true when it started it.
// Raises std::runtime_error (kSinOpenVPN) without an openvpn program and
// std::system_error when it cannot be started.
bool ArrancaVPN(const OpcionesVpn& opciones);
// ArrancaVPN at server start: a failure is logged, never raised.
void IniciaVPN(const OpcionesVpn& opciones) noexcept;

enum class ResultadoVpn {
  Configurada,           // the profile written, the client started, its address stored
  YaConfigurada,         // the profile was there already: nothing changed
  SinDireccion,          // started, but no VPN address within esperaIP: "172.16.0.0" stored
  RechazadaPorServicio,  // the directory answered a MensajeError: nothing written
  SinOpenVPN,            // no openvpn program: nothing asked, nothing written
};

// Provisions the VPN, writing each progress line to memo as it happens (the
// certificate's name, each file written, the address). Blocks the caller for
// the outside calls and the wait for the address, each bounded. A certificate
// name that would leave the configuration folder is refused before anything
// is downloaded. Raises ErrorServicioExterno (directory, download, no
// "IdMirantSync"), std::invalid_argument (such a name), std::system_error
// (files, start) and ErrorRegistro; files already written stay.
ResultadoVpn ProvisionaVpn(const OpcionesVpn& opciones, const std::function<void(const std::string&)>& memo);

}  // namespace quorvex
