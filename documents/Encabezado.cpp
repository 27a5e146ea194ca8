// The document header: the remote methods that receive it as a "|"-separated
// text, their routing by system type and the header insert of Comercial
// Premium with the digital-folio row of electronic-invoice concepts.
//
// Every date is bound as a date value. The "DD-MM-YYYY" text that such
// columns used to receive is read by the database server according to its
// language settings (day and month swap, or the insert fails, on a server set
// up another way); a date value means the same day on every server.
#include "documents/Encabezado.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "adminpaq/DocumentosAdmin.h"
#include "core/Bitacora.h"
#include "core/Registro.h"
#include "core/SyncServermethods.h"
#include "core/Texto.h"
#include "db/Transaccion.h"
#include "documents/Concepto.h"
#include "documents/RutaSdk.h"
#include "documents/escritura/BloqueoEmpresa.h"
#include "documents/escritura/CamposTexto.h"
#include "documents/escritura/EncabezadoDocumento.h"
#include "documents/escritura/Insercion.h"
#include "sdk/MetodosSDKContpaq.h"

namespace quorvex {

namespace {

// Document kinds that CONTPAQi creates itself through its SDK unless the
// configuration value "ErrorSDK" is "T".
constexpr int kDocumentosSdk[] = {2, 3, 4, 5, 7, 17, 19, 20, 32, 33, 34, 35, 36};
// Origin-system code of the documents this system creates.
constexpr std::int64_t kSistemaOrigen = 205;
constexpr std::size_t kLargoReferencia = 20;
constexpr std::size_t kLargoTextoExtra = 50;

// The empty date of the CONTPAQi tables: 30 December 1899.
db::FechaHora FechaCero() {
  using namespace std::chrono;
  return time_point_cast<milliseconds>(sys_days(year{1899} / December / 30));
}

// Today's local date at 00:00.
db::FechaHora Hoy() {
  return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::sys_days(HoyLocal()));
}

using db::Entero;

ValoresColumnas ValoresDocumento(std::int32_t pId, const EncabezadoDocumento& e, const ConceptoDocumento& concepto,
                                 std::int32_t pIdConcepto, std::int32_t pCliente, std::int32_t pProveedor,
                                 std::int32_t pAgente) {
  const std::int32_t parte = pProveedor != 0 ? pProveedor : pCliente;
  // A header text sets none of the printed, stamped and section flags.
  return {
      {"CIDDOCUMENTO", Entero(pId)},
      {"CIDDOCUMENTODE", Entero(concepto.CIDDOCUMENTODE)},
      {"CIDCONCEPTODOCUMENTO", Entero(pIdConcepto)},
      {"CSERIEDOCUMENTO", e.pCSERIEDOCUMENTO},
      {"CFOLIO", static_cast<double>(e.pCFOLIO)},
      {"CFECHA", e.pCFECHA},
      {"CIDCLIENTEPROVEEDOR", Entero(parte)},
      {"CRAZONSOCIAL", e.pCRAZONSOCIAL},
      {"CRFC", e.pCRFC},
      {"CIDAGENTE", Entero(pAgente)},
      {"CFECHAVENCIMIENTO", e.pCFECHAVENCIMIENTO},
      {"CFECHAPRONTOPAGO", e.pCFECHAPRONTOPAGO},
      {"CFECHAENTREGARECEPCION", e.pCFECHAENTREGARECEPCION},
      // The header text has no date of its own for the last interest.
      {"CFECHAULTIMOINTERES", e.pCFECHAENTREGARECEPCION},
      {"CIDMONEDA", Entero(e.pCIDMONEDA == 0 ? 1 : e.pCIDMONEDA)},
      {"CTIPOCAMBIO", e.pCTIPOCAMBIO},
      {"CREFERENCIA", PrimerosCaracteres(e.pCREFERENCIA, kLargoReferencia)},
      {"COBSERVACIONES", e.pCOBSERVACIONES},
      {"CNATURALEZA", Entero(concepto.CNATURALEZA)},
      {"CIDDOCUMENTOORIGEN", Entero(0)},
      {"CPLANTILLA", Entero(0)},
      {"CUSACLIENTE", Entero(pCliente != 0 ? 1 : 0)},
      {"CUSAPROVEEDOR", Entero(pProveedor != 0 ? 1 : 0)},
      {"CAFECTADO", Entero(1)},
      {"CIMPRESO", Entero(0)},
      {"CCANCELADO", Entero(0)},
      {"CDEVUELTO", Entero(0)},
      {"CIDPREPOLIZA", Entero(0)},
      {"CIDPREPOLIZACANCELACION", Entero(0)},
      {"CESTADOCONTABLE", Entero(1)},
      {"CNETO", e.pCNETO},
      {"CIMPUESTO1", e.pCIMPUESTO1},
      {"CIMPUESTO2", e.pCIMPUESTO2},
      {"CIMPUESTO3", e.pCIMPUESTO3},
      {"CRETENCION1", e.pCRETENCION1},
      {"CRETENCION2", e.pCRETENCION2},
      {"CDESCUENTOMOV", e.pCDESCUENTOMOV},
      {"CDESCUENTODOC1", e.pCDESCUENTODOC1},
      {"CDESCUENTODOC2", e.pCDESCUENTODOC2},
      {"CGASTO1", e.pCGASTO1},
      {"CGASTO2", e.pCGASTO2},
      {"CGASTO3", e.pCGASTO3},
      {"CTOTAL", e.pCTOTAL},
      {"CPENDIENTE", e.pCPENDIENTE},
      {"CTOTALUNIDADES", e.pCTOTALUNIDADES},
      {"CDESCUENTOPRONTOPAGO", e.pCDESCUENTOPRONTOPAGO},
      {"CPORCENTAJEIMPUESTO1", e.pCPORCENTAJEIMPUESTO1},
      {"CPORCENTAJEIMPUESTO2", e.pCPORCENTAJEIMPUESTO2},
      {"CPORCENTAJEIMPUESTO3", e.pCPORCENTAJEIMPUESTO3},
      {"CPORCENTAJERETENCION1", e.pCPORCENTAJERETENCION1},
      {"CPORCENTAJERETENCION2", e.pCPORCENTAJERETENCION2},
      {"CPORCENTAJEINTERES", e.pCPORCENTAJEINTERES},
      {"CTEXTOEXTRA1", PrimerosCaracteres(e.pCTEXTOEXTRA1, kLargoTextoExtra)},
      {"CTEXTOEXTRA2", PrimerosCaracteres(e.pCTEXTOEXTRA2, kLargoTextoExtra)},
      {"CTEXTOEXTRA3", PrimerosCaracteres(e.pCTEXTOEXTRA3, kLargoTextoExtra)},
      {"CFECHAEXTRA", e.pCFECHAEXTRA},
      {"CIMPORTEEXTRA1", e.pCIMPORTEEXTRA1},
      {"CIMPORTEEXTRA2", e.pCIMPORTEEXTRA2},
      {"CIMPORTEEXTRA3", e.pCIMPORTEEXTRA3},
      {"CIMPORTEEXTRA4", e.pCIMPORTEEXTRA4},
      {"CDESTINATARIO", e.pCDESTINATARIO},
      {"CNUMEROGUIA", e.pCNUMEROGUIA},
      {"CMENSAJERIA", e.pCMENSAJERIA},
      {"CCUENTAMENSAJERIA", e.pCCUENTAMENSAJERIA},
      {"CNUMEROCAJAS", e.pCNUMEROCAJAS},
      {"CPESO", e.pCPESO},
      {"CBANOBSERVACIONES", Entero(0)},
      {"CBANDATOSENVIO", Entero(0)},
      {"CBANCONDICIONESCREDITO", Entero(0)},
      {"CBANGASTOS", Entero(0)},
      {"CUNIDADESPENDIENTES", e.pCUNIDADESPENDIENTE},
      {"CTIMESTAMP", std::string()},
      {"CIMPCHEQPAQ", Entero(0)},
      {"CSISTORIG", kSistemaOrigen},
      {"CIDMONEDCA", Entero(0)},
      {"CTIPOCAMCA", Entero(0)},
      {"CESCFD", Entero(concepto.CESCFD)},
      {"CTIENECFD", Entero(0)},
      {"CLUGAREXPE", e.pCLUGAREXPE},
      {"CMETODOPAG", e.pCMETODOPAGO},
      {"CNUMPARCIA", Entero(e.pCNUMPARCIA)},
      {"CCANTPARCI", Entero(e.pCCANTPARCI)},
      {"CCONDIPAGO", e.pCCONDIPAGO},
      {"CNUMCTAPAG", e.pCNUMCTAPAG},
      {"CGUIDDOCUMENTO", Creauuid()},
  };
}

// What a header reads of its customer; empty texts for an unknown customer.
struct ClienteDocumento {
  std::string cusocfdi;
  std::string CCODIGOCLIENTE;
};

// Throws db::Error.
ClienteDocumento LeeCliente(const Empresa& pEmpresa, std::int32_t pCliente) {
  auto consulta = pEmpresa.Prepara(
      "Select cidclienteproveedor, CRAZONSOCIAL, cRFC,  CNUMCTAPAG, CMETODOPAG, cusocfdi, CCODIGOCLIENTE\n"
      " from admClientes where cidclienteproveedor = :cidclienteproveedor");
  consulta->Asigna("cidclienteproveedor", Entero(pCliente));
  db::Cursor& fila = consulta->Abre();
  if (!fila.Siguiente()) return {};
  return {std::string(fila.Texto(5)), std::string(fila.Texto(6))};
}

// The agent's code; empty for an unknown agent. Throws db::Error.
std::string CodigoAgente(const Empresa& pEmpresa, std::int32_t pAgente) {
  auto consulta = pEmpresa.Prepara("Select CCODIGOAGENTE from admAgentes where CIDAGENTE = :CIDAGENTE ");
  consulta->Asigna("CIDAGENTE", Entero(pAgente));
  db::Cursor& fila = consulta->Abre();
  return fila.Siguiente() ? std::string(fila.Texto(0)) : std::string();
}

// The header as the SDK receives it: the concept, customer and agent by code.
DocumentoPremium DocumentoSdk(const EncabezadoDocumento& e, const std::string& pConcepto, const std::string& pCliente,
                              const std::string& pAgente) {
  return {
      .pTipo = pConcepto,
      .pCSERIEDOCUMENTO = e.pCSERIEDOCUMENTO,
      .pCFOLIO = e.pCFOLIO,
      .pCFECHA = e.pCFECHA,
      .Clinte = pCliente,
      .pCRAZONSOCIAL = e.pCRAZONSOCIAL,
      .pCRFC = e.pCRFC,
      .Agente = pAgente,
      .pCFECHAVENCIMIENTO = e.pCFECHAVENCIMIENTO,
      .pCFECHAPRONTOPAGO = e.pCFECHAPRONTOPAGO,
      .pCFECHAENTREGARECEPCION = e.pCFECHAENTREGARECEPCION,
      .pCREFERENCIA = e.pCREFERENCIA,
      .pCOBSERVACIONES = e.pCOBSERVACIONES,
      .pCNETO = e.pCNETO,
      .pCDESCUENTODOC1 = e.pCDESCUENTODOC1,
      .pCDESCUENTODOC2 = e.pCDESCUENTODOC2,
      .pCGASTO1 = e.pCGASTO1,
      .pCGASTO2 = e.pCGASTO2,
      .pCGASTO3 = e.pCGASTO3,
      .pCDESCUENTOPRONTOPAGO = e.pCDESCUENTOPRONTOPAGO,
      .pCPORCENTAJEINTERES = e.pCPORCENTAJEINTERES,
      .pCTEXTOEXTRA1 = e.pCTEXTOEXTRA1,
      .pCTEXTOEXTRA2 = e.pCTEXTOEXTRA2,
      .pCTEXTOEXTRA3 = e.pCTEXTOEXTRA3,
      .pCFECHAEXTRA = e.pCFECHAEXTRA,
      .pCDESTINATARIO = e.pCDESTINATARIO,
      .pCNUMEROGUIA = e.pCNUMEROGUIA,
      .pCMENSAJERIA = e.pCMENSAJERIA,
      .pCCUENTAMENSAJERIA = e.pCCUENTAMENSAJERIA,
      .pCNUMEROCAJAS = e.pCNUMEROCAJAS,
      .pCPESO = e.pCPESO,
      .pCLUGAREXPE = e.pCLUGAREXPE,
      .pCMETODOPAGO = e.pCMETODOPAGO,
      .pCNUMPARCIA = e.pCNUMPARCIA,
      .pCCANTPARCI = e.pCCANTPARCI,
      .pCCONDIPAGO = e.pCCONDIPAGO,
      .pCIDMONEDA = e.pCIDMONEDA,
      .pCTIPOCAMBIO = e.pCTIPOCAMBIO,
      .pUSOCFDI = e.pUsoCFDI,
  };
}

// The digital-folio row of document pIdDocumento, state 1 (not stamped).
// Throws db::Error.
ValoresColumnas ValoresFolioDigital(const Empresa& pEmpresa, std::int32_t pIdDocumento, const EncabezadoDocumento& e,
                                    const ConceptoDocumento& concepto, std::int32_t pCliente) {
  const db::FechaHora cero = FechaCero();
  ValoresColumnas valores{
      {"ctotal", e.pCTOTAL},
      {"cestado", Entero(1)},
      {"cestrad", Entero(3)},
      {"ciddoctode", Entero(concepto.CIDDOCUMENTODE)},
      {"cfolio", static_cast<double>(e.pCFOLIO)},
      {"cidcptodoc", Entero(concepto.CIDCONCEPTODOCUMENTO)},
      {"cfechaemi", Hoy()},
      {"cidfoldig", Entero(SiguienteId(pEmpresa, "admFoliosDigitales", "cidfoldig"))},
      {"ciddocto", Entero(pIdDocumento)},
      {"cserie", e.pCSERIEDOCUMENTO},
      {"crfc", e.pCRFC},
      {"cfecaprob", cero},
      {"cfechacanc", cero},
      {"cinivig", cero},
      {"cfinvig", cero},
      {"ccodconcba", e.pUsoCFDI.empty() ? LeeCliente(pEmpresa, pCliente).cusocfdi : e.pUsoCFDI},
  };
  for (const char* columna : {"ciddocaldi", "cidfirmarl", "cnoorden", "centregado", "cidcptoori", "cfoliorec",
                              "csisorigen", "cejerpol", "cperpol", "ctipopol", "cnumpol", "ccfdprueba", "cpagadoban",
                              "ciddocdeba", "cautusba01", "cautusba02", "cautusba03", "cerrorval", "cnoaprob"})
    valores.emplace_back(columna, Entero(0));
  for (const char* columna :
       {"choraemi",   "cacusecan",  "cdescaut03", "cdescaut02", "cdescaut01", "cusuban03",  "cusuban02",
        "cusuban01",  "cuuid",      "cusuautban", "cfolioban",  "cnumctaban", "cdesconcba", "cobserva01",
        "creferen01", "cdespagban", "cdesestado", "caliasbdct", "ctipoldesc", "crazon",     "cserierec",
        "ctipo",      "carchcbb",   "ccadpedi",   "choracanc",  "carchdidis", "cemail"})
    valores.emplace_back(columna, std::string());
  return valores;
}

// The document already written with that concept, series, folio and date; 0 when there is none.
std::int32_t ValidaDuplicadoEncabezado(const Empresa& pEmpresa, const std::string& pTipo,
                                       const std::string& pCSERIEDOCUMENTO, std::int32_t pCFOLIO,
                                       db::FechaHora pCFECHA) {
  if (pEmpresa.Tipo() != TipoSistema::Comercial) return 0;
  auto consulta = pEmpresa.Prepara(
      "Select CIDDOCUMENTO from admDocumentos\n"
      "Where CIDCONCEPTODOCUMENTO = :CIDCONCEPTODOCUMENTO\n"
      "  and CSERIEDOCUMENTO = :CSERIEDOCUMENTO\n"
      "  and CFOLIO = :CFOLIO\n"
      "  and cfecha = :cfecha");
  consulta->Asigna("CIDCONCEPTODOCUMENTO", Entero(TextoAEntero(pTipo, 0)));
  consulta->Asigna("CSERIEDOCUMENTO", pCSERIEDOCUMENTO);
  consulta->Asigna("CFOLIO", static_cast<double>(pCFOLIO));
  consulta->Asigna("cfecha", pCFECHA);
  db::Cursor& fila = consulta->Abre();
  return fila.Siguiente() ? static_cast<std::int32_t>(fila.Entero(0)) : 0;
}

// The Comercial Premium header. Runs under the company lock that AltaDoc holds.
std::int32_t AltaDocumento(const Empresa& pEmpresa, const EncabezadoDocumento& pEncabezado) {
  const std::int32_t cliente = TextoAEntero(pEncabezado.CLIENTE, 0);
  const std::int32_t proveedor = TextoAEntero(pEncabezado.PROVEEDO, 0);
  const std::int32_t agente = TextoAEntero(pEncabezado.AGENTE, 0);
  const std::int32_t idConcepto = TextoAEntero(pEncabezado.pTipo, 0);
  const ConceptoDocumento concepto = LeeConcepto(pEmpresa, idConcepto);
  if (VaPorSdk(kDocumentosSdk, concepto.CIDDOCUMENTODE)) {
    // CONTPAQi creates the document itself, from the codes of the header's ids.
    const DocumentoPremium documento =
        DocumentoSdk(pEncabezado, concepto.CCODIGOCONCEPTO, LeeCliente(pEmpresa, cliente).CCODIGOCLIENTE,
                     CodigoAgente(pEmpresa, agente));
    return FormMetodosSDKContpaq().AgregaDocumentoPremium(pEmpresa.Directorio(), documento);
  }
  BitacoraM("NombreEmpresa " + pEmpresa.Directorio());
  BitacoraM("faltaDoc");
  BitacoraM("AsignafSetdDocto");
  return EscribeDocumento(pEmpresa, pEncabezado, concepto, idConcepto, cliente, proveedor, agente);
}

}  // namespace

