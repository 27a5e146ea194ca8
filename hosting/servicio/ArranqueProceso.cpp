/*
 * Start-up steps shared by the program's entry points: find the installation directory from a
 * leading "--home" or the executable's folder, publish it in QUORVEX_HOME and start the core, then
 * install the templates and the report-script installer before serving. IntervaloToken and
 * OpcionesConsolaProceso turn the configuration store and two long-lived objects into the
 * console's options.
 */
#include "hosting/servicio/ArranqueProceso.h"

#include <stdlib.h>

#include <charconv>
#include <string>
#include <system_error>

#include "config/ScriptsReporteador.h"
#include "core/Arranque.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "hosting/web/Plantillas.h"

namespace quorvex {

std::filesystem::path DirectorioEjecutable() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // Example: an executable at /opt/q/servidorquorvex gives /opt/q.
  return error ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path TomaHome(std::vector<std::string>& argumentos) {
  // A lone "--home" with no value after it is not taken and stays in argumentos.
  if (argumentos.size() < 2 || argumentos[0] != "--home") return DirectorioEjecutable();
  std::filesystem::path home = std::filesystem::absolute(argumentos[1]);
  argumentos.erase(argumentos.begin(), argumentos.begin() + 2);
  return home;
}

void PreparaInstalacion(const std::filesystem::path& home) {
  setenv("QUORVEX_HOME", home.c_str(), 1);
  IniciaNucleo(home);
}

void PreparaServicio() {
  InstalaPlantillas(DirectorioPrograma());
  FijaInstaladorScripts(InstalaScriptsReporteador);
}

std::chrono::milliseconds IntervaloToken() {
  const std::string valor = LeeDatoRegestry("SegundosToken");
  int segundos = 0;
  const auto [fin, error] = std::from_chars(valor.data(), valor.data() + valor.size(), segundos);
  // Example: "90" gives 90 s; "", "90s" (trailing text), "-5" and a number past int's range all
  // give five minutes.
  if (error != std::errc() || fin != valor.data() + valor.size() || segundos <= 0) return std::chrono::minutes(5);
  return std::chrono::seconds(segundos);
}

OpcionesConsola OpcionesConsolaProceso(RegistradorToken& registrador, TFormMetodosSDKContpaq& sdk) {
  return {.intervaloToken = IntervaloToken(),
          .servidor = {},
          .registraToken = [&registrador](unsigned short gPuerto,
                                          const std::string& token) { registrador.Registra(gPuerto, token); },
          .mantenSDK = [&sdk] { sdk.sdkBuscaIDProducto(1); }};
}

}  // namespace quorvex
