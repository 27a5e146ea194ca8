/*
 * Builds the desktop windows in order: the splash is painted first, then the console and SDK
 * bridge are created, the VPN is started, and the console replaces the splash. Teardown destroys
 * the console before closing the SDK company.
 */
#include "hosting/escritorio/Escritorio.h"

#include <QApplication>

#include "config/ProvisionaVpn.h"
#include "hosting/servicio/ArranqueProceso.h"
#include "sdk/MetodosSDKContpaq.h"

namespace quorvex::escritorio {

Escritorio::Escritorio(OpcionesConfiguracion configuracion) : splash_(ImagenQuorvex()) {
  splash_.show();
  // Lets the splash paint before the slow console construction blocks this thread.
  QApplication::processEvents();
  consola_ = std::make_unique<TFormConsola1>(OpcionesConsolaProceso(registrador_, FormMetodosSDKContpaq()),
                                             [configuracion](QWidget* padre) {
                                               TFormConfiguracionCorvane forma(configuracion, padre);
                                               forma.exec();
                                             });
  IniciaVPN(OpcionesVpnConfiguradas(kArchivoOVPNEscritorio));
  consola_->show();
  splash_.finish(consola_.get());
}

Escritorio::~Escritorio() {
  consola_.reset();
  // Once no request is left to use it.
  FormMetodosSDKContpaq().CierraSDKEmpresa();
}

}  // namespace quorvex::escritorio
