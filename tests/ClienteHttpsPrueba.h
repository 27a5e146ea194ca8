#pragma once
// A small HTTPS client for the server tests: one connection per object,
// synchronous calls (each runs the shared I/O context until it is done or
// times out), and the TLS version chosen by the test.
//
// Only the message types are declared here; the TLS stream and Beast's
// asynchronous operations are compiled once, in ClienteHttpsPrueba.cpp, rather
// than in every test file that talks to a server (about 20 s of compiling each).
#include <openssl/ssl.h>

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/verb.hpp>
#include <memory>
#include <string>

namespace quorvex::pruebas {

// The I/O context and TLS settings that clients share. Exactly one TLS
// version is offered; the server's certificate is not checked. Not
// thread-safe: one thread uses a context and its clients at a time.
class ContextoCliente {
 public:
  explicit ContextoCliente(int versionTls = TLS1_2_VERSION);
  ~ContextoCliente();
  ContextoCliente(const ContextoCliente&) = delete;
  ContextoCliente& operator=(const ContextoCliente&) = delete;

  // The TLS settings, for a test that narrows what the client offers.
  SSL_CTX* Tls();

 private:
  friend class ClienteHttps;
  struct Estado;
  std::unique_ptr<Estado> estado_;
};

using PeticionHttp = boost::beast::http::request<boost::beast::http::string_body>;
using RespuestaHttp = boost::beast::http::response<boost::beast::http::string_body>;

// Every call throws boost::system::system_error when the connection fails or a
// step takes more than 60 s.
class ClienteHttps {
 public:
  // Connects to 127.0.0.1 and shakes hands.
  ClienteHttps(ContextoCliente& contexto, unsigned short puerto);
  ~ClienteHttps();
  ClienteHttps(const ClienteHttps&) = delete;
  ClienteHttps& operator=(const ClienteHttps&) = delete;

  void Envia(PeticionHttp peticion);
  // Bytes as they are, for requests no well-behaved client would write.
  void EnviaCrudo(const std::string& texto);
  // cabeza: the answer to a HEAD request, which has no body whatever its headers say.
  RespuestaHttp Recibe(bool cabeza = false);

  RespuestaHttp Pide(boost::beast::http::verb verbo, const std::string& objetivo, const std::string& cuerpo = {},
                     const std::string& pragma = {}, unsigned version = 11);
  RespuestaHttp Get(const std::string& objetivo, const std::string& pragma = {}) {
    return Pide(boost::beast::http::verb::get, objetivo, {}, pragma);
  }

 private:
  struct Conexion;
  std::unique_ptr<Conexion> conexion_;
};

}  // namespace quorvex::pruebas
