#pragma once
// Starting the invoice-stamping program of a company's CONTPAQi Comercial
// installation for one document, behind LlamaTimbradoComercial.
#include <string>

namespace quorvex {

class Empresa;

// The program's file name inside the installation directory.
inline constexpr const char* kProgramaTimbrado = "TimbradoDocumentoVelmor.exe";

// Reads the company's seven stamping settings (each a fixed prefix followed
// by the company name; a missing one is logged, nothing can be asked on a
// service) and starts kProgramaTimbrado in the installation directory with
// thirteen arguments, the last three being pCodigoConcepto, pSerie and
// pFolio exactly as given, detached (core/LanzaPrograma.h). Does not wait
// for it. False (logged) when the installation directory is not set or the
// program cannot be started. Any thread.
bool LlamaTimbrado(const Empresa& pEmpresa, const std::string& pCodigoConcepto, const std::string& pSerie,
                   const std::string& pFolio);

}  // namespace quorvex
