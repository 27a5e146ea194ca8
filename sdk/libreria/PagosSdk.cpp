/*
 * Records a payment document applied to the document it pays, and undoes that link. SaldaDocumento
 * resolves both keys to ids, checks them and the amount, inserts one admAsocCargosAbonos row and
 * lowers CPENDIENTE on both documents. BorraAsociacion sums every row linking the pair, deletes
 * those rows and adds the sums back to the two pending amounts. Both take the company's write lock
 * before opening their transaction, and commit only after every write has run.
 */
#include "sdk/libreria/PagosSdk.h"

#include "db/Transaccion.h"
#include "documents/escritura/BloqueoEmpresa.h"
#include "documents/escritura/Insercion.h"
#include "sdk/libreria/BusquedasSdk.h"
#include "sdk/libreria/CodigosSdk.h"
#include "sdk/libreria/ValoresSdk.h"

namespace quorvex::sdk {

namespace {

// A cent: what two amounts may differ by and still be the same.
constexpr double kTolerancia = 0.005;

// Resolves a document key to its CIDDOCUMENTO; the fixed-width concept code and series are cut at
// their width and trimmed first.
std::int32_t Documento(const Empresa& pEmpresa, const tLlaveDocto& pLlave) {
  return IdDocumento(pEmpresa, TextoCampo(pLlave.ACODCONCEPTO, sizeof pLlave.ACODCONCEPTO),
                     TextoCampo(pLlave.ASERIE, sizeof pLlave.ASERIE), pLlave.afolio);
}

// Adds pImporte to the stored pending amount in place; a negative amount lowers it, so one helper
// serves both settling and unsettling.
void AumentaPendiente(const Empresa& pEmpresa, std::int32_t pId, double pImporte) {
  auto sentencia =
      pEmpresa.Prepara("Update admDocumentos set CPENDIENTE = CPENDIENTE + :importe where CIDDOCUMENTO = :id");
  sentencia->Asigna("importe", pImporte);
  sentencia->Asigna("id", std::int64_t{pId});
  sentencia->Ejecuta();
}

}  // namespace

void SaldaDocumento(SesionSdk& pSesion, const tLlaveDocto& pPagar, const tLlaveDocto& pPago, double pImporte,
                    const std::string& pFecha) {
  const Empresa& empresa = EmpresaAbierta(pSesion);
  const db::FechaHora fecha = LeeFecha(pFecha);
  const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(empresa);
  db::Transaccion transaccion(empresa.ConexionAbierta());
  const DocumentoSdk pagar = LeeDocumentoSdk(empresa, Documento(empresa, pPagar));
  const DocumentoSdk pago = LeeDocumentoSdk(empresa, Documento(empresa, pPago));
  if (pagar.cancelado || pago.cancelado) throw ErrorSdk(kDocumentoCancelado);
  // Refuses the same document on both sides, an amount not above zero (a NaN fails here too, since
  // every comparison with it is false), and an amount above either pending by more than the
  // tolerance: with 100.00 pending, 100.004 passes and 100.006 is refused.
  if (pagar.id == pago.id || !(pImporte > 0) || pImporte > pagar.pendiente + kTolerancia ||
      pImporte > pago.pendiente + kTolerancia)
    throw ErrorSdk(kImporteNoValido, std::to_string(pImporte));
  // CIDAUTOINCSQL is the database's own counter.
  auto asociacion = PreparaInsercion(empresa, "admAsocCargosAbonos",
                                     {{"CIDDOCUMENTOABONO", std::int64_t{pago.id}},
                                      {"CIDDOCUMENTOCARGO", std::int64_t{pagar.id}},
                                      {"CIMPORTEABONO", pImporte},
                                      {"CIMPORTECARGO", pImporte},
                                      {"CFECHAABONOCARGO", fecha}});
  asociacion->Ejecuta();
  // Both pending amounts fall by the same figure, matching the equal CIMPORTEABONO and
  // CIMPORTECARGO just written.
  AumentaPendiente(empresa, pagar.id, -pImporte);
  AumentaPendiente(empresa, pago.id, -pImporte);
  transaccion.Confirma();
}

void BorraAsociacion(SesionSdk& pSesion, const tLlaveDocto& pPagar, const tLlaveDocto& pPago) {
  const Empresa& empresa = EmpresaAbierta(pSesion);
  const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(empresa);
  db::Transaccion transaccion(empresa.ConexionAbierta());
  const std::int32_t pagar = Documento(empresa, pPagar);
  const std::int32_t pago = Documento(empresa, pPago);
  double cargo = 0, abono = 0;
  {
    auto suma = empresa.Prepara(
        "Select count(*), ISNULL(sum(CIMPORTECARGO), 0), ISNULL(sum(CIMPORTEABONO), 0) from admAsocCargosAbonos\n"
        "where CIDDOCUMENTOCARGO = :cargo and CIDDOCUMENTOABONO = :abono");
    suma->Asigna("cargo", std::int64_t{pagar});
    suma->Asigna("abono", std::int64_t{pago});
    db::Cursor& fila = suma->Abre();
    // count(*) tells a missing link apart from links whose amounts sum to zero, which ISNULL would
    // otherwise make look alike.
    if (!fila.Siguiente() || fila.Entero(0) == 0) throw ErrorSdk(kAsociacionNoExiste);
    cargo = fila.Doble(1);
    abono = fila.Doble(2);
  }
  auto borra = empresa.Prepara(
      "Delete from admAsocCargosAbonos where CIDDOCUMENTOCARGO = :cargo and CIDDOCUMENTOABONO = :abono");
  borra->Asigna("cargo", std::int64_t{pagar});
  borra->Asigna("abono", std::int64_t{pago});
  borra->Ejecuta();
  AumentaPendiente(empresa, pagar, cargo);
  AumentaPendiente(empresa, pago, abono);
  transaccion.Confirma();
}

}  // namespace quorvex::sdk
