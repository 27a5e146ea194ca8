#pragma once
// The maker's directory service, with which the server registers its token,
// public address and port, and from which the installation's report scripts
// and VPN certificate come.
#include <string>

#include "config/ClienteSoap.h"

namespace quorvex {

// The services' default namespace; SOAP actions are this followed by the operation.
inline constexpr const char* kEspacioDirectorio = "http://velmor.mx/CorvaneWSCONTPAQ/";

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

 private:
  DestinoSoap destino_;
};

}  // namespace quorvex
