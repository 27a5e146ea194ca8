// Address creation and change, and the remote methods that receive them.
#include "customers/Domicilios.h"

#include <array>

#include "core/ConsultasSql.h"
#include "core/SyncServermethods.h"
#include "customers/ContactoSap.h"
#include "documents/escritura/EscrituraUnica.h"
#include "documents/escritura/Insercion.h"

namespace quorvex {

namespace {

// A family's address table: its name and columns, the key first, then the
// columns of Domicilio's members in their order.
struct TablaDomicilios {
  const char* tabla;
  // Holds 22 entries: the key column at 0, then one column per Domicilio member at 1 to 21.
  // ValoresDomicilio pairs values with columns by this position, so both tables must keep the
  // members' order.
  std::array<const char*, 22> columnas;
};

// clang-format off
constexpr TablaDomicilios kComercial{"admDomicilios", {
    "CIDDIRECCION", "CIDCATALOGO", "CTIPOCATALOGO", "CTIPODIRECCION", "CNOMBRECALLE", "CNUMEROEXTERIOR",
    "CNUMEROINTERIOR", "CCOLONIA", "CCODIGOPOSTAL", "CTELEFONO1", "CTELEFONO2", "CTELEFONO3", "CTELEFONO4",
    "CEMAIL", "CDIRECCIONWEB", "CPAIS", "CESTADO", "CCIUDAD", "CTEXTOEXTRA", "CTIMESTAMP", "CMUNICIPIO",
    "CSUCURSAL"}};
// Uses the same positions as kComercial with the AdminPAQ column names, so one Domicilio writes to
// either table unchanged.
constexpr TablaDomicilios kAdminpaq{"MGW10011", {
    "ciddirec01", "cidcatal01", "ctipocat01", "ctipodir01", "cnombrec01", "cnumeroe01",
    "cnumeroi01", "ccolonia", "ccodigop01", "ctelefono1", "ctelefono2", "ctelefono3", "ctelefono4",
    "cemail", "cdirecci01", "cpais", "cestado", "cciudad", "ctextoex01", "ctimestamp", "cmunicipio",
    "csucursal"}};
// clang-format on

using db::Entero;

// Every column but the key, each from its member.
ValoresColumnas ValoresDomicilio(const TablaDomicilios& t, const Domicilio& d) {
  // The values are listed in Domicilio's member order, which must match columns 1 to 21. Integers
  // are wrapped with Entero and strings are bound as sent.
  const db::Valor valores[] = {Entero(d.pCIDCATALOGO),
                               Entero(d.pCTIPOCATALOGO),
                               Entero(d.pCTIPODIRECCION),
                               d.pCNOMBRECALLE,
                               d.pCNUMEROEXTERIOR,
                               d.pCNUMEROINTERIOR,
                               d.pCCOLONIA,
                               d.pCCODIGOPOSTAL,
                               d.pCTELEFONO1,
                               d.pCTELEFONO2,
                               d.pCTELEFONO3,
                               d.pCTELEFONO4,
                               d.pCEMAIL,
                               d.pCDIRECCIONWEB,
                               d.pCPAIS,
                               d.pCESTADO,
                               d.pCCIUDAD,
                               d.pCTEXTOEXTRA,
                               d.pCTIMESTAMP,
                               d.pCMUNICIPIO,
                               d.pCSUCURSAL};
  // Compilation fails when a value is added or removed without its column: 21 values plus the key
  // must make the 22 columns.
  static_assert(std::size(valores) + 1 == std::tuple_size_v<decltype(t.columnas)>);
  ValoresColumnas columnas;
  // Value k goes to column k + 1, skipping the key; for example valores[0], pCIDCATALOGO, lands in
  // CIDCATALOGO or cidcatal01.
  for (std::size_t k = 0; k < std::size(valores); ++k) columnas.emplace_back(t.columnas[k + 1], valores[k]);
  return columnas;
}

std::int32_t InsertaDomicilio(const Empresa& pEmpresa, const TablaDomicilios& t, const Domicilio& d) {
  return EscribeUnaVez<db::Error>(pEmpresa, "AltaDomicilio", [&]() -> std::int32_t {
    // The key is read inside the same EscribeUnaVez call as the insert, so the read and the new
    // row are written as one unit; reading it outside would let two callers take the same id.
    const std::int32_t id = SiguienteId(pEmpresa, t.tabla, t.columnas[0]);
    ValoresColumnas valores{{t.columnas[0], Entero(id)}};
    for (auto& valor : ValoresDomicilio(t, d)) valores.push_back(std::move(valor));
    auto insercion = PreparaInsercion(pEmpresa, t.tabla, valores);
    // Returns the new id, or 0 when the statement did not run, which callers read as nothing
    // written.
    return EjecutaSentencia(*insercion) ? id : 0;
  });
}

}  // namespace

std::int32_t AltaDomicilioComercial(const Empresa& pEmpresa, const Domicilio& pDomicilio) {
  return InsertaDomicilio(pEmpresa, kComercial, pDomicilio);
}

std::int32_t AltaDomicilioAdminPaq(const Empresa& pEmpresa, const Domicilio& pDomicilio) {
  return InsertaDomicilio(pEmpresa, kAdminpaq, pDomicilio);
}

std::int32_t ModificaDomicilioComercial(const Empresa& pEmpresa, std::int32_t pIdDomicilio,
                                        const Domicilio& pDomicilio) {
  return EscribeUnaVez<db::Error>(pEmpresa, "ModificaDomicilio", [&]() -> std::int32_t {
    // Sets all 21 non-key columns, owner, catalogue type and address type included, so a field
    // left empty in pDomicilio blanks its column. The row is chosen by CIDDIRECCION, bound as
    // :IDDOMICILIO.
    auto cambio = PreparaActualizacion(pEmpresa, kComercial.tabla, ValoresDomicilio(kComercial, pDomicilio),
                                       "CIDDIRECCION = :IDDOMICILIO", {{"IDDOMICILIO", Entero(pIdDomicilio)}});
    // Returns 1 whenever the statement ran, whatever number of rows it changed, so an unknown id
    // also answers 1.
    return EjecutaSentencia(*cambio) ? 1 : 0;
  });
}

std::int32_t TServerMethodsSync::AltaDomicilio(
    const std::string& Token, std::int32_t pCIDCATALOGO, std::int32_t pCTIPOCATALOGO, std::int32_t pCTIPODIRECCION,
    const std::string& pCNOMBRECALLE, const std::string& pCNUMEROEXTERIOR, const std::string& pCNUMEROINTERIOR,
    const std::string& pCCOLONIA, const std::string& pCCODIGOPOSTAL, const std::string& pCTELEFONO1,
    const std::string& pCTELEFONO2, const std::string& pCTELEFONO3, const std::string& pCTELEFONO4,
    const std::string& pCEMAIL, const std::string& pCDIRECCIONWEB, const std::string& pCPAIS,
    const std::string& pCESTADO, const std::string& pCCIUDAD, const std::string& pCTEXTOEXTRA,
    const std::string& pCTIMESTAMP, const std::string& pCMUNICIPIO, const std::string& pCSUCURSAL) {
  // A refused token answers 0 before anything is built or written, the same value a failed write
  // gives.
  if (!ValidaToken(Token)) return 0;
  // Aggregate initialization follows member order, so the arguments after the token must keep
  // Domicilio's member order or values land in the wrong columns.
  const Domicilio domicilio{pCIDCATALOGO,     pCTIPOCATALOGO, pCTIPODIRECCION, pCNOMBRECALLE,  pCNUMEROEXTERIOR,
                            pCNUMEROINTERIOR, pCCOLONIA,      pCCODIGOPOSTAL,  pCTELEFONO1,    pCTELEFONO2,
                            pCTELEFONO3,      pCTELEFONO4,    pCEMAIL,         pCDIRECCIONWEB, pCPAIS,
                            pCESTADO,         pCCIUDAD,       pCTEXTOEXTRA,    pCTIMESTAMP,    pCMUNICIPIO,
                            pCSUCURSAL};
  // The result depends on the family: a new address key for AdminPAQ and Comercial Premium, the
  // connector's answer for SAP, and 0 for any other family.
  switch (empresa_.Tipo()) {
    case TipoSistema::Adminpaq:
      return AltaDomicilioAdminPaq(empresa_, domicilio);
    case TipoSistema::Comercial:
      return AltaDomicilioComercial(empresa_, domicilio);
    case TipoSistema::Sap:
      // A document's address (catalogue type 3) answers 1 here without reaching SAP.
      return AltaContactoSap(empresa_, domicilio);
    default:
      return 0;
  }
}

std::int32_t TServerMethodsSync::ModificaDomicilio(
    const std::string& Token, std::int32_t pCIDCATALOGO, std::int32_t pCTIPOCATALOGO, std::int32_t pCTIPODIRECCION,
    const std::string& pCNOMBRECALLE, const std::string& pCNUMEROEXTERIOR, const std::string& pCNUMEROINTERIOR,
    const std::string& pCCOLONIA, const std::string& pCCODIGOPOSTAL, const std::string& pCTELEFONO1,
    const std::string& pCTELEFONO2, const std::string& pCTELEFONO3, const std::string& pCTELEFONO4,
    const std::string& pCEMAIL, const std::string& pCDIRECCIONWEB, const std::string& pCPAIS,
    const std::string& pCESTADO, const std::string& pCCIUDAD, const std::string& pCTEXTOEXTRA,
    const std::string& pCTIMESTAMP, const std::string& pCMUNICIPIO, const std::string& pCSUCURSAL,
    std::int32_t pIDDomicilio) {
  // Only Comercial Premium addresses can be changed; AdminPAQ, SAP and other families answer 0
  // with nothing written.
  if (!ValidaToken(Token) || empresa_.Tipo() != TipoSistema::Comercial) return 0;
  // pIDDomicilio, the last argument, selects the row, while pCIDCATALOGO and the rest become its
  // new column values.
  return ModificaDomicilioComercial(
      empresa_, pIDDomicilio,
      {pCIDCATALOGO, pCTIPOCATALOGO, pCTIPODIRECCION, pCNOMBRECALLE, pCNUMEROEXTERIOR, pCNUMEROINTERIOR,
       pCCOLONIA,    pCCODIGOPOSTAL, pCTELEFONO1,     pCTELEFONO2,   pCTELEFONO3,      pCTELEFONO4,
       pCEMAIL,      pCDIRECCIONWEB, pCPAIS,          pCESTADO,      pCCIUDAD,         pCTEXTOEXTRA,
       pCTIMESTAMP,  pCMUNICIPIO,    pCSUCURSAL});
}

}  // namespace quorvex
