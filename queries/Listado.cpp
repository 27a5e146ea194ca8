/*
 * Turns a Listado and the caller's values into a statement and its bound filters, then runs it;
 * AplicaFiltros must run before TextoListado, whose condition text comes from the Filtros it
 * builds.
 */
#include "queries/Listado.h"

#include <stdexcept>

namespace quorvex {

Filtros AplicaFiltros(const Listado& pListado, std::span<const std::string> pValores) {
  if (pValores.size() != pListado.filtros.size())
    throw std::logic_error("Un listado recibió " + std::to_string(pValores.size()) + " valores para " +
                           std::to_string(pListado.filtros.size()) + " filtros");
  Filtros filtros(pListado.where);
  for (std::size_t i = 0; i < pValores.size(); ++i) {
    const Filtro& f = pListado.filtros[i];
    // A slot without a column still consumes its value, so the values stay aligned with filtros by
    // position.
    if (!f.columna.empty()) filtros.AgregaWhereL(f.columna, f.tipo, f.operador, pValores[i]);
  }
  return filtros;
}

std::string TextoListado(const Listado& pListado, const Filtros& pFiltros) {
  return pListado.select + " " + pListado.from + " " + pFiltros.Where() + " " + pListado.cola;
}

DataSet EjecutaListado(const Empresa& pEmpresa, const Listado& pListado, std::span<const std::string> pValores) {
  const Filtros filtros = AplicaFiltros(pListado, pValores);
  return EjecutaConsulta(pEmpresa, TextoListado(pListado, filtros), filtros);
}

}  // namespace quorvex
