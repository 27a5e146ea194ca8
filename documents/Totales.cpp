// The document totals: the header's amounts recomputed from its movements each
// time one is added, so the header always matches its lines.
#include "documents/Totales.h"

namespace quorvex {

// There is one aggregate query over the document's movements. With no GROUP BY, SQL answers one
// row even when no movement matches, so a missing row is treated as an error rather than as an
// empty document.
SumasMovimientos LeeSumasMovimientos(const Empresa& pEmpresa, std::int32_t pID) {
  auto sumas = pEmpresa.Prepara(
      "SELECT sum(CUNIDADES) CUNIDADES,\n"
      "       sum(CUNIDADESCAPTURADAS) CUNIDADESCAPTURADAS,\n"
      "       sum(CNETO) CNETO,\n"
      "       sum(CIMPUESTO1) CIMPUESTO1,\n"
      "       sum(CIMPUESTO2) CIMPUESTO2,\n"
      "       sum(CIMPUESTO3) CIMPUESTO3,\n"
      "       sum(CDESCUENTO1) CDESCUENTO1,\n"
      "       sum(CDESCUENTO2) CDESCUENTO2,\n"
      "       sum(CDESCUENTO3) CDESCUENTO3,\n"
      "       sum(CDESCUENTO4) CDESCUENTO4,\n"
      "       sum(CDESCUENTO5) CDESCUENTO5,\n"
      "       sum(CTOTAL) CTOTAL,\n"
      "       sum(CUNIDADESPENDIENTES) CUNIDADESPENDIENTES\n"
      "FROM admMovimientos\n"
      "where CIDDOCUMENTO = :CIDDOCUMENTO");
  sumas->Asigna("CIDDOCUMENTO", std::int64_t{pID});
  db::Cursor& fila = sumas->Abre();
  if (!fila.Siguiente()) throw db::Error("Sin resultado al sumar los movimientos del documento");
  // A sum over no rows is NULL, read as 0.
  auto suma = [&fila](int columna) { return fila.Tipo(columna) == db::TipoDato::Nulo ? 0.0 : fila.Doble(columna); };
  // The columns are read by position into the fields in their declared order. The SELECT list and
  // SumasMovimientos must therefore keep the same order: column 11 is sum(CTOTAL) and fills
  // CTOTAL, the twelfth member.
  return {suma(0), suma(1), suma(2), suma(3),  suma(4),  suma(5), suma(6),
          suma(7), suma(8), suma(9), suma(10), suma(11), suma(12)};
}

// The movements are read once, and their sums overwrite nine amount columns of the header. Header
// columns not named in the UPDATE, such as the document discounts and retentions, keep their
// values.
void ActualizaDocumento(const Empresa& pEmpresa, std::int32_t pID, std::int32_t /*pIDOwner1*/,
                        std::int32_t /*pIdOwner2*/, std::int32_t /*pIdMoneda*/, std::int32_t /*pIDTIPOACUMULADO*/,
                        std::int32_t /*pTIPOOWNER1*/, std::int32_t /*pTIPOOWNER2*/, double /*pTipoDeCambio*/,
                        db::FechaHora /*pFecha*/) {
  const SumasMovimientos s = LeeSumasMovimientos(pEmpresa, pID);
  // The five movement discount sums are added into one figure. For example, movements with
  // CDESCUENTO1 of 10 and 5 and CDESCUENTO2 of 2 give 17.
  const double descuentos = s.CDESCUENTO1 + s.CDESCUENTO2 + s.CDESCUENTO3 + s.CDESCUENTO4 + s.CDESCUENTO5;

  auto actualiza = pEmpresa.Prepara(
      "Update admDocumentos\n"
      "set CNETO = :CNETO,\n"
      "    CIMPUESTO1 = :CIMPUESTO1,\n"
      "    CIMPUESTO2 = :CIMPUESTO2,\n"
      "    CIMPUESTO3 = :CIMPUESTO3,\n"
      "    CTOTAL     = :CTOTAL,\n"
      "    CPENDIENTE = :CPENDIENTE,\n"
      "    CTOTALUNIDADES = :CTOTALUNIDADES,\n"
      "    CUNIDADESPENDIENTES = :CUNIDADESPENDIENTES,\n"
      "    CDESCUENTOMOV = :CDESCUENTOMOV\n"
      "where CIDDOCUMENTO = :CIDDOCUMENTO");
  actualiza->Asigna("CNETO", s.CNETO);
  actualiza->Asigna("CIMPUESTO1", s.CIMPUESTO1);
  actualiza->Asigna("CIMPUESTO2", s.CIMPUESTO2);
  actualiza->Asigna("CIMPUESTO3", s.CIMPUESTO3);
  actualiza->Asigna("CTOTAL", s.CTOTAL);
  actualiza->Asigna("CPENDIENTE", s.CTOTAL);  // nothing of a new document is paid
  // The header's unit total is the sum of CUNIDADES. The captured units are read but not written
  // here.
  actualiza->Asigna("CTOTALUNIDADES", s.CUNIDADES);
  actualiza->Asigna("CUNIDADESPENDIENTES", s.CUNIDADESPENDIENTES);
  actualiza->Asigna("CDESCUENTOMOV", descuentos);
  actualiza->Asigna("CIDDOCUMENTO", std::int64_t{pID});
  actualiza->Ejecuta();
}

}  // namespace quorvex
