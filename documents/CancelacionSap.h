#pragma once
// Where CancelaDocumento hands a SAP Business One order to the SAP connector
// web service (operation "CancelarPedido"; its address and the company
// instance are configuration values named after the company). This build
// has no connector client: the call logs that the route is not available and
// answers false. Safe from any thread; never throws.
#include <cstdint>
#include <string>

namespace quorvex {

// True when the connector accepted the cancellation of order pIdPedido of
// company pNombreEmpresa; false here.
bool CancelarPedidoSap(const std::string& pNombreEmpresa, std::int32_t pIdPedido);

}  // namespace quorvex
