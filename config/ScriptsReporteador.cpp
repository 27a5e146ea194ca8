#include "config/ScriptsReporteador.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Utiles.h"
#include "config/ArchivoEnCarpeta.h"
#include "config/WsPutToken.h"
#include "core/Bitacora.h"
#include "core/ConsultasSql.h"
#include "core/Programa.h"
#include "core/Texto.h"
#include "db/Valor.h"

namespace quorvex {

namespace {

using Scripts = ResultadoObtenerScriptsReporteador;

// What each kind takes: its script, the query of the company's GUID (none:
// the caller's), its report file.
struct Familia {
  TipoScrip tipo;
  std::string Scripts::*script;
  const char* consultaGuid;
  const char* archivo;
};
constexpr Familia kFamilias[] = {
    {TipoScrip::Premium, &Scripts::ComercialPremium, "Select CGUIDDSL GUIDDSL from admParametros",
     "ScripComercialPremium.txt"},
    {TipoScrip::Contabilidad, &Scripts::ContabilidadyBancos, "Select GUIDDSL from Parametros",
     "ScripContabilidadyBancos.txt"},
    {TipoScrip::Nomina, &Scripts::Nominas, "Select guiddsl from nom10000", "ScripNominas.txt"},
    {TipoScrip::Pro, &Scripts::ComercialPro, nullptr, "ScripComercialPro.txt"},
};

constexpr std::string_view kSeparador = "-GO-";

const Familia& DeTipo(TipoScrip pTipo) {
  for (const Familia& f : kFamilias)
    if (f.tipo == pTipo) return f;
  throw std::invalid_argument("Tipo de script desconocido: " + std::to_string(static_cast<int>(pTipo)));
}

// The first row's GUID; a company without one has no objects to name.
std::string LeeGuid(const Empresa& pEmpresa, const char* consulta) {
  const auto sentencia = pEmpresa.Prepara(consulta);
  db::Cursor& filas = sentencia->Abre();
  if (!filas.Siguiente()) throw db::Error(std::string("Sin GUID en la empresa: ") + consulta);
  return std::string(Recorta(filas.Texto(0)));
}

}  // namespace

void InstalaScriptsReporteador(const Empresa& pEmpresa, TipoScrip pTipo, const std::string& pGUIDDSL) {
  const Familia& familia = DeTipo(pTipo);
  const DestinoSoap directorio = DestinoDirectorio();
  const std::string id = IdMirantSyncConfigurado();
  BitacoraM(directorio.direccion + "-" + id);
  const Scripts scripts = wsPutTokenSoap(directorio).ObtenerScriptsReporteador(kCodigoIntegrador, kClaveIntegrador, id);
  // An installation the directory refuses gets its reason, not an "Actualizado" with nothing installed.
  if (!scripts.MensajeError.empty()) throw ErrorServicioExterno(scripts.MensajeError);
  const std::string guid = familia.consultaGuid != nullptr ? LeeGuid(pEmpresa, familia.consultaGuid) : pGUIDDSL;

  std::string resto = Sustituye("_XXXX_", "_" + guid + "_", Sustituye("$$", "/", scripts.*familia.script));
  std::string reporte;
  for (auto fin = resto.find(kSeparador); fin != std::string::npos; fin = resto.find(kSeparador)) {
    const std::string sentencia = resto.substr(0, fin);
    resto.erase(0, fin + kSeparador.size());
    // Each statement's own failure, not the shared last log line that another call may have written meanwhile.
    reporte += sentencia + '\n' + EjecutaQueryFalla(pEmpresa, sentencia) + '\n';
  }
  try {
    EscribeEnCarpeta(DirectorioPrograma(), familia.archivo, reporte,
                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                         std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  } catch (const std::exception& e) {
    // The statements ran; only their report is missing.
    Bitacora(std::string("No se pudo guardar el reporte de scripts: ") + e.what());
  }
}

}  // namespace quorvex
