/*
 * Runs the connector's SOAP operations in two steps. It first fetches the service description from
 * a configured address and reads the endpoint of kServicio's kPuerto port and the target
 * namespace. It then sends the operation there through LlamaSoap. The description is fetched again
 * for every call, with the same CA file and time limits as the call itself. DestinoSap builds the
 * description address per company from the configuration, and ConectorSapDe pairs it with the
 * company's instance and licence values.
 */
#include "config/ServiceCorvanSap.h"

#include <pugixml.hpp>
#include <string_view>

#include "base/Utiles.h"
#include "config/WsPutToken.h"
#include "core/Registro.h"

namespace quorvex {

namespace {

constexpr const char* kServicio = "ServiceCorvanSAP";
constexpr const char* kPuerto = "ServiceCorvanSAPSoap";

// Where the operations are sent and in which namespace.
struct ServicioSoap {
  std::string direccion;
  std::string espacio;
};

// Element and attribute names without their namespace prefix: descriptions
// choose their own prefixes.
std::string_view SinPrefijo(std::string_view nombre) {
  // "soap:address" gives "address"; a name with no colon comes back whole.
  const auto dos = nombre.find(':');
  return dos == std::string_view::npos ? nombre : nombre.substr(dos + 1);
}

// Returns the first child whose local name and "name" attribute both match, or a null node; a null
// parent has no children, so chained lookups through a missing element also end null.
pugi::xml_node HijoLlamado(const pugi::xml_node& padre, std::string_view elemento, std::string_view nombre) {
  for (pugi::xml_node hijo : padre.children())
    if (SinPrefijo(hijo.name()) == elemento && nombre == hijo.attribute("name").value()) return hijo;
  return {};
}

// The endpoint of the connector's SOAP port and the description's target
// namespace (the services' default namespace when it names none).
ServicioSoap LeeDescripcion(const DestinoSoap& pDescripcion) {
  const RespuestaHttpExterna respuesta = EnviaHttp(
      {.direccion = pDescripcion.direccion, .archivoCA = pDescripcion.archivoCA, .limites = pDescripcion.limites});
  if (respuesta.estado != 200)
    throw ErrorServicioExterno(pDescripcion.direccion + ": HTTP " + std::to_string(respuesta.estado));
  pugi::xml_document documento;
  if (!documento.load_buffer(respuesta.cuerpo.data(), respuesta.cuerpo.size()))
    throw ErrorServicioExterno(pDescripcion.direccion + ": la descripción del servicio no es XML");
  const pugi::xml_node definiciones = documento.document_element();
  // A missing service or port leaves a null node; the loop then finds no address, and the case
  // surfaces as the empty-address error below.
  const pugi::xml_node puerto = HijoLlamado(HijoLlamado(definiciones, "service", kServicio), "port", kPuerto);
  std::string direccion;
  for (pugi::xml_node hijo : puerto.children())
    if (SinPrefijo(hijo.name()) == "address") direccion = hijo.attribute("location").value();
  if (direccion.empty())
    throw ErrorServicioExterno(pDescripcion.direccion + ": la descripción no trae la dirección de " + kServicio + "/" +
                               kPuerto);
  const std::string espacio = definiciones.attribute("targetNamespace").value();
  // A description without targetNamespace falls back to kEspacioDirectorio.
  return {direccion, espacio.empty() ? kEspacioDirectorio : espacio};
}

// Whether an address already asks for the service description ("...?WSDL", any case).
bool PideDescripcion(std::string_view pDireccion) {
  constexpr std::string_view kWsdl = "?WSDL";
  // The size check keeps substr in range; "s.asmx?wsdl" matches and "s.asmx" does not.
  return pDireccion.size() >= kWsdl.size() &&
         IgualSinMayusculas(pDireccion.substr(pDireccion.size() - kWsdl.size()), kWsdl);
}

}  // namespace

DestinoSoap DestinoSap(const std::string& pEmpresa, LimitesHttp limites) {
  const auto valores = LeeDatosRegestry({"WSSapBo " + pEmpresa, "ArchivoCA"});
  // The configuration key is per company: "E1" reads "WSSapBo E1"; an empty value falls back to
  // kDescripcionSapFija.
  std::string direccion = valores[0].empty() ? kDescripcionSapFija : valores[0];
  // "s.asmx" becomes "s.asmx?WSDL"; an address already ending in "?wsdl", in any case, is kept as
  // it is.
  if (!PideDescripcion(direccion)) direccion += "?WSDL";
  return {.direccion = direccion, .archivoCA = valores[1], .limites = limites};
}

ServiceCorvanSAPSoap::ServiceCorvanSAPSoap(DestinoSoap descripcion) : descripcion_(std::move(descripcion)) {}

std::string ServiceCorvanSAPSoap::Llama(const std::string& pOperacion, const ParametrosSoap& pParametros) const {
  // Each operation costs two round trips; a description failure raises before the operation is
  // sent.
  const ServicioSoap servicio = LeeDescripcion(descripcion_);
  const DestinoSoap destino{
      .direccion = servicio.direccion, .archivoCA = descripcion_.archivoCA, .limites = descripcion_.limites};
  // The call's CA file and limits come from the description's destination; only the Result
  // element's text is returned.
  return LlamaSoap(destino, servicio.espacio, pOperacion, pParametros).Texto();
}

std::string ServiceCorvanSAPSoap::PersonalContacto(
    const std::string& IdCompania, const std::string& UUID, const std::string& Carcode, const std::string& FirstName,
    const std::string& Title, const std::string& Midlename, const std::string& Position, const std::string& LastName,
    const std::string& Address, const std::string& Telephone1, const std::string& Telephone2,
    const std::string& MobilePhone, const std::string& Fax, const std::string& email, const std::string& Pager) const {
  // LlamaSoap writes the parameters as child elements in this order, with empty strings sent as
  // empty elements.
  return Llama("PersonalContacto", {{"IdCompania", IdCompania},
                                    {"UUID", UUID},
                                    {"Carcode", Carcode},
                                    {"FirstName", FirstName},
                                    {"Title", Title},
                                    {"Midlename", Midlename},
                                    {"Position", Position},
                                    {"LastName", LastName},
                                    {"Address", Address},
                                    {"Telephone1", Telephone1},
                                    {"Telephone2", Telephone2},
                                    {"MobilePhone", MobilePhone},
                                    {"Fax", Fax},
                                    {"email", email},
                                    {"Pager", Pager}});
}

std::string ServiceCorvanSAPSoap::CancelarPedido(const std::string& IdCompania, const std::string& UUID,
                                                 std::int32_t IdPedido) const {
  // IdPedido goes as decimal text: -5 becomes "-5".
  return Llama("CancelarPedido", {{"IdCompania", IdCompania}, {"UUID", UUID}, {"IdPedido", std::to_string(IdPedido)}});
}

ConectorSap ConectorSapDe(const std::string& pEmpresa) {
  const auto valores = LeeDatosRegestry({"Instancia SAP " + pEmpresa, "Licencia"});
  // Aggregate order: the connector, then the "Instancia SAP " + company value, then "Licencia";
  // DestinoSap uses default limits here.
  return {ServiceCorvanSAPSoap(DestinoSap(pEmpresa)), valores[0], valores[1]};
}

}  // namespace quorvex
