/*
 * Builds a complete JSON answer: the given status, the JSON content type and the whole body, with
 * no streamed source.
 */
#include "hosting/rest/Respuesta.h"

namespace quorvex {

namespace http = boost::beast::http;

Respuesta RespuestaJson(http::status estado, std::string cuerpo) {
  Respuesta r;
  r.http.result(estado);
  r.http.set(http::field::content_type, kTipoJson);
  r.http.body() = std::move(cuerpo);
  return r;
}

}  // namespace quorvex
