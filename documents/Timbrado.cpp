// Invoice stamping: the outside program that stamps a company's electronic
// invoices is started for one document; what it does is its own business.
#include "documents/Timbrado.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/Bitacora.h"
#include "core/LanzaPrograma.h"
#include "core/Registro.h"
#include "core/SyncServermethods.h"

namespace quorvex {

namespace {

// The stamping settings' prefixes, in the order of the program's arguments
// (the first is the installation directory, where the program is).
constexpr std::array<const char*, 7> kAjustes = {"DirectorioSistemaComercial ",
                                                 "DirectotioEmpresa ",
                                                 "OrigenCFDI ",
                                                 "DestinoCFDI ",
                                                 "PassCertificado ",
                                                 "FormatoAmigable ",
                                                 "PrefijoCFDI "};

}  // namespace

bool LlamaTimbrado(const Empresa& pEmpresa, const std::string& pCodigoConcepto, const std::string& pSerie,
                   const std::string& pFolio) {
  // The first reading logs (or asks for, where someone can answer) what is
  // missing; the second picks up an answer.
  for (const char* prefijo : kAjustes) LeeDatoRegestry(prefijo + pEmpresa.Nombre(), true);
  std::array<std::string, kAjustes.size()> ajustes;
  for (std::size_t i = 0; i < kAjustes.size(); ++i) ajustes[i] = LeeDatoRegestry(kAjustes[i] + pEmpresa.Nombre());
  const std::string& instalacion = ajustes[0];
  if (instalacion.empty()) {
    Bitacora("No se inició el timbrado: falta el directorio de CONTPAQi Comercial de " + pEmpresa.Nombre());
    return false;
  }
  std::vector<std::string> argumentos{(std::filesystem::path(instalacion) / kProgramaTimbrado).string(), instalacion,
                                      "CONTPAQ I COMERCIAL"};
  argumentos.insert(argumentos.end(), ajustes.begin() + 1, ajustes.end());
  argumentos.insert(argumentos.end(), {"1", "1", pCodigoConcepto, pSerie, pFolio});
  try {
    LanzaPrograma(argumentos, instalacion);
    return true;
  } catch (const std::system_error& e) {
    Bitacora("No se pudo iniciar " + argumentos[0] + ": " + e.what());
    return false;
  }
}

bool TServerMethodsSync::LlamaTimbradoComercial(const std::string& Token, const std::string& pCodigoConcepto,
                                                const std::string& pSerie, const std::string& pFolio) {
  if (!ValidaToken(Token)) return false;
  return LlamaTimbrado(empresa_, pCodigoConcepto, pSerie, pFolio);
}

}  // namespace quorvex
