/*
 * ContextoCliente owns one io_context and one TLS context, and every ClienteHttps made from it
 * opens a TLS stream over TCP on that shared io_context. Each step starts a single asynchronous
 * operation through Conexion::Corre, which then runs the io_context until that operation ends, so
 * every call is synchronous for the caller. The constructor connects and then shakes hands; Pide
 * builds a request, sends it with Envia and reads the answer with Recibe. The read buffer stays
 * with the connection, so bytes read past one response are kept for the next.
 */
#include "tests/ClienteHttpsPrueba.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>

namespace quorvex::pruebas {

namespace http = boost::beast::http;

struct ContextoCliente::Estado {
  boost::asio::io_context io;
  boost::asio::ssl::context tls{boost::asio::ssl::context::tls_client};
};

ContextoCliente::ContextoCliente(int versionTls) : estado_(std::make_unique<Estado>()) {
  SSL_CTX* ctx = Tls();
  // Old versions must really be offered, to see the server refuse them.
  SSL_CTX_set_security_level(ctx, 0);
  // Security level 0 and the "ALL" cipher list let the handshake propose protocols and ciphers
  // that OpenSSL's defaults would drop.
  SSL_CTX_set_cipher_list(ctx, "ALL:@SECLEVEL=0");
  // Equal minimum and maximum leave exactly the chosen version on offer.
  SSL_CTX_set_min_proto_version(ctx, versionTls);
  SSL_CTX_set_max_proto_version(ctx, versionTls);
  estado_->tls.set_verify_mode(boost::asio::ssl::verify_none);
}
ContextoCliente::~ContextoCliente() = default;

SSL_CTX* ContextoCliente::Tls() { return estado_->tls.native_handle(); }

struct ClienteHttps::Conexion {
  // io is only a reference to the context's io_context, so the ContextoCliente must outlive every
  // client made from it.
  explicit Conexion(ContextoCliente::Estado& contexto) : io(contexto.io), flujo(contexto.io, contexto.tls) {}

  template <typename Inicia>
  void Corre(Inicia inicia) {
    // would_block stays only if run returns without the handler having been called, and that case
    // also throws.
    boost::beast::error_code error = boost::asio::error::would_block;
    // The 60 s deadline on the TCP layer makes a stalled operation end with a timeout error
    // instead of hanging.
    boost::beast::get_lowest_layer(flujo).expires_after(std::chrono::seconds(60));
    inicia([&error](boost::beast::error_code e, auto&&...) { error = e; });
    // An io_context whose run has returned must be restarted before it runs again, which every
    // call after the first needs.
    io.restart();
    io.run();
    if (error) throw boost::beast::system_error(error);
  }

  boost::asio::io_context& io;
  boost::beast::ssl_stream<boost::beast::tcp_stream> flujo;
  boost::beast::flat_buffer buffer;
};

ClienteHttps::ClienteHttps(ContextoCliente& contexto, unsigned short puerto)
    : conexion_(std::make_unique<Conexion>(*contexto.estado_)) {
  const boost::asio::ip::tcp::endpoint servidor(boost::asio::ip::make_address("127.0.0.1"), puerto);
  auto& flujo = conexion_->flujo;
  conexion_->Corre([&](auto listo) { boost::beast::get_lowest_layer(flujo).async_connect(servidor, listo); });
  // The handshake needs the connected socket, so the two steps run in this order.
  conexion_->Corre([&](auto listo) { flujo.async_handshake(boost::asio::ssl::stream_base::client, listo); });
}
ClienteHttps::~ClienteHttps() = default;

void ClienteHttps::Envia(PeticionHttp peticion) {
  peticion.set(http::field::host, "127.0.0.1");
  // Sets Content-Length from the body before writing.
  peticion.prepare_payload();
  conexion_->Corre([&](auto listo) { http::async_write(conexion_->flujo, peticion, listo); });
}

void ClienteHttps::EnviaCrudo(const std::string& texto) {
  // The text is written unchanged, with no Host or length added; it only has to stay alive for the
  // call, because Corre returns once the write is done.
  conexion_->Corre([&](auto listo) { boost::asio::async_write(conexion_->flujo, boost::asio::buffer(texto), listo); });
}

RespuestaHttp ClienteHttps::Recibe(bool cabeza) {
  http::response_parser<http::string_body> parser;
  // Raises the body limit to 1 << 30 bytes (1073741824) so that large answers can be read.
  parser.body_limit(1ull << 30);
  parser.skip(cabeza);
  conexion_->Corre([&](auto listo) { http::async_read(conexion_->flujo, conexion_->buffer, parser, listo); });
  return parser.release();
}

RespuestaHttp ClienteHttps::Pide(http::verb verbo, const std::string& objetivo, const std::string& cuerpo,
                                 const std::string& pragma, unsigned version) {
  // Beast writes the version as major * 10 + minor, so 11 is HTTP/1.1.
  PeticionHttp peticion(verbo, objetivo, version);
  if (!pragma.empty()) peticion.set(http::field::pragma, pragma);
  peticion.body() = cuerpo;
  Envia(std::move(peticion));
  return Recibe();
}

}  // namespace quorvex::pruebas
