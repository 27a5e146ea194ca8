#pragma once
// The query helpers every listing and write runs through: statements on the
// company connection, failures logged and answered with the call's rejected
// value instead of an exception. Double quotes of a statement text become
// single quotes before it runs (statement texts write their literals in
// double quotes). Use from the calling session's thread only.
#include <memory>
#include <string>
#include <string_view>

#include "core/Empresa.h"
#include "core/Filtros.h"
#include "db/ConjuntoDatos.h"

namespace quorvex {

// A data set result; null means no data set.
using DataSet = std::unique_ptr<db::ConjuntoDatos>;

// The clients' keep-alive query, never traced.
inline constexpr const char* kConsultaViva = "SELECT GETDATE()";

// Runs a SELECT with the filters' values bound; a failure (a closed
// connection included) is logged and answered with the one-row "Error" data set.
DataSet EjecutaConsulta(const Empresa& pEmpresa, const std::string& vConsulta, const Filtros& pFiltros = Filtros());
// The same for a reference list whose rows depend on the stored data alone
// (no parameters, no clock): a rendering of it may be kept with the statement
// and answered again until the next commit to the database (ConjuntoDatos).
DataSet EjecutaConsultaRecordable(const Empresa& pEmpresa, const std::string& vConsulta);
// The same as EjecutaConsulta for a text the caller wrote (Empresa::PreparaTextoLibre).
DataSet EjecutaConsultaLibre(const Empresa& pEmpresa, const std::string& vConsulta);
// The one-row "Error" data set of a failed SELECT, logged: the failure's
// message, a blank and the statement text, cut to the column's width. For a
// failure while the rows are read as well as one at the start.
DataSet TablaDeFallo(std::string_view causa, std::string_view sentencia);
// Runs a statement without rows; false, logged, on failure.
bool EjecutaQuery(const Empresa& pEmpresa, const std::string& pSentencia);
// The same, answering empty text, or the failure's text that it logged: the
// message, a blank and the statement.
std::string EjecutaQueryFalla(const Empresa& pEmpresa, const std::string& pSentencia);
// Runs a prepared statement whose parameters are already bound; false, logged, on failure.
bool EjecutaSentencia(db::Sentencia& pSentencia);

}  // namespace quorvex
