#pragma once
// The maker's directory service, with which the server registers its token,
// public address and port, and from which the installation's report scripts
// and VPN certificate come.
#include <string>

#include "config/ClienteSoap.h"

namespace quorvex {

// The services' default namespace; SOAP actions are this followed by the operation.
inline constexpr const char* kEspacioDirectorio = "http://velmor.mx/CorvaneWSCONTPAQ/";

// What the directory knows this system by, sent with the installation's requests.
inline constexpr const char* kCodigoIntegrador = "Kd7WqRn2Hx";
inline constexpr const char* kClaveIntegrador = "Lm3TfYw8ZcQe4Ju";

// Records of the directory's answers; a member the service did not write is empty.
struct ResultadoObtenerScriptsReporteador {
  std::string MensajeError, ComercialPremium, ContabilidadyBancos, Nominas, ComercialPro;
};
struct ResultadoObtenerCertificadoOvpn {
  std::string MensajeError, Certificado, UrlCertificadoOvpn;
};

// The installation's service identifier, the configuration value
// "IdMirantSync", sent with the installation's requests. Raises
// ErrorServicioExterno when it is not set (the directory could not tell whose
// scripts or certificate are asked for) and ErrorRegistro when the
// configuration cannot be read.
std::string IdMirantSyncConfigurado();

// The directory as the installation is configured: "RutaToken" (kRutaTokenFija
// when empty) and the extra trusted CA file "ArchivoCA". Reads the
// configuration store, which may raise ErrorRegistro.
DestinoSoap DestinoDirectorio(LimitesHttp limites = {});

// A client of the directory. Every operation is one call on a fresh HTTP
// client; the object holds only where the service is, so it may be copied and
// used from any thread. Operations raise ErrorServicioExterno.
class wsPutTokenSoap {
 public:
  // destino: normally DestinoDirectorio().
  explicit wsPutTokenSoap(DestinoSoap destino);

  // Registers the current token with the installation's site identifier, its
  // public address and port; answers the service's Boolean.
  bool PutToken(const std::string& licencia, const std::string& IP, const std::string& puerto,
                const std::string& token) const;
  // The installation's report scripts, per product.
  ResultadoObtenerScriptsReporteador ObtenerScriptsReporteador(const std::string& CodigoIntegrador,
                                                               const std::string& ClaveIntegrador,
                                                               const std::string& IdMirantSync) const;
  // The installation's VPN certificate name and where to download its profile.
  ResultadoObtenerCertificadoOvpn ObtenerCertificadoOvpn(const std::string& CodigoIntegrador,
                                                         const std::string& ClaveIntegrador,
                                                         const std::string& IdMirantSync) const;

 private:
  DestinoSoap destino_;
};

}  // namespace quorvex
