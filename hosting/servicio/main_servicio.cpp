// servidorquorvex: the service build. Serves HTTPS in the foreground until
// SIGTERM or SIGINT; subcommands manage the installation.
#include <malloc.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "config/ProvisionaVpn.h"
#include "config/RegistradorToken.h"
#include "config/ScriptsReporteador.h"
#include "core/Arranque.h"
#include "core/Bitacora.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "core/Terminacion.h"
#include "hosting/servicio/ComandoConfig.h"
#include "hosting/servicio/ComandoDemo.h"
#include "hosting/servicio/ComandoVpn.h"
#include "hosting/servicio/FormConsola.h"
#include "hosting/web/Plantillas.h"
#include "sdk/MetodosSDKContpaq.h"

namespace {

std::filesystem::path DirectorioEjecutable() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : exe.parent_path();
}

// "SegundosToken": the token's lifetime in whole seconds; five minutes when
// empty or not a positive number. Lets a site (or a test) shorten the rotation.
std::chrono::milliseconds IntervaloToken() {
  const std::string valor = quorvex::LeeDatoRegestry("SegundosToken");
  int segundos = 0;
  const auto [fin, error] = std::from_chars(valor.data(), valor.data() + valor.size(), segundos);
  if (error != std::errc() || fin != valor.data() + valor.size() || segundos <= 0) return std::chrono::minutes(5);
  return std::chrono::seconds(segundos);
}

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
  quorvex::InstalaPlantillas(quorvex::DirectorioPrograma());
  quorvex::FijaInstaladorScripts(quorvex::InstalaScriptsReporteador);

  // Loads the SDK library and signs in before the first request can need it.
  quorvex::TFormMetodosSDKContpaq& sdk = quorvex::FormMetodosSDKContpaq();
  try {
    // Outlives the console, which hands it every token while it serves.
    quorvex::RegistradorToken registrador;
    {
      quorvex::TFormConsola1 consola(
          /*gServicio=*/true,
          {.intervaloToken = IntervaloToken(),
           .servidor = {},
           .registraToken = [&registrador](unsigned short gPuerto,
                                           const std::string& token) { registrador.Registra(gPuerto, token); },
           .mantenSDK = [&sdk] { sdk.sdkBuscaIDProducto(1); }});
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
  std::filesystem::path home = DirectorioEjecutable();
  if (argumentos.size() >= 2 && argumentos[0] == "--home") {
    home = std::filesystem::absolute(argumentos[1]);
    argumentos.erase(argumentos.begin(), argumentos.begin() + 2);
  }
  // Our SDK library (sdk/libreria), once the bridge loads it into this
  // process, finds the installation by it. Set before any thread exists.
  setenv("QUORVEX_HOME", home.c_str(), 1);
  quorvex::IniciaNucleo(home);

  if (argumentos.empty()) return Sirve();
  if (argumentos[0] == "config")
    return quorvex::ComandoConfig({argumentos.begin() + 1, argumentos.end()}, std::cout, std::cerr);
  if (argumentos[0] == "demo" && argumentos.size() == 1)
    return quorvex::ComandoDemo(quorvex::DirectorioPrograma(), DirectorioEjecutable() / "sdk", std::cout, std::cerr);
  if (argumentos[0] == "vpn" && argumentos.size() == 1) return quorvex::ComandoVpn(std::cout, std::cerr);
  std::cerr << "uso: servidorquorvex [--home DIR] [config ... | demo | vpn]\n";
  return 2;
}
