/*
 * Runs statements on a company's connection and turns every failure into a logged, rejected
 * result. The three SELECT helpers share Consulta, which traces the text, swaps double quotes for
 * single ones, binds the filters and wraps the statement in a data set; on any exception it
 * answers the one-row "Error" table built by TablaDeFallo. The helpers for statements without rows
 * log the exception text together with the statement, then answer false or that text.
 */
#include "core/ConsultasSql.h"

#include <exception>
#include <vector>

#include "base/Utf8.h"
#include "core/Bitacora.h"
#include "core/Texto.h"
#include "db/TablaMemoria.h"

namespace quorvex {

namespace {

// The width of the "Error" column, in characters.
constexpr std::size_t kAnchoError = 255;

// The text with its double quotes made single: the text itself when it has
// none, as most have, otherwise `copia` holding the changed text.
const std::string& ConComillasSimples(const std::string& texto, std::string& copia) {
  // With no double quote, the caller's own text is returned and nothing is copied. Otherwise the
  // result lives in copia, which must outlive the returned reference.
  if (texto.find('"') == std::string::npos) return texto;
  return copia = Sustituye("\"", "'", texto);
}

enum class Origen { Servidor, Recordable, Libre };

DataSet Consulta(const Empresa& pEmpresa, const std::string& vConsulta, const Filtros& pFiltros, Origen pOrigen) {
  // The trace sees the statement before quotes are replaced, and the keep-alive query is left out
  // of it.
  if (vConsulta != kConsultaViva) BitacoraM(vConsulta);
  std::string copia;
  const std::string& texto = ConComillasSimples(vConsulta, copia);
  try {
    // A filter error is raised here so that it takes the same path as a failed prepare and ends in
    // the "Error" table.
    if (!pFiltros.Error().empty()) throw db::Error(pFiltros.Error());
    std::unique_ptr<db::Sentencia> sentencia =
        pOrigen == Origen::Libre ? pEmpresa.PreparaTextoLibre(texto) : pEmpresa.Prepara(texto);
    for (const auto& [nombre, valor] : pFiltros.Valores()) sentencia->Asigna(nombre, valor);
    return std::make_unique<db::ConjuntoDatos>(std::move(sentencia), pOrigen == Origen::Recordable
                                                                         ? db::ConjuntoDatos::Recuerdo::Permitido
                                                                         : db::ConjuntoDatos::Recuerdo::No);
  } catch (const std::exception& e) {
    // The table and the log carry the quote-replaced text: a failed SELECT on "x" shows 'x'.
    return TablaDeFallo(e.what(), texto);
  }
}

}  // namespace

DataSet TablaDeFallo(std::string_view causa, std::string_view sentencia) {
  std::string mensaje(causa);
  // With an empty statement only the cause is kept, with no trailing blank.
  if (!sentencia.empty()) (mensaje += ' ') += sentencia;
  Bitacora(mensaje);
  auto tabla = std::make_unique<db::TablaMemoria>(std::vector<std::string>{"Error"});
  // The message is cut to the column's width of 255 characters, while the log above keeps it
  // whole.
  tabla->AgregaFila({std::string(PrefijoEnCaracteres(mensaje, kAnchoError))});
  return std::make_unique<db::ConjuntoDatos>(std::unique_ptr<db::Cursor>(std::move(tabla)));
}

DataSet EjecutaConsulta(const Empresa& pEmpresa, const std::string& vConsulta, const Filtros& pFiltros) {
  return Consulta(pEmpresa, vConsulta, pFiltros, Origen::Servidor);
}

DataSet EjecutaConsultaRecordable(const Empresa& pEmpresa, const std::string& vConsulta) {
  return Consulta(pEmpresa, vConsulta, Filtros(), Origen::Recordable);
}

DataSet EjecutaConsultaLibre(const Empresa& pEmpresa, const std::string& vConsulta) {
  return Consulta(pEmpresa, vConsulta, Filtros(), Origen::Libre);
}

std::string EjecutaQueryFalla(const Empresa& pEmpresa, const std::string& pSentencia) {
  std::string copia;
  const std::string& texto = ConComillasSimples(pSentencia, copia);
  try {
    pEmpresa.Prepara(texto)->Ejecuta();
    return {};
  } catch (const std::exception& e) {
    std::string falla = std::string(e.what()) + " " + texto;
    Bitacora(falla);
    return falla;
  }
}

bool EjecutaQuery(const Empresa& pEmpresa, const std::string& pSentencia) {
  // Empty text means success. A failure text always holds at least the blank before the statement,
  // so it is never empty.
  return EjecutaQueryFalla(pEmpresa, pSentencia).empty();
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
