// A streamed answer's header is written by hand; Beast's serializer is the
// reference for every byte of it.
#include <gtest/gtest.h>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <string>

#include "hosting/http/ConexionHttps.h"

namespace quorvex {
namespace {

namespace beast = boost::beast;
namespace http = boost::beast::http;

// Serializes only the header with Beast: split mode makes the serializer stop once the header is
// written, and each buffer handed to the lambda is appended and then consumed so that the next
// call to next() moves on. The loop ends when the header is done or an error is set.
std::string SegunBeast(http::response<http::empty_body> encabezado) {
  http::response_serializer<http::empty_body> serializador(encabezado);
  serializador.split(true);
  std::string texto;
  beast::error_code error;
  while (!error && !serializador.is_header_done()) {
    serializador.next(error, [&](beast::error_code&, const auto& buffers) {
      texto += beast::buffers_to_string(buffers);
      serializador.consume(beast::buffer_bytes(buffers));
    });
  }
  return texto;
}

TEST(TextoEncabezado, EsElDelSerializadorDeBeast) {
  struct Caso {
    const char* nombre;
    unsigned version;
    http::status estado;
    const char* razon;  // empty: the status's usual one
    bool trozos;
    bool mantener;
    bool campos;
  };
  const Caso casos[] = {
      {"answer in chunks", 11, http::status::ok, "", true, true, true},
      {"HTTP/1.0, closing", 10, http::status::ok, "", false, false, true},
      {"no fields", 11, http::status::not_found, "", false, true, false},
      {"a reason of its own", 11, http::status::internal_server_error, "Fallo interno", true, false, true},
      {"a status without a usual reason", 11, static_cast<http::status>(299), "", false, true, true},
  };
  for (const Caso& caso : casos) {
    http::response<http::empty_body> encabezado(caso.estado, caso.version);
    // An empty reason leaves Beast's usual reason for the status. The fifth case, status 299, has
    // no usual reason, so both texts must agree on what takes its place.
    if (*caso.razon) encabezado.reason(caso.razon);
    if (caso.campos) {
      encabezado.set(http::field::content_type, "application/json");
      encabezado.set("Pragma", "dssession=1234.5678,dssessionexpires=1200000");
      // Two inserts under one name keep both fields, the second with an empty value, so the
      // hand-written text must repeat the name in the same order and keep the empty value.
      encabezado.insert("X-Repetido", "uno");
      encabezado.insert("X-Repetido", "");
    }
    // These calls come after the fields because they adjust the Connection and Transfer-Encoding
    // fields, which the hand-written header must then show exactly as Beast does for each version.
    encabezado.keep_alive(caso.mantener);
    encabezado.chunked(caso.trozos);
    // The case name is streamed only on failure, to tell which row differs.
    EXPECT_EQ(TextoEncabezado(encabezado), SegunBeast(encabezado)) << caso.nombre;
  }
}

}  // namespace
}  // namespace quorvex
