#pragma once
// Addresses: rows of admDomicilios (Comercial Premium) or MGW10011 (AdminPAQ)
// that point at their owner by catalogue type and id; on a SAP Business One
// company an address becomes a contact person through the SAP connector.
// Nothing is checked about the owner: a second address of the same type is
// another row. Values are bound as sent, nothing is trimmed or defaulted.
// Called on the session's thread with the session's Empresa.
#include <cstdint>
#include <string>

#include "core/Empresa.h"

namespace quorvex {

// The arguments of AltaDomicilio after the token, in their order.
struct Domicilio {
  std::int32_t pCIDCATALOGO = 0;     // the owner's id (a customer's CIDCLIENTEPROVEEDOR)
  std::int32_t pCTIPOCATALOGO = 0;   // 1 customers and suppliers
  std::int32_t pCTIPODIRECCION = 0;  // 0 the address the customer listings show
  std::string pCNOMBRECALLE, pCNUMEROEXTERIOR, pCNUMEROINTERIOR, pCCOLONIA, pCCODIGOPOSTAL;
  std::string pCTELEFONO1, pCTELEFONO2, pCTELEFONO3, pCTELEFONO4, pCEMAIL, pCDIRECCIONWEB;
  std::string pCPAIS, pCESTADO, pCCIUDAD, pCTEXTOEXTRA, pCTIMESTAMP, pCMUNICIPIO, pCSUCURSAL;
};

// The new address row, its key by the next-id rule in one transaction under
// the company's write lock: the new CIDDIRECCION (ciddirec01), or 0 (logged)
// when nothing was written.
std::int32_t AltaDomicilioComercial(const Empresa& pEmpresa, const Domicilio& pDomicilio);
std::int32_t AltaDomicilioAdminPaq(const Empresa& pEmpresa, const Domicilio& pDomicilio);

// Rewrites every column but the key of admDomicilios row pIdDomicilio, owner
// and type included: 1 when the statement ran (also when no row has that
// id), 0 (logged) when the database refused it.
std::int32_t ModificaDomicilioComercial(const Empresa& pEmpresa, std::int32_t pIdDomicilio,
                                        const Domicilio& pDomicilio);

}  // namespace quorvex
