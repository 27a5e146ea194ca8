/*
 * Finds a product's unit cost in a warehouse as of a date: the rows on or before the date are
 * sorted newest first, and only the first row is read.
 */
#include "adminpaq/CostoHistoricoAdmin.h"

#include "db/Columnas.h"

namespace quorvex {

double CostoHistoricoAdmin(const Empresa& pEmpresa, std::int32_t pCIDPRODUCTO, std::int32_t pCIDALMACEN,
                           db::FechaHora pFecha) {
  auto consulta = pEmpresa.Prepara(
      "Select *\n"
      "from MGW10017 \n"
      "where CFECHACO01 <= :FECHA\n"
      "  AND CIDPRODU01 = :CIDPRODUCTO\n"
      "  and CIDALMACEN = :CIDALMACEN\n"
      "order by CFECHACO01 desc");
  consulta->Asigna("FECHA", pFecha);
  consulta->Asigna("CIDPRODUCTO", std::int64_t{pCIDPRODUCTO});
  consulta->Asigna("CIDALMACEN", std::int64_t{pCIDALMACEN});
  db::Cursor& fila = consulta->Abre();
  // CCOSTOH is looked up by name, so the column order of "Select *" does not matter; with no row
  // the cost is 0.0.
  return fila.Siguiente() ? fila.Doble(db::IndiceColumna(fila, "CCOSTOH")) : 0.0;
}

}  // namespace quorvex
