/*
 * Works on the session's current document, whose id is kept in pSesion.documento. AltaDocumento
 * builds a header from the caller's record, refuses a duplicate concept, series and folio, and
 * writes it. SetDatoDocumento checks field texts and keeps them in the session, and
 * GuardaDocumento converts and writes them together. Cancellation and deletion first read the
 * document and refuse it while ImporteAsociado reports settlements. Deletion gives lots back their
 * units and serial numbers their previous state before removing links, movements, digital folio
 * and document. Writers take the company lock before opening a transaction, and making a document
 * current clears the current movement.
 */
#include "sdk/libreria/DocumentosSdk.h"

#include <algorithm>
#include <map>

#include "base/Utiles.h"
#include "db/Transaccion.h"
#include "documents/Concepto.h"
#include "documents/Encabezado.h"
#include "documents/escritura/BloqueoEmpresa.h"
#include "sdk/libreria/BusquedasSdk.h"
#include "sdk/libreria/CodigosSdk.h"
#include "sdk/libreria/ValoresSdk.h"

namespace quorvex::sdk {

namespace {

// Kinds whose partner is a supplier: purchase order, supplier consignment,
// purchase and purchase return.
constexpr std::int32_t kDocumentosProveedor[] = {17, 18, 19, 20};

// The CFDI use of an electronic invoice, a field of its digital-folio row.
constexpr const char* kUsoCfdi = "CCODCONCBA";

// Hands TextoCampo the array's whole declared size N, so record fields of any width convert
// without a size written at each call.
template <std::size_t N>
std::string Campo(const char (&pCampo)[N]) {
  return TextoCampo(pCampo, N);
}

// 0 means no current document. Several callers use this only as a guard and ignore the id it
// returns.
std::int32_t Actual(const SesionSdk& pSesion) {
  if (pSesion.documento == 0) throw ErrorSdk(kSinDocumento);
  return pSesion.documento;
}

// Runs a statement whose only parameter is :id and reads no result.
void Ejecuta(const Empresa& pEmpresa, const std::string& pSql, std::int32_t pId) {
  auto sentencia = pEmpresa.Prepara(pSql);
  sentencia->Asigna("id", std::int64_t{pId});
  sentencia->Ejecuta();
}

}  // namespace

std::int32_t AltaDocumento(SesionSdk& pSesion, const TDocumento& pDocumento, bool pCargoAbono) {
  const Empresa& empresa = EmpresaAbierta(pSesion);
  // The concept is read for CIDDOCUMENTODE, which decides below whether a type-2 partner counts as
  // a supplier.
  const std::int32_t idConcepto = IdConcepto(empresa, Campo(pDocumento.ACODCONCEPTO));
  const ConceptoDocumento concepto = LeeConcepto(empresa, idConcepto);
  EncabezadoDocumento e;
  e.pTipo = std::to_string(idConcepto);
  e.pCSERIEDOCUMENTO = Campo(pDocumento.ASERIE);
  // Written as a negation so that NaN is refused too. 12.0 is stored as 12, 12.7 is truncated to
  // 12, and -1 or 3e9 are refused.
  if (!(pDocumento.AFOLIO >= 0 && pDocumento.AFOLIO <= 2147483647.0))
    throw ErrorSdk(kValorNoValido, "AFOLIO " + std::to_string(pDocumento.AFOLIO));
  e.pCFOLIO = static_cast<std::int32_t>(pDocumento.AFOLIO);
  e.pCFECHA = LeeFecha(Campo(pDocumento.AFECHA));
  // Dates the record has no field for are the document's own until set.
  e.pCFECHAVENCIMIENTO = e.pCFECHAPRONTOPAGO = e.pCFECHAENTREGARECEPCION = e.pCFECHAEXTRA = e.pCFECHA;
  // 0 means no client, supplier or agent on the header.
  std::int32_t cliente = 0, proveedor = 0, agente = 0;
  if (const std::string codigo = Campo(pDocumento.ACODIGOCTEPROV); !codigo.empty()) {
    const ClienteSdk parte = LeeCliente(empresa, codigo);
    const bool deCompra =
        std::ranges::find(kDocumentosProveedor, concepto.CIDDOCUMENTODE) != std::end(kDocumentosProveedor);
    (parte.tipo == 3 || (parte.tipo == 2 && deCompra) ? proveedor : cliente) = parte.id;
    e.pCRAZONSOCIAL = parte.razonSocial;
    e.pCRFC = parte.rfc;
  }
  if (const std::string codigo = Campo(pDocumento.ACODIGOAGENTE); !codigo.empty()) agente = IdAgente(empresa, codigo);
  e.pCREFERENCIA = Campo(pDocumento.AREFERENCIA);
  e.pCIDMONEDA = pDocumento.ANUMMONEDA;
  // A rate of 0 is stored as 1, so a record that leaves it unset is treated as being in the base
  // currency.
  e.pCTIPOCAMBIO = pDocumento.ATIPOCAMBIO != 0 ? pDocumento.ATIPOCAMBIO : 1;
  e.pCNETO = pDocumento.AIMPORTE;
  // Without pCargoAbono, total and pending keep the header's defaults and are not taken from
  // AIMPORTE.
  if (pCargoAbono) e.pCTOTAL = e.pCPENDIENTE = pDocumento.AIMPORTE;
  e.pCDESCUENTODOC1 = pDocumento.ADESCUENTODOC1;
  e.pCDESCUENTODOC2 = pDocumento.ADESCUENTODOC2;
  e.pCGASTO1 = pDocumento.AGASTO1;
  e.pCGASTO2 = pDocumento.AGASTO2;
  e.pCGASTO3 = pDocumento.AGASTO3;

  // The lock is held until return, across both the duplicate check and the write, so another
  // writer taking the same lock cannot insert the same key between them.
  const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(empresa);
  // Documents are found by concept, series and folio (to cancel, delete or
  // settle them): a second one with the same key would stand for the first.
  if (BuscaIdDocumento(empresa, Campo(pDocumento.ACODCONCEPTO), e.pCSERIEDOCUMENTO, e.pCFOLIO))
    throw ErrorSdk(kFolioExiste,
                   Campo(pDocumento.ACODCONCEPTO) + " " + e.pCSERIEDOCUMENTO + " " + std::to_string(e.pCFOLIO));
  const std::int32_t id = EscribeDocumento(empresa, e, concepto, idConcepto, cliente, proveedor, agente);
  // An id of 0 from the write path means no row was written.
  if (id == 0) throw ErrorSdk(kErrorBaseDatos, "admDocumentos");
  // The new document replaces the current one. Fields kept for the previous document and its
  // current movement no longer apply.
  pSesion.documento = id;
  pSesion.camposDocumento.clear();
  pSesion.movimiento = 0;
  return id;
}

void SetDatoDocumento(SesionSdk& pSesion, const std::string& pCampo, const std::string& pValor) {
  Actual(pSesion);
  // Matched without regard to case and kept under the canonical name. The column check is skipped
  // because the value belongs to admFoliosDigitales, not admDocumentos.
  if (IgualSinMayusculas(pCampo, kUsoCfdi)) {
    pSesion.camposDocumento[kUsoCfdi] = pValor;
    return;
  }
  const std::string campo = CampoDeTabla(pSesion, "admDocumentos", pCampo);
  if (campo == "CIDDOCUMENTO") throw ErrorSdk(kCampoNoExiste, campo);
  // Checked now, so that the caller learns which field was wrong.
  ValorDeColumna(TipoColumna(pSesion, "admDocumentos", campo), pValor);
  pSesion.camposDocumento[campo] = pValor;
}

void GuardaDocumento(SesionSdk& pSesion) {
  const std::int32_t id = Actual(pSesion);
  // The fields are taken out and cleared before anything can throw, so a failed store drops them
  // rather than retrying them. The clear after the move leaves the map in a known empty state.
  CamposPendientes campos = std::move(pSesion.camposDocumento);
  pSesion.camposDocumento.clear();
  // With nothing kept, no lock is taken and no transaction is opened.
  if (campos.empty()) return;
  const Empresa& empresa = EmpresaAbierta(pSesion);
  const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(empresa);
  db::Transaccion transaccion(empresa.ConexionAbierta());
  // Extracting the CFDI use removes it from campos, so the admDocumentos loop below never sees it.
  if (const auto uso = campos.extract(kUsoCfdi))
    ActualizaFila(empresa, "admFoliosDigitales", "CIDDOCTO", id, {{kUsoCfdi, uso.mapped()}});
  std::map<std::string, db::Valor> valores;
  for (const auto& [campo, valor] : campos)
    valores[campo] = ValorDeColumna(TipoColumna(pSesion, "admDocumentos", campo), valor);
  // For example, CTOTAL "1000" with 300 already settled gives CPENDIENTE 700. A CPENDIENTE the
  // caller set is kept as given.
  if (campos.contains("CTOTAL") && !campos.contains("CPENDIENTE"))
    valores["CPENDIENTE"] = LeeNumero(campos["CTOTAL"]) - ImporteAsociado(empresa, id);
  ActualizaFila(empresa, "admDocumentos", "CIDDOCUMENTO", id, valores);
  // Both updates are confirmed together, which is the all-or-none promise of the header.
  transaccion.Confirma();
}

void BuscaDocumento(SesionSdk& pSesion, std::int32_t pIdDocumento) {
  // The read is done only for its checks; its result is discarded.
  LeeDocumentoSdk(EmpresaAbierta(pSesion), pIdDocumento);
  pSesion.documento = pIdDocumento;
  pSesion.camposDocumento.clear();
  pSesion.movimiento = 0;
}

void CancelaDocumento(SesionSdk& pSesion) {
  const Empresa& empresa = EmpresaAbierta(pSesion);
  const std::int32_t id = Actual(pSesion);
  const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(empresa);
  db::Transaccion transaccion(empresa.ConexionAbierta());
  if (LeeDocumentoSdk(empresa, id).cancelado) throw ErrorSdk(kDocumentoCancelado);
  // A document with settlements cannot be cancelled.
  if (ImporteAsociado(empresa, id) != 0) throw ErrorSdk(kDocumentoConPagos);
  Ejecuta(empresa, "Update admDocumentos set CCANCELADO = 1, CAFECTADO = 0 where CIDDOCUMENTO = :id", id);
  transaccion.Confirma();
}

void BorraDocumento(SesionSdk& pSesion) {
  const Empresa& empresa = EmpresaAbierta(pSesion);
  const std::int32_t id = Actual(pSesion);
  const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(empresa);
  db::Transaccion transaccion(empresa.ConexionAbierta());
  // Read only for its checks; unlike cancellation, a document that is already cancelled may still
  // be deleted.
  LeeDocumentoSdk(empresa, id);
  if (ImporteAsociado(empresa, id) != 0) throw ErrorSdk(kDocumentoConPagos);
  // Its movements and their hidden partners, which carry no document.
  const std::string movimientos =
      "(Select CIDMOVIMIENTO from admMovimientos where CIDDOCUMENTO = :id\n"
      " or (CIDDOCUMENTO = 0 and CIDMOVTOOWNER in\n"
      "     (Select CIDMOVIMIENTO from admMovimientos where CIDDOCUMENTO = :id)))";
  // Their lots and entries get back what they moved, their serial numbers
  // the state they had before.
  Ejecuta(empresa,
          "Update admCapasProducto set CEXISTENCIA = CEXISTENCIA - ISNULL((\n"
          "  Select sum(case when m.CAFECTAEXISTENCIA = 1 then c.CUNIDADES\n"
          "                  when m.CAFECTAEXISTENCIA = 2 then -c.CUNIDADES else 0 end)\n"
          "  from admMovimientosCapas c inner join admMovimientos m on m.CIDMOVIMIENTO = c.CIDMOVIMIENTO\n"
          "  where c.CIDCAPA = admCapasProducto.CIDCAPA and c.CIDMOVIMIENTO in " +
              movimientos +
              "), 0)\n"
              "where CIDCAPA in (Select CIDCAPA from admMovimientosCapas where CIDMOVIMIENTO in " +
              movimientos + ")",
          id);
  // The stock and serial updates must run while the link rows and movements they select through
  // still exist, so they come before the deletes.
  Ejecuta(empresa,
          "Update admNumerosSerie set CESTADO = CESTADOANTERIOR\n"
          "where CIDSERIE in (Select CIDSERIE from admMovimientosSerie where CIDMOVIMIENTO in " +
              movimientos + ")",
          id);
  // Links are deleted before movements because the movimientos subquery reads admMovimientos.
  Ejecuta(empresa, "Delete from admMovimientosCapas where CIDMOVIMIENTO in " + movimientos, id);
  Ejecuta(empresa, "Delete from admMovimientosSerie where CIDMOVIMIENTO in " + movimientos, id);
  Ejecuta(empresa, "Delete from admMovimientos where CIDMOVIMIENTO in " + movimientos, id);
  Ejecuta(empresa, "Delete from admFoliosDigitales where CIDDOCTO = :id", id);
  Ejecuta(empresa, "Delete from admDocumentos where CIDDOCUMENTO = :id", id);
  transaccion.Confirma();
  // Set only after the commit, so a failed delete leaves the document current.
  pSesion.documento = 0;
  pSesion.movimiento = 0;
}

// Reads without the company lock, so the number is only a proposal; AltaDocumento refuses a folio
// that is already taken. With folios 1, 2 and 7 the answer is 8; with none, ISNULL gives 1.
double SiguienteFolio(SesionSdk& pSesion, const std::string& pConcepto, const std::string& pSerie) {
  const Empresa& empresa = EmpresaAbierta(pSesion);
  auto consulta = empresa.Prepara(
      "Select ISNULL(max(CFOLIO), 0) + 1 from admDocumentos\n"
      "where CIDCONCEPTODOCUMENTO = :concepto and CSERIEDOCUMENTO = :serie");
  consulta->Asigna("concepto", std::int64_t{IdConcepto(empresa, pConcepto)});
  consulta->Asigna("serie", pSerie);
  db::Cursor& fila = consulta->Abre();
  // Falls back to 1 if no row comes back.
  return fila.Siguiente() ? fila.Doble(0) : 1.0;
}

}  // namespace quorvex::sdk
