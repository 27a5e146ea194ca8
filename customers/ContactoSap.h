#pragma once
// A SAP Business One company's addresses: each becomes a contact person of
// its business partner in the maker's SAP connector (config/ServiceCorvanSap).
#include <cstdint>

#include "core/Empresa.h"
#include "customers/Domicilios.h"

namespace quorvex {

// A document's address (catalogue type 3) has no contact: 1, nothing sent.
// Otherwise "PersonalContacto" for the company's instance ("Instancia SAP " +
// company) and the installation's "Licencia", the partner pCIDCATALOGO, the
// branch as name and title, street, outside and inside numbers as one address
// (blank-separated), telephones, e-mail and extra text; the answer read as an
// integer, 0 when it is not one. Raises ErrorServicioExterno (transport,
// description, SOAP fault) and ErrorRegistro. Any thread; blocks on the
// connector within its time limits.
std::int32_t AltaContactoSap(const Empresa& pEmpresa, const Domicilio& pDomicilio);

}  // namespace quorvex
