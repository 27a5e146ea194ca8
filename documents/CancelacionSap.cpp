// The SAP Business One cancellation of an order, to be handed to the SAP
// connector's SOAP client once the server carries one.
#include "documents/CancelacionSap.h"

#include "core/Bitacora.h"

namespace quorvex {

bool CancelarPedidoSap(const std::string& pNombreEmpresa, std::int32_t pIdPedido) {
  Bitacora(pNombreEmpresa + " El servicio del conector de SAP no está disponible en esta versión: CancelarPedido " +
           std::to_string(pIdPedido));
  return false;
}

}  // namespace quorvex
