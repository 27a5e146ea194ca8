// servidorquorvex: the service build. Serves HTTPS in the foreground until
// SIGTERM or SIGINT; subcommands manage the installation.
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "config/ProvisionaVpn.h"
#include "config/RegistradorToken.h"
#include "core/Bitacora.h"
#include "core/Programa.h"
#include "core/Terminacion.h"
#include "hosting/http/ContextoTls.h"
#include "hosting/servicio/ArranqueProceso.h"
#include "hosting/servicio/ComandoConfig.h"
#include "hosting/servicio/ComandoDemo.h"
#include "hosting/servicio/ComandoVpn.h"
#include "hosting/servicio/FormConsola.h"
#include "sdk/MetodosSDKContpaq.h"

// Before Asio's static initialisation makes OpenSSL's first allocation.
__attribute__((constructor(101))) static void PreparaOpenSsl() { quorvex::PreparaMemoriaOpenSsl(); }

namespace {

int Sirve() {
  // Blocked before any thread starts, so that only sigwait below receives them.
  sigset_t senales;
  sigemptyset(&senales);
  sigaddset(&senales, SIGTERM);
  sigaddset(&senales, SIGINT);
  pthread_sigmask(SIG_BLOCK, &senales, nullptr);
  quorvex::FijaTerminacion([] { kill(getpid(), SIGTERM); });
  // With an allocation arena per worker thread, each keeps the buffers of the
  // large answers it wrote: measured, 70 MB after thirty 34 MB answers against
  // 30 MB with two arenas, at the same speed.
  mallopt(M_ARENA_MAX, 2);
  quorvex::PreparaServicio();

  // Loads the SDK library and signs in before the first request can need it.
  quorvex::TFormMetodosSDKContpaq& sdk = quorvex::FormMetodosSDKContpaq();
  try {
    // Outlives the console, which hands it every token while it serves.
    quorvex::RegistradorToken registrador;
    {
      quorvex::TFormConsola1 consola(/*gServicio=*/true, quorvex::OpcionesConsolaProceso(registrador, sdk));
      // A provisioned machine whose VPN is not up yet starts it.
      quorvex::IniciaVPN(quorvex::OpcionesVpnConfiguradas(quorvex::kArchivoOVPN));
      std::cout << "Servidor Quorvex escuchando en el puerto " << consola.gPuerto() << " ("
                << quorvex::DirectorioPrograma().string() << ")" << std::endl;
      int senal = 0;
      sigwait(&senales, &senal);
      quorvex::Bitacora("Servidor detenido por la señal " + std::to_string(senal));
    }
    // Once no request is left to use it.
    sdk.CierraSDKEmpresa();
  } catch (const std::exception& e) {
    const std::string mensaje = std::string("No se pudo iniciar el servidor: ") + e.what();
    quorvex::Bitacora(mensaje);
    std::cerr << mensaje << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> argumentos(argv + 1, argv + argc);
  const std::filesystem::path home = quorvex::TomaHome(argumentos);
  quorvex::PreparaInstalacion(home);

  if (argumentos.empty()) return Sirve();
  if (argumentos[0] == "config")
    return quorvex::ComandoConfig({argumentos.begin() + 1, argumentos.end()}, std::cout, std::cerr);
  if (argumentos[0] == "demo" && argumentos.size() == 1)
    return quorvex::ComandoDemo(quorvex::DirectorioPrograma(), quorvex::DirectorioEjecutable() / "sdk", std::cout,
                                std::cerr);
  if (argumentos[0] == "vpn" && argumentos.size() == 1) return quorvex::ComandoVpn(std::cout, std::cerr);
  std::cerr << "uso: servidorquorvex [--home DIR] [config ... | demo | vpn]\n";
  return 2;
}
