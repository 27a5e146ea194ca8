#pragma once
// Customers (and suppliers) written from the customer text, and the change of
// a customer's name, credit and contact data with its main address.
//
// Every operation writes in one transaction under the company's write lock
// (documents/escritura/EscrituraUnica.h): a new key comes from the next-id rule inside
// both, so concurrent callers get distinct keys, and a change of customer and
// address is written whole or not at all. Values are always bound. Called on
// the session's thread with the session's Empresa.
#include <cstdint>
#include <string>

#include "core/Empresa.h"
#include "customers/TextoCliente.h"

namespace quorvex {

// The admClientes row of the customer text: the new CIDCLIENTEPROVEEDOR, or 0
// (logged) when nothing was written. Credit-and-collection, shipping, agent
// and tax sections, second currency and delivery type are written as 1, the
// complement as -1 and CTIMESTAMP as today's date; fields 84-87, 89, 93, 97
// and 113 are read but not used. From database version 925 on the fiscal
// regime (field 120) is written too. Throws std::runtime_error when
// CVERSIONACTUAL is not a whole number.
std::int32_t AltaClienteComercial(Empresa& pEmpresa, const ValoresCliente& pCliente);

// The mgw10002 row of fields 0-119, every one as sent: the new cidclien01, or
// 0 (logged) when nothing was written.
std::int32_t AltaClienteAdminPaq(const Empresa& pEmpresa, const ValoresCliente& pCliente);

// Rewrites 86 columns of the admClientes row pIdcliente (87 with the fiscal
// regime from database version 925 on); the other 34 fields are accepted and
// not written. 1 when the statement ran, also when no row has that id; 0
// (logged) when the database refused it. Throws as AltaClienteComercial.
std::int32_t ModificaClienteComercial(Empresa& pEmpresa, std::int32_t pIdcliente, const ValoresCliente& pCliente);

// What ModificaClienteDomicilio writes into a customer and its main address
// (catalogue type 1, address type 0).
struct CambioClienteDomicilio {
  std::int32_t pIdcliente = 0;
  std::string pCRAZONSOCIAL, pCRFC;
  std::int32_t pCDIASCREDITOCLIENTE = 0;
  double pCLIMITECREDITOCLIENTE = 0;
  std::string pCREPLEGAL, pCEMAIL1, pCEMAIL2, pCEMAIL3;
  std::string pCTELEFONO1, pCTELEFONO2, pCTELEFONO3;
  std::string pCPAIS, pCESTADO, pCCIUDAD, pCMUNICIPIO, pCCODIGOPOSTAL, pCCOLONIA;
  std::string pCNOMBRECALLE, pCNUMEROEXTERIOR, pCNUMEROINTERIOR;
};

// AdminPAQ: name, RFC, credit days and limit, legal representative and the
// three e-mails; Comercial Premium: name, RFC and legal representative. Then
// the telephones and address parts of the main address (none is created when
// the customer has none). True when both statements ran; false, with nothing
// changed, when either was refused or the family has no such statements.
bool ModificaClienteDomicilio(const Empresa& pEmpresa, const CambioClienteDomicilio& pCambio);

}  // namespace quorvex
