#pragma once
// The desktop build's start-up and shut-down: a splash window while the
// console and the SDK bridge come up, then the console as the main window
// with the server inactive until "Iniciar". A provisioned machine whose VPN
// is not up starts it, as the service build does.
//
// Create once, on the user-interface thread, after the QApplication and
// PreparaInstalacion; the caller runs the event loop.
#include <QSplashScreen>
#include <memory>

#include "config/RegistradorToken.h"
#include "hosting/escritorio/ConfiguracionSyncForm.h"
#include "hosting/escritorio/FormConsola.h"

namespace quorvex::escritorio {

class Escritorio {
 public:
  // configuracion: the options of every configuration window the console opens.
  explicit Escritorio(OpcionesConfiguracion configuracion = {});
  // Destroys the console (stopping the server), then closes the SDK company.
  ~Escritorio();
  Escritorio(const Escritorio&) = delete;
  Escritorio& operator=(const Escritorio&) = delete;

  TFormConsola1& Consola() { return *consola_; }
  QSplashScreen& Splash() { return splash_; }

 private:
  QSplashScreen splash_;
  // Outlives the console, which hands it every token while it serves.
  RegistradorToken registrador_;
  std::unique_ptr<TFormConsola1> consola_;
};

}  // namespace quorvex::escritorio
