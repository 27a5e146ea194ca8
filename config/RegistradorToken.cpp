#include "config/RegistradorToken.h"

#include <exception>

#include "config/IpPublica.h"
#include "config/WsPutToken.h"
#include "core/Bitacora.h"
#include "core/Registro.h"

namespace quorvex {

namespace {

void RegistraAhora(unsigned short gPuerto, const std::string& token, LimitesHttp limites) {
  const std::string puerto = std::to_string(gPuerto);
  std::string licencia, ip;
  try {
    // The installation's site identifier, sent as "licencia". Without one the
    // directory cannot tell whose token it is: an installation not set up for
    // it (the demo, a test bed) registers nothing and contacts no outside host.
    licencia = LeeDatoRegestry("Licencia");
    if (licencia.empty()) {
      Bitacora("Sin \"Licencia\" configurada: el token no se registra en el directorio");
      return;
    }
    const DestinoSoap directorio = DestinoDirectorio(limites);
    ip = CualEsMiIP(limites);
    BitacoraM(directorio.direccion + " - " + licencia + " - " + ip + " - " + puerto + " - " + token);
    wsPutTokenSoap(directorio).PutToken(licencia, ip, puerto, token);
  } catch (const std::exception& e) {
    // The token stays in force unregistered; the next rotation registers again.
    Bitacora("Error " + licencia + ip + puerto + token + ": " + e.what());
  }
}

}  // namespace

RegistradorToken::RegistradorToken(LimitesHttp limites)
    : limites_(limites), trabajador_([this](std::stop_token alto) { Trabaja(alto); }) {}

// The worker, destroyed first, is asked to stop and joined.
RegistradorToken::~RegistradorToken() = default;

void RegistradorToken::Registra(unsigned short gPuerto, std::string token) {
  {
    std::lock_guard lock(mutex_);
    pendiente_ = Pendiente{gPuerto, std::move(token)};
  }
  hayPendiente_.notify_one();
}

void RegistradorToken::Trabaja(std::stop_token alto) {
  for (;;) {
    Pendiente siguiente;
    {
      std::unique_lock lock(mutex_);
      if (!hayPendiente_.wait(lock, alto, [this] { return pendiente_.has_value(); }) || alto.stop_requested()) return;
      siguiente = std::move(*pendiente_);
      pendiente_.reset();
    }
    RegistraAhora(siguiente.puerto, siguiente.token, limites_);
  }
}

}  // namespace quorvex