std::int32_t TServerMethodsSync::AgregaEncabezado(const std::string& Token, std::int32_t ID, const std::string& Datos) {
  if (!ValidaToken(Token)) return 0;
  return AgregaEncabezadoValidaDuplicado(Token, ID, Datos, false);
}

std::int32_t TServerMethodsSync::AgregaEncabezadoValidaDuplicado(const std::string& Token,
                                                                 std::int32_t /*ID: accepted, not used*/,
                                                                 const std::string& Datos, bool pDuplicado) {
  if (!ValidaToken(Token)) return 0;
  BitacoraM(Datos);
  const std::optional<EncabezadoDocumento> encabezado = LeeEncabezado(Datos);
  if (!encabezado) return 0;
  return AltaDoc(empresa_, *encabezado, pDuplicado);
}

std::int32_t AltaDoc(const Empresa& pEmpresa, const EncabezadoDocumento& pEncabezado, bool pDuplicado) {
  // Under the lock from the duplicate check to the last insert: two sessions
  // sending the same header at once must not both find it missing.
  return EscribeEnTurno(pEmpresa, [&]() -> std::int32_t {
    if (pDuplicado) {
      const std::int32_t existente = ValidaDuplicadoEncabezado(
          pEmpresa, pEncabezado.pTipo, pEncabezado.pCSERIEDOCUMENTO, pEncabezado.pCFOLIO, pEncabezado.pCFECHA);
      if (existente != 0) return existente;
    }
    switch (pEmpresa.Tipo()) {
      case TipoSistema::Adminpaq:
        return AltaDocumentoAdmin(pEmpresa, pEncabezado);
      case TipoSistema::Comercial:
        return AltaDocumento(pEmpresa, pEncabezado);
      default:
        return 0;
    }
  });
}

