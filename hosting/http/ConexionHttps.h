#pragma once
// One accepted TLS connection: handshake, then request/answer cycles while the
// caller keeps it alive. Reading and writing run on the connection's strand.
// An answer that reads no database is made there; a method call goes through
// the database lane, which runs it there too or on a worker, at once when its
// limits allow, else in its client address's turn.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "hosting/http/Admision.h"
#include "hosting/http/ColaLlamadas.h"
#include "hosting/http/FlujoTls.h"
#include "hosting/http/LecturaPeticion.h"
#include "hosting/http/Plazos.h"
#include "hosting/rest/Respuesta.h"
#include "hosting/rest/Rest.h"

namespace quorvex {

// A response header's text, byte for byte as Beast's serializer writes it:
// the status line (the reason set, else the status's usual one), each field
// in order, an empty line. Beast's serializer, walked piece by piece into a
// string, took 7.7 % of a GetAlmacenes's instructions (callgrind).
std::string TextoEncabezado(const boost::beast::http::response_header<>& encabezado);

// What every connection of a running server shares; outlives the connections.
struct EntornoConexiones {
  ColaLlamadas* baseDatos;
  const TransporteRest* rest;
  unsigned short puerto;
  std::size_t limiteEncabezado;
  std::size_t limiteCuerpo;
  std::chrono::seconds esperaPeticion;
  Plazos* plazos;
};

class ConexionHttps : public std::enable_shared_from_this<ConexionHttps>, private Plazos::Vigilado {
 public:
  // ficha: the connection's place among the admitted ones, given back when it ends.
  ConexionHttps(SocketConexion socket, boost::asio::ssl::context& tls, const EntornoConexiones& entorno,
                std::unique_ptr<Admision::Ficha> ficha);
  void Inicia();

 private:
  void Lee();
  void AlLeer(boost::beast::error_code error);
  // Makes the answer (see above) and writes it on the strand.
  void Despacha();
  // Makes the answer on the calling thread, then Contesta.
  void ContestaAqui();
  void Contesta(Respuesta respuesta);
  void RespondeError(boost::beast::http::status estado, const std::string& mensaje);
  void Escribe(Respuesta respuesta, bool cerrar);
  void EscribePieza();
  // Writes salida_, the answer's last buffer, then AlEscribir. Most answers
  // go whole at once: written on this thread, the next request is read from
  // here, without a completion through the executor that woke another
  // thread for every call (7.6 futex calls a write call before, 2.9 after).
  void EscribeUltimo();
  void AlEscribir(boost::beast::error_code error);
  void Cierra();
  // The phase's time limit has run out: the connection is dropped.
  void AlVencer() override;
  void Corta();

  FlujoTls flujo_;
  const EntornoConexiones& entorno_;
  std::unique_ptr<Admision::Ficha> ficha_;
  std::string remota_;
  boost::beast::flat_buffer buffer_;  // BufferPeticion
  std::optional<ParserPeticion> parser_;
  boost::beast::http::request<boost::beast::http::string_body> peticion_;
  // The answer being written; a streamed one goes as its header's text, sent
  // with the first piece, then the pieces, each in one buffer with its
  // chunk's framing.
  Respuesta respuesta_;
  std::string salida_;
  bool enTrozos_ = false;
  bool mantener_ = false;
};

}  // namespace quorvex
