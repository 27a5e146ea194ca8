#pragma once
// The report-script requests of DameConsultaSQL: a request text that names a
// product family asks the server to install that family's report objects
// (views, functions, procedures) on the call's company database. The scripts
// come from the maker's directory, a service of the layer above the core, so
// the program installs the installer at start; the core only routes to it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Empresa.h"

namespace quorvex {

// pTipo of the installer: which family's script, GUID and report file.
enum class TipoScrip : std::int16_t { Premium = 2, Contabilidad = 3, Nomina = 4, Pro = 5 };

// The kind a request text asks for: the first of "Scrip Premium", "Scrip
// Contabilidad", "Scrip Nomina", "Scrip Pro" that it contains (case-sensitive);
// nullopt for an ordinary query.
std::optional<TipoScrip> PeticionScrip(std::string_view pConsulta);

// Installs the scripts of pTipo on pEmpresa's database; raises when the
// scripts cannot be had or the company's GUID cannot be read.
using InstaladorScripts = std::function<void(const Empresa& pEmpresa, TipoScrip pTipo, const std::string& pGUIDDSL)>;
// Installed once at start, before requests are served; an empty one uninstalls. Any thread.
void FijaInstaladorScripts(InstaladorScripts instalador);

// Runs the installed installer on the caller's thread. Raises
// std::runtime_error when none is installed, and what the installer raises.
void EjecutaScrip(const Empresa& pEmpresa, TipoScrip pTipo, const std::string& pGUIDDSL);

}  // namespace quorvex