std::int32_t EscribeDocumento(const Empresa& pEmpresa, const EncabezadoDocumento& pEncabezado,
                              const ConceptoDocumento& pConcepto, std::int32_t pIdConcepto, std::int32_t pCliente,
                              std::int32_t pProveedor, std::int32_t pAgente) {
  try {
    // The new key and the rows that use it are written as one unit.
    db::Transaccion transaccion(pEmpresa.ConexionAbierta());
    const std::int32_t id = SiguienteId(pEmpresa, "admDocumentos", "CIDDOCUMENTO");
    auto documento =
        PreparaInsercion(pEmpresa, "admDocumentos",
                         ValoresDocumento(id, pEncabezado, pConcepto, pIdConcepto, pCliente, pProveedor, pAgente));
    if (!EjecutaSentencia(*documento)) return 0;
    if (pConcepto.CESCFD == 1) {
      // The header stands without its digital folio; the failure is logged.
      try {
        auto folio = PreparaInsercion(pEmpresa, "admFoliosDigitales",
                                      ValoresFolioDigital(pEmpresa, id, pEncabezado, pConcepto, pCliente));
        EjecutaSentencia(*folio);
      } catch (const std::exception& e) {
        Bitacora(e.what());
      }
    }
    transaccion.Confirma();
    // The key just written, not a lookup by concept, series, folio and date,
    // which would answer an older document sent with the same values.
    return id;
  } catch (const std::exception& e) {
    Bitacora(std::string("AgregaEncabezado: ") + e.what());
    return 0;
  }
}

}  // namespace quorvex
