/*
 * Makes SOAP 1.1 calls to outside services. LlamaSoap builds the envelope with Sobre, posts it
 * through EnviaHttp with a SOAPAction header, parses the answer, and raises ErrorServicioExterno
 * for a Fault, a status other than 200, a body that is no envelope, or one without an
 * <operacion>Result element. The parsed document then moves into a ResultadoSoap, whose Texto and
 * Miembro read that element's text or the text of one of its direct children. Every element lookup
 * compares local names only, ignoring prefixes.
 */
#include "config/ClienteSoap.h"

#include <pugixml.hpp>
#include <sstream>

namespace quorvex {

namespace {

constexpr const char* kEspacioSobre = "http://schemas.xmlsoap.org/soap/envelope/";

// Element names without their namespace prefix: services choose their own prefixes.
std::string_view NombreLocal(const pugi::xml_node& nodo) {
  // For example "soap:Body" gives "Body"; a name without a colon is returned as it is.
  const std::string_view nombre = nodo.name();
  const auto dos = nombre.find(':');
  return dos == std::string_view::npos ? nombre : nombre.substr(dos + 1);
}

pugi::xml_node Hijo(const pugi::xml_node& padre, std::string_view nombre) {
  // Looks only at direct children and returns the first match; the empty node it returns otherwise
  // tests false, and further lookups on it find nothing.
  for (pugi::xml_node hijo : padre.children())
    if (hijo.type() == pugi::node_element && NombreLocal(hijo) == nombre) return hijo;
  return {};
}

pugi::xml_node Descendiente(const pugi::xml_node& raiz, std::string_view nombre) {
  // Searches the whole subtree below raiz, returning the first matching element in document order.
  return raiz.find_node(
      [nombre](const pugi::xml_node& n) { return n.type() == pugi::node_element && NombreLocal(n) == nombre; });
}

std::string Sobre(std::string_view espacio, std::string_view operacion, const ParametrosSoap& parametros) {
  pugi::xml_document documento;
  pugi::xml_node declaracion = documento.append_child(pugi::node_declaration);
  declaracion.append_attribute("version") = "1.0";
  declaracion.append_attribute("encoding") = "utf-8";
  pugi::xml_node sobre = documento.append_child("soap:Envelope");
  sobre.append_attribute("xmlns:soap") = kEspacioSobre;
  // The operation element declares the service namespace as the default, so the parameter elements
  // added below inherit it.
  pugi::xml_node llamada = sobre.append_child("soap:Body").append_child(std::string(operacion).c_str());
  llamada.append_attribute("xmlns") = std::string(espacio).c_str();
  for (const auto& [nombre, valor] : parametros)
    llamada.append_child(nombre.c_str()).append_child(pugi::node_pcdata).set_value(valor.c_str());
  std::ostringstream texto;
  // format_raw with no indent string adds no whitespace between elements.
  documento.save(texto, "", pugi::format_raw, pugi::encoding_utf8);
  return texto.str();
}

}  // namespace

ResultadoSoap::ResultadoSoap(std::unique_ptr<pugi::xml_document> documento, std::string operacion)
    : documento_(std::move(documento)), operacion_(std::move(operacion)) {}
ResultadoSoap::~ResultadoSoap() = default;
ResultadoSoap::ResultadoSoap(ResultadoSoap&&) noexcept = default;
ResultadoSoap& ResultadoSoap::operator=(ResultadoSoap&&) noexcept = default;

// Gives an empty string when the element is missing or has no text.
std::string ResultadoSoap::Texto() const { return Descendiente(*documento_, operacion_ + "Result").text().as_string(); }

std::string ResultadoSoap::Miembro(std::string_view nombre) const {
  return Hijo(Descendiente(*documento_, operacion_ + "Result"), nombre).text().as_string();
}

ResultadoSoap LlamaSoap(const DestinoSoap& destino, std::string_view espacio, std::string_view operacion,
                        const ParametrosSoap& parametros) {
  // The SOAPAction is espacio immediately followed by operacion, with no separator added.
  const std::string accion = std::string(espacio) + std::string(operacion);
  const RespuestaHttpExterna respuesta = EnviaHttp({
      .direccion = destino.direccion,
      .cuerpo = Sobre(espacio, operacion, parametros),
      // "Expect:" keeps libcurl from waiting for a 100 Continue that these services never send.
      .encabezados = {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"" + accion + "\"", "Expect:"},
      .archivoCA = destino.archivoCA,
      .limites = destino.limites,
  });

  auto documento = std::make_unique<pugi::xml_document>();
  // The parse result is kept but checked only after the Fault and status checks, so a fault sent
  // with an HTTP error status still reports the service's own faultstring.
  const pugi::xml_parse_result leido = documento->load_buffer(respuesta.cuerpo.data(), respuesta.cuerpo.size());
  // When parsing failed, document_element is empty, and so is cuerpo.
  const pugi::xml_node cuerpo = Hijo(documento->document_element(), "Body");
  if (const pugi::xml_node falla = Hijo(cuerpo, "Fault")) {
    const std::string mensaje = Hijo(falla, "faultstring").text().as_string();
    throw ErrorServicioExterno(mensaje.empty() ? destino.direccion + ": falla SOAP sin mensaje" : mensaje);
  }
  if (respuesta.estado != 200) {
    throw ErrorServicioExterno(destino.direccion + ": HTTP " + std::to_string(respuesta.estado));
  }
  if (!leido || !cuerpo) throw ErrorServicioExterno(destino.direccion + ": la respuesta no es un sobre SOAP");
  // Searching all of Body accepts the Result element nested inside a response wrapper element;
  // Texto and Miembro depend on this check having passed.
  if (!Descendiente(cuerpo, std::string(operacion) + "Result")) {
    throw ErrorServicioExterno(destino.direccion + ": la respuesta no trae " + std::string(operacion) + "Result");
  }
  // The document's ownership moves into the result, so its nodes stay valid for as long as the
  // ResultadoSoap lives.
  return ResultadoSoap(std::move(documento), std::string(operacion));
}

}  // namespace quorvex
