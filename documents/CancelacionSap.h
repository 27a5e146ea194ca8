#pragma once
// Where CancelaDocumento hands a SAP Business One order to the SAP connector
// web service (config/ServiceCorvanSap.h).
#include <cstdint>
#include <string>

namespace quorvex {

// Sends "CancelarPedido" for order pIdPedido to the connector of company
// pNombreEmpresa, with its instance and the installation's site identifier;
// the answer is not read. Raises ErrorServicioExterno (transport, service
// description, SOAP fault) and ErrorRegistro, so that the remote call ends in
// an error. Any thread; blocks on the connector within its time limits.
void CancelarPedidoSap(const std::string& pNombreEmpresa, std::int32_t pIdPedido);

}  // namespace quorvex
