/*
 * Reads one concept row into a ConceptoDocumento, with the concept paired with the parameters
 * table; only the first row of the pair is read.
 */
#include "documents/Concepto.h"

#include "core/Empresa.h"
#include "db/Columnas.h"

namespace quorvex {

namespace {

using db::IndiceColumna;

// Looks each column up by name on every call, so the select list's order does not matter; the
// 64-bit value is narrowed to 32 bits.
std::int32_t Entero(const db::Cursor& fila, const char* nombre) {
  return static_cast<std::int32_t>(fila.Entero(IndiceColumna(fila, nombre)));
}

}  // namespace

ConceptoDocumento LeeConcepto(const Empresa& pEmpresa, std::int32_t pIdConcepto) {
  // admParametros is joined without a condition, so every parameters row pairs with the concept.
  auto consulta = pEmpresa.Prepara(
      "Select *, CIDALMACENCONSIGNACION\n"
      "From admConceptos, admParametros\n"
      "where CIDCONCEPTODOCUMENTO = :CIDCONCEPTODOCUMENTO");
  consulta->Asigna("CIDCONCEPTODOCUMENTO", std::int64_t{pIdConcepto});
  db::Cursor& fila = consulta->Abre();
  ConceptoDocumento concepto;
  if (!fila.Siguiente()) return concepto;
  concepto.CIDCONCEPTODOCUMENTO = Entero(fila, "CIDCONCEPTODOCUMENTO");
  concepto.CCODIGOCONCEPTO = std::string(fila.Texto(IndiceColumna(fila, "CCODIGOCONCEPTO")));
  concepto.CIDDOCUMENTODE = Entero(fila, "CIDDOCUMENTODE");
  concepto.CNATURALEZA = Entero(fila, "CNATURALEZA");
  concepto.CESCFD = Entero(fila, "CESCFD");
  return concepto;
}

}  // namespace quorvex
