/*
 * Turns one address into a contact person of its partner through the company's SAP connector, and
 * returns the connector's answer read as a number.
 */
#include "customers/ContactoSap.h"

#include "config/ServiceCorvanSap.h"
#include "core/Texto.h"

namespace quorvex {

namespace {

// The catalogue type of a document's own address.
constexpr std::int32_t kCatalogoDocumento = 3;

}  // namespace

std::int32_t AltaContactoSap(const Empresa& pEmpresa, const Domicilio& d) {
  if (d.pCTIPOCATALOGO == kCatalogoDocumento) return 1;
  const ConectorSap conector = ConectorSapDe(pEmpresa.Nombre());
  // The branch fills two arguments, and the street and both numbers are joined with single blanks,
  // so empty numbers leave trailing blanks.
  const std::string respuesta = conector.servicio.PersonalContacto(
      conector.IdCompania, conector.UUID, std::to_string(d.pCIDCATALOGO), d.pCSUCURSAL, d.pCSUCURSAL, "", "", "",
      d.pCNOMBRECALLE + " " + d.pCNUMEROEXTERIOR + " " + d.pCNUMEROINTERIOR, d.pCTELEFONO1, d.pCTELEFONO2,
      d.pCTELEFONO3, d.pCTELEFONO4, d.pCEMAIL, d.pCTEXTOEXTRA);
  return TextoAEntero(respuesta, 0);
}

}  // namespace quorvex
