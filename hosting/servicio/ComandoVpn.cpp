/*
 * Runs VPN provisioning with the installation's options and maps its result to an exit status;
 * progress lines use std::endl so each one is flushed as it arrives.
 */
#include "hosting/servicio/ComandoVpn.h"

#include <exception>
#include <string>

#include "config/ProvisionaVpn.h"

namespace quorvex {

int ComandoVpn(std::ostream& salida, std::ostream& errores) {
  try {
    const ResultadoVpn resultado = ProvisionaVpn(OpcionesVpnConfiguradas(kArchivoOVPN),
                                                 [&salida](const std::string& linea) { salida << linea << std::endl; });
    return resultado == ResultadoVpn::Configurada || resultado == ResultadoVpn::YaConfigurada ? 0 : 1;
  } catch (const std::exception& e) {
    errores << "No se pudo configurar la VPN: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace quorvex
