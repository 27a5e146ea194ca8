/*
 * Routes report-script requests: PeticionScrip picks a family out of a query text, and
 * EjecutaScrip hands that family to the installer that FijaInstaladorScripts last stored in the
 * shared gInstalador.
 */
#include "core/ScriptsReporte.h"

#include <stdexcept>
#include <utility>

#include "core/Enganche.h"

namespace quorvex {

namespace {

Enganche<InstaladorScripts> gInstalador;

}  // namespace

std::optional<TipoScrip> PeticionScrip(std::string_view pConsulta) {
  // Each name is matched as a substring anywhere in the text, so a query that merely mentions
  // "Scrip Nomina" in a comment is taken as that request.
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

void FijaInstaladorScripts(InstaladorScripts instalador) { gInstalador.Fija(std::move(instalador)); }

void EjecutaScrip(const Empresa& pEmpresa, TipoScrip pTipo, const std::string& pGUIDDSL) {
  // Whether no installer was ever set or an empty one was set later, the call raises here and the
  // installer is never called.
  const InstaladorScripts instalador = gInstalador.Lee();
  if (!instalador) throw std::runtime_error("La instalación de scripts de reportes no está disponible");
  instalador(pEmpresa, pTipo, pGUIDDSL);
}

}  // namespace quorvex
