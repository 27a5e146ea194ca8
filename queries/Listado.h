#pragma once
// The one way a listing statement is built: select list, FROM part, base
// condition and closing part (GROUP BY, ORDER BY), with the caller's optional
// filters appended to the condition and their values bound, never written
// into the text (core/Filtros.h). Listings choose their Listado per product
// family from a PorFamilia table (core/TipoSistema.h).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ConsultasSql.h"
#include "core/Empresa.h"
#include "core/Filtros.h"

namespace quorvex {

// One optional filter: the column it compares, how its value is bound and
// the operator. An empty column means the family has no such column: the
// value is ignored.
struct Filtro {
  std::string_view columna;
  TipoFiltro tipo = TipoFiltro::Texto;
  std::string_view operador = "=";
};

struct Listado {
  std::string select;
  std::string from;
  std::string where;  // the base condition with its keyword, or empty
  std::string cola;   // GROUP BY or ORDER BY, or empty
  std::vector<Filtro> filtros;
};

// The base condition with filtros[i] applied to pValores[i]; an empty value
// adds nothing. Throws std::logic_error when the counts differ.
Filtros AplicaFiltros(const Listado& pListado, std::span<const std::string> pValores);
// "select from condition cola", joined by blanks.
std::string TextoListado(const Listado& pListado, const Filtros& pFiltros);
// Both, run with EjecutaConsulta: failures answer the "Error" data set.
DataSet EjecutaListado(const Empresa& pEmpresa, const Listado& pListado, std::span<const std::string> pValores);

}  // namespace quorvex
