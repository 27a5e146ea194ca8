#pragma once
// The SAP Business One connector service, through which a company of system
// type 3 receives customer contacts and order cancellations. Its proxy is
// built from the service description: every operation first reads the
// description (WSDL) from the configured address, takes the endpoint of
// service "ServiceCorvanSAP", port "ServiceCorvanSAPSoap" and the service's
// namespace from it, then calls.
#include <cstdint>
#include <string>

#include "config/ClienteSoap.h"

namespace quorvex {

// The maker's connector description, for a company without "WSSapBo " + name.
inline constexpr const char* kDescripcionSapFija = "https://sap.velmor.mx/ServiceCorvanSAP/ServiceCorvanSAP.asmx?WSDL";

// Where the description of company pEmpresa's connector is: the configuration
// value "WSSapBo " + pEmpresa (kDescripcionSapFija when empty), followed by
// "?WSDL" unless it already asks for the description; the extra trusted CA
// file "ArchivoCA". Reads the configuration store (ErrorRegistro).
DestinoSoap DestinoSap(const std::string& pEmpresa, LimitesHttp limites = {});

// A client of the connector. Each operation is two requests on fresh HTTP
// clients (description, call), each under the destination's time limits and
// with certificates verified; the object holds only where the description is,
// so it may be copied and used from any thread. Operations raise
// ErrorServicioExterno for a transport failure, an unusable description or a
// SOAP fault (with the service's message).
class ServiceCorvanSAPSoap {
 public:
  // descripcion: where the WSDL is, normally DestinoSap(company).
  explicit ServiceCorvanSAPSoap(DestinoSoap descripcion);

  // Registers a contact person of business partner Carcode; the service's answer.
  std::string PersonalContacto(const std::string& IdCompania, const std::string& UUID, const std::string& Carcode,
                               const std::string& FirstName, const std::string& Title, const std::string& Midlename,
                               const std::string& Position, const std::string& LastName, const std::string& Address,
                               const std::string& Telephone1, const std::string& Telephone2,
                               const std::string& MobilePhone, const std::string& Fax, const std::string& email,
                               const std::string& Pager) const;
  // Cancels order IdPedido; the service's answer.
  std::string CancelarPedido(const std::string& IdCompania, const std::string& UUID, std::int32_t IdPedido) const;

 private:
  std::string Llama(const std::string& pOperacion, const ParametrosSoap& pParametros) const;

  DestinoSoap descripcion_;
};

// Company pEmpresa's connector and the two values each of its operations
// starts with: IdCompania, the configuration value "Instancia SAP " +
// pEmpresa, and UUID, the installation's site identifier ("Licencia"). Reads
// the configuration store (ErrorRegistro).
struct ConectorSap {
  ServiceCorvanSAPSoap servicio;
  std::string IdCompania, UUID;
};
ConectorSap ConectorSapDe(const std::string& pEmpresa);

}  // namespace quorvex
