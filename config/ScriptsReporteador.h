#pragma once
// The report-script installer behind DameConsultaSQL's "Scrip" requests
// (core/ScriptsReporte.h): the installation's scripts come from the maker's
// directory ("ObtenerScriptsReporteador"), run statement by statement on the
// call's company database, and each statement with its failure, if any, is
// written to a report file in the installation directory.
#include <string>

#include "core/Empresa.h"
#include "core/ScriptsReporte.h"

namespace quorvex {

// Asks the directory configured for the installation ("RutaToken",
// "ArchivoCA", "IdMirantSync") for the scripts; takes pTipo's script, puts "/"
// for every "$$" and "_" GUID "_" for every "_XXXX_" (the GUID read from the
// company, or pGUIDDSL for Comercial Pro), and runs each statement that a
// "-GO-" line ends; text after the last one is not run. A failing statement is
// logged and reported and the run goes on; a report that cannot be written is
// logged. Runs on the calling session's thread, with its company. Raises
// ErrorServicioExterno when the directory fails or answers a MensajeError
// (nothing is run then), db::Error when the company's GUID cannot be read.
void InstalaScriptsReporteador(const Empresa& pEmpresa, TipoScrip pTipo, const std::string& pGUIDDSL);

}  // namespace quorvex
