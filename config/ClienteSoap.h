#pragma once
// SOAP 1.1 document/literal calls, UTF-8: the operation's element in the
// service's namespace holds one text element per parameter, in order; the
// SOAP action is the namespace followed by the operation; the answer is the
// element named after the operation followed by "Result". Each call builds its
// own HTTP client (config/ClienteHttp.h), so calls are independent and may run
// on any thread.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/ClienteHttp.h"

namespace pugi {
class xml_document;
}

namespace quorvex {

// Where a service is and how it is reached.
struct DestinoSoap {
  std::string direccion;
  std::string archivoCA{};  // see PeticionHttp::archivoCA
  LimitesHttp limites;
};

// Parameter names and text values, in the order the operation declares them.
using ParametrosSoap = std::vector<std::pair<std::string, std::string>>;

// The "...Result" element of an answer, owned with its document.
class ResultadoSoap {
 public:
  ResultadoSoap(std::unique_ptr<pugi::xml_document> documento, std::string operacion);
  ~ResultadoSoap();
  ResultadoSoap(ResultadoSoap&&) noexcept;
  ResultadoSoap& operator=(ResultadoSoap&&) noexcept;

  // The result's text, for simple types.
  std::string Texto() const;
  // The text of the member element of that name, empty when the service did
  // not write it (records write only the members that were set).
  std::string Miembro(std::string_view nombre) const;

 private:
  std::unique_ptr<pugi::xml_document> documento_;
  std::string operacion_;
};

// Raises ErrorServicioExterno with the fault string for a SOAP fault, and with
// the transport's message when no well-formed answer came back.
ResultadoSoap LlamaSoap(const DestinoSoap& destino, std::string_view espacio, std::string_view operacion,
                        const ParametrosSoap& parametros);

}  // namespace quorvex
