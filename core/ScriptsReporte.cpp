#include "core/ScriptsReporte.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace quorvex {

namespace {

std::mutex gMutexInstalador;
InstaladorScripts gInstalador;

InstaladorScripts Instalador() {
  std::lock_guard lock(gMutexInstalador);
  return gInstalador;
}

}  // namespace

std::optional<TipoScrip> PeticionScrip(std::string_view pConsulta) {
  constexpr std::pair<std::string_view, TipoScrip> kPeticiones[] = {
      {"Scrip Premium", TipoScrip::Premium},
      {"Scrip Contabilidad", TipoScrip::Contabilidad},
      {"Scrip Nomina", TipoScrip::Nomina},
      {"Scrip Pro", TipoScrip::Pro},
  };
  for (const auto& [peticion, tipo] : kPeticiones)
    if (pConsulta.find(peticion) != std::string_view::npos) return tipo;
  return std::nullopt;
}

void FijaInstaladorScripts(InstaladorScripts instalador) {
  std::lock_guard lock(gMutexInstalador);
  gInstalador = std::move(instalador);
}

void EjecutaScrip(const Empresa& pEmpresa, TipoScrip pTipo, const std::string& pGUIDDSL) {
  // A copy, so that the installer runs without the lock and may take long.
  const InstaladorScripts instalador = Instalador();
  if (!instalador) throw std::runtime_error("La instalación de scripts de reportes no está disponible");
  instalador(pEmpresa, pTipo, pGUIDDSL);
}

}  // namespace quorvex
