/*
 * Looks up the company's SAP connector and sends it the order cancellation.
 */
#include "documents/CancelacionSap.h"

#include "config/ServiceCorvanSap.h"

namespace quorvex {

void CancelarPedidoSap(const std::string& pNombreEmpresa, std::int32_t pIdPedido) {
  const ConectorSap conector = ConectorSapDe(pNombreEmpresa);
  conector.servicio.CancelarPedido(conector.IdCompania, conector.UUID, pIdPedido);
}

}  // namespace quorvex
