#include "core/ConsultasSql.h"

#include <exception>
#include <vector>

#include "core/Bitacora.h"
#include "core/Texto.h"
#include "db/TablaMemoria.h"

namespace quorvex {

namespace {

// The width of the "Error" column.
constexpr std::size_t kAnchoError = 255;

DataSet TablaError(const std::string& mensaje) {
  auto tabla = std::make_unique<db::TablaMemoria>(std::vector<std::string>{"Error"});
  tabla->AgregaFila({mensaje.substr(0, kAnchoError)});
  return std::make_unique<db::ConjuntoDatos>(std::unique_ptr<db::Cursor>(std::move(tabla)));
}

std::string ConComillasSimples(const std::string& texto) { return Sustituye("\"", "'", texto); }

DataSet Consulta(const Empresa& pEmpresa, const std::string& vConsulta, const Filtros& pFiltros, bool pLibre) {
  if (vConsulta != kConsultaViva) BitacoraM(vConsulta);
  const std::string texto = ConComillasSimples(vConsulta);
  try {
    if (!pFiltros.Error().empty()) throw db::Error(pFiltros.Error());
    std::unique_ptr<db::Sentencia> sentencia = pLibre ? pEmpresa.PreparaTextoLibre(texto) : pEmpresa.Prepara(texto);
    for (const auto& [nombre, valor] : pFiltros.Valores()) sentencia->Asigna(nombre, valor);
    return std::make_unique<db::ConjuntoDatos>(std::move(sentencia));
  } catch (const std::exception& e) {
    const std::string mensaje = std::string(e.what()) + " " + texto;
    Bitacora(mensaje);
    return TablaError(mensaje);
  }
}

}  // namespace

DataSet EjecutaConsulta(const Empresa& pEmpresa, const std::string& vConsulta, const Filtros& pFiltros) {
  return Consulta(pEmpresa, vConsulta, pFiltros, false);
}

DataSet EjecutaConsultaLibre(const Empresa& pEmpresa, const std::string& vConsulta) {
  return Consulta(pEmpresa, vConsulta, Filtros(), true);
}

bool EjecutaQuery(const Empresa& pEmpresa, const std::string& pSentencia) {
  const std::string texto = ConComillasSimples(pSentencia);
  try {
    pEmpresa.Prepara(texto)->Ejecuta();
    return true;
  } catch (const std::exception& e) {
    Bitacora(std::string(e.what()) + " " + texto);
    return false;
  }
}

bool EjecutaSentencia(db::Sentencia& pSentencia) {
  try {
    pSentencia.Ejecuta();
    return true;
  } catch (const std::exception& e) {
    Bitacora(std::string(e.what()) + " " + pSentencia.Texto());
    return false;
  }
}

}  // namespace quorvex
