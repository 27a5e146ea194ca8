// The header of an AdminPAQ document: one mgw10008 row. Unlike Comercial
// Premium's header, the currency is stored as sent (0 stays 0), texts are not
// cut and no digital-folio row is written.
//
// Dates are bound as date values: a "DD-MM-YYYY" text is read by the database
// server according to its language settings (day and month swap on a server
// set up another way), a date value is the same day on every server.
#include "adminpaq/DocumentosAdmin.h"
#include "adminpaq/FilaAdmin.h"
#include "core/Texto.h"

namespace quorvex {

namespace {

using db::Entero;

// The concept's document kind and nature; zeros for an unknown concept.
struct ConceptoAdmin {
  std::int32_t CIDDOCUM01 = 0;
  std::int32_t CNATURAL01 = 0;
};

ConceptoAdmin LeeConceptoAdmin(const Empresa& pEmpresa, std::int32_t pIdConcepto) {
  auto consulta = pEmpresa.Prepara(
      "Select CIDDOCUM01, CNATURAL01, CESCFD\n"
      "From mgw10006 where CIDCONCE01 = :CIDCONCEPTODOCUMENTO");
  consulta->Asigna("CIDCONCEPTODOCUMENTO", Entero(pIdConcepto));
  db::Cursor& fila = consulta->Abre();
  ConceptoAdmin concepto;
  if (!fila.Siguiente()) return concepto;
  concepto.CIDDOCUM01 = static_cast<std::int32_t>(fila.Entero(0));
  concepto.CNATURAL01 = static_cast<std::int32_t>(fila.Entero(1));
  return concepto;
}

ValoresColumnas ValoresDocumentoAdmin(std::int32_t pId, const EncabezadoDocumento& e, const ConceptoAdmin& concepto,
                                      std::int32_t pIdConcepto, std::int32_t pCliente, std::int32_t pProveedor,
                                      std::int32_t pAgente) {
  const std::int32_t parte = pProveedor != 0 ? pProveedor : pCliente;
  // A header text sets none of the printed, stamped, section, project and
  // account values: they are written as 0.
  return {
      {"ciddocum01", Entero(pId)},
      {"ciddocum02", Entero(concepto.CIDDOCUM01)},
      {"cidconce01", Entero(pIdConcepto)},
      {"cseriedo01", e.pCSERIEDOCUMENTO},
      {"cfolio", static_cast<double>(e.pCFOLIO)},
      {"cfecha", e.pCFECHA},
      {"cidclien01", Entero(parte)},
      {"crazonso01", e.pCRAZONSOCIAL},
      {"crfc", e.pCRFC},
      {"cidagente", Entero(pAgente)},
      {"cfechave01", e.pCFECHAVENCIMIENTO},
      {"cfechapr01", e.pCFECHAPRONTOPAGO},
      {"cfechaen01", e.pCFECHAENTREGARECEPCION},
      // The header text has no date of its own for the last interest.
      {"cfechaul01", e.pCFECHAENTREGARECEPCION},
      {"cidmoneda", Entero(e.pCIDMONEDA)},
      {"ctipocam01", e.pCTIPOCAMBIO},
      {"creferen01", e.pCREFERENCIA},
      {"cobserva01", e.pCOBSERVACIONES},
      {"cnatural01", Entero(concepto.CNATURAL01)},
      {"ciddocum03", Entero(0)},
      {"cplantilla", Entero(0)},
      {"cusaclie01", Entero(pCliente != 0 ? 1 : 0)},
      {"cusaprov01", Entero(pProveedor != 0 ? 1 : 0)},
      {"cafectado", Entero(1)},
      {"cimpreso", Entero(0)},
      {"ccancelado", Entero(0)},
      {"cdevuelto", Entero(0)},
      {"cidprepo01", Entero(0)},
      {"cidprepo02", Entero(0)},
      {"cestadoc01", Entero(1)},
      {"cneto", e.pCNETO},
      {"cimpuesto1", e.pCIMPUESTO1},
      {"cimpuesto2", e.pCIMPUESTO2},
      {"cimpuesto3", e.pCIMPUESTO3},
      {"cretenci01", e.pCRETENCION1},
      {"cretenci02", e.pCRETENCION2},
      {"cdescuen01", e.pCDESCUENTOMOV},
      {"cdescuen02", e.pCDESCUENTODOC1},
      {"cdescuen03", e.pCDESCUENTODOC2},
      {"cgasto1", e.pCGASTO1},
      {"cgasto2", e.pCGASTO2},
      {"cgasto3", e.pCGASTO3},
      {"ctotal", e.pCTOTAL},
      {"cpendiente", e.pCPENDIENTE},
      {"ctotalun01", e.pCTOTALUNIDADES},
      {"cdescuen04", e.pCDESCUENTOPRONTOPAGO},
      {"cporcent01", e.pCPORCENTAJEIMPUESTO1},
      {"cporcent02", e.pCPORCENTAJEIMPUESTO2},
      {"cporcent03", e.pCPORCENTAJEIMPUESTO3},
      {"cporcent04", e.pCPORCENTAJERETENCION1},
      {"cporcent05", e.pCPORCENTAJERETENCION2},
      {"cporcent06", e.pCPORCENTAJEINTERES},
      {"ctextoex01", e.pCTEXTOEXTRA1},
      {"ctextoex02", e.pCTEXTOEXTRA2},
      {"ctextoex03", e.pCTEXTOEXTRA3},
      {"cfechaex01", e.pCFECHAEXTRA},
      {"cimporte01", e.pCIMPORTEEXTRA1},
      {"cimporte02", e.pCIMPORTEEXTRA2},
      {"cimporte03", e.pCIMPORTEEXTRA3},
      {"cimporte04", e.pCIMPORTEEXTRA4},
      {"cdestina01", e.pCDESTINATARIO},
      {"cnumerog01", e.pCNUMEROGUIA},
      {"cmensaje01", e.pCMENSAJERIA},
      {"ccuentam01", e.pCCUENTAMENSAJERIA},
      {"cnumeroc01", e.pCNUMEROCAJAS},
      {"cpeso", e.pCPESO},
      {"cbanobse01", Entero(0)},
      {"cbandato01", Entero(0)},
      {"cbancond01", Entero(0)},
      {"cbangastos", Entero(0)},
      {"cunidade01", e.pCUNIDADESPENDIENTE},
      {"ctimestamp", std::string()},
      {"cimpcheq01", 0.0},
      {"csistorig", Entero(0)},
      {"cidmonedca", Entero(0)},
      {"ctipocamca", 0.0},
      {"cescfd", Entero(0)},
      {"ctienecfd", Entero(0)},
      {"clugarexpe", e.pCLUGAREXPE},
      {"cMetodoPag", e.pCMETODOPAGO},
      {"cNumPArcia", Entero(e.pCNUMPARCIA)},
      {"cCantPArci", Entero(e.pCCANTPARCI)},
      {"cCondiPago", e.pCCONDIPAGO},
      {"cNumctapag", e.pCNUMCTAPAG},
      {"CIDPROYE01", Entero(0)},
      {"CIDCUENTA", Entero(0)},
  };
}

}  // namespace

std::int32_t AltaDocumentoAdmin(const Empresa& pEmpresa, const EncabezadoDocumento& pEncabezado) {
  const std::int32_t cliente = TextoAEntero(pEncabezado.CLIENTE, 0);
  const std::int32_t proveedor = TextoAEntero(pEncabezado.PROVEEDO, 0);
  const std::int32_t agente = TextoAEntero(pEncabezado.AGENTE, 0);
  const std::int32_t idConcepto = TextoAEntero(pEncabezado.pTipo, 0);
  const ConceptoAdmin concepto = LeeConceptoAdmin(pEmpresa, idConcepto);
  return InsertaFilaAdmin(
      pEmpresa, "mgw10008", "ciddocum01",
      [&](std::int32_t pId) {
        return ValoresDocumentoAdmin(pId, pEncabezado, concepto, idConcepto, cliente, proveedor, agente);
      },
      "AgregaEncabezado");
}

}  // namespace quorvex
