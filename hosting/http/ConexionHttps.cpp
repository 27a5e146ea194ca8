#include "hosting/http/ConexionHttps.h"

#include <boost/asio/dispatch.hpp>
#include <charconv>
#include <chrono>
#include <iterator>

#include "core/Bitacora.h"
#include "hosting/rest/Json.h"
#include "hosting/web/WebModule.h"

namespace quorvex {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {

// An answer's write continues the handling of its request: so marked, a
// write that completes at once has its handler run by this thread after the
// current one, instead of waking another I/O thread to run it. Over one
// connection, DameToken went from 10.2 futex calls a request to 6.5 and ran
// 1.36 times as fast; at 1,000 connections GetAlmacenes ran 1.19 times as
// fast (perf stat; bench/compara.sh).
template <typename Manejador>
struct Continuacion {
  Manejador manejador;
  void operator()(beast::error_code error, std::size_t enviados) { manejador(error, enviados); }
  friend bool asio_handler_is_continuation(Continuacion*) { return true; }
};
template <typename Manejador>
Continuacion(Manejador) -> Continuacion<Manejador>;

constexpr auto kEsperaSaludo = std::chrono::seconds(30);
constexpr auto kEsperaEscritura = std::chrono::seconds(120);
constexpr auto kEsperaCierre = std::chrono::seconds(5);

std::string_view Vista(beast::string_view v) { return {v.data(), v.size()}; }

std::string PragmaDe(const http::request<http::string_body>& peticion) {
  std::string pragma;
  for (auto [it, fin] = peticion.equal_range(http::field::pragma); it != fin; ++it) {
    if (!pragma.empty()) pragma += ',';
    pragma.append(Vista(it->value()));
  }
  return pragma;
}

// Paths under "/datasnap" go to the REST transport, every other to the web module.
Respuesta Responde(const http::request<http::string_body>& peticion, const std::string& remota,
                   const EntornoConexiones& entorno) {
  const LlamadorEnCurso llamador(remota);
  try {
    const std::string_view objetivo = Vista(peticion.target());
    if (objetivo.starts_with("/datasnap")) {
      const std::string pragma = PragmaDe(peticion);
      return entorno.rest->Atiende({peticion.method(), objetivo, peticion.body(), pragma});
    }
    TWebModuleCorvane modulo;
    Respuesta respuesta;
    respuesta.http = modulo.Atiende({peticion, remota, entorno.puerto});
    return respuesta;
  } catch (const std::exception& e) {
    return RespuestaJson(http::status::internal_server_error, ObjetoError(e.what()));
  } catch (...) {
    return RespuestaJson(http::status::internal_server_error, ObjetoError("Excepción desconocida"));
  }
}

// Only "chunked" is decoded; a body in any other coding cannot be read, nor
// told apart from the next request.
bool CodificacionAdmitida(const http::request<http::string_body>& peticion) {
  std::size_t codificaciones = 0;
  bool soloTrozos = true;
  for (auto [it, fin] = peticion.equal_range(http::field::transfer_encoding); it != fin; ++it)
    for (const auto& codificacion : http::token_list(it->value())) {
      ++codificaciones;
      soloTrozos = soloTrozos && beast::iequals(codificacion, "chunked");
    }
  return codificaciones == 0 || (codificaciones == 1 && soloTrozos);
}

std::string DireccionRemota(const SocketConexion& socket) {
  beast::error_code error;
  const auto extremo = socket.remote_endpoint(error);
  return error ? std::string() : extremo.address().to_string();
}

}  // namespace

std::string TextoEncabezado(const http::response_header<>& encabezado) {
  const unsigned version = encabezado.version();
  const unsigned codigo = encabezado.result_int();
  char linea[] = "HTTP/0.0 000 ";
  linea[5] = static_cast<char>('0' + version / 10 % 10);
  linea[7] = static_cast<char>('0' + version % 10);
  linea[9] = static_cast<char>('0' + codigo / 100 % 10);
  linea[10] = static_cast<char>('0' + codigo / 10 % 10);
  linea[11] = static_cast<char>('0' + codigo % 10);
  std::string texto;
  texto.reserve(256);
  texto.append(linea, sizeof linea - 1);
  texto += Vista(encabezado.reason());
  texto += "\r\n";
  for (const auto& campo : encabezado) {
    texto += Vista(campo.name_string());
    texto += ": ";
    texto += Vista(campo.value());
    texto += "\r\n";
  }
  texto += "\r\n";
  return texto;
}

ConexionHttps::ConexionHttps(SocketConexion socket, net::ssl::context& tls, const EntornoConexiones& entorno,
                             std::unique_ptr<Admision::Ficha> ficha)
    : Plazos::Vigilado(*entorno.plazos),
      flujo_(std::move(socket), tls),
      entorno_(entorno),
      ficha_(std::move(ficha)),
      buffer_(BufferPeticion(entorno.limiteEncabezado)) {
  remota_ = DireccionRemota(beast::get_lowest_layer(flujo_));
}

void ConexionHttps::Inicia() {
  // The acceptor's handler is not on this connection's strand.
  net::dispatch(flujo_.get_executor(), [self = shared_from_this()] {
    self->Arma(kEsperaSaludo);
    self->flujo_.async_handshake([self](beast::error_code error) {
      if (!error) self->Lee();
    });
  });
}

void ConexionHttps::Lee() {
  parser_.emplace();
  LimitaParser(*parser_, entorno_.limiteEncabezado, entorno_.limiteCuerpo);
  Arma(entorno_.esperaPeticion);
  http::async_read(flujo_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code error, std::size_t) { self->AlLeer(error); });
}

void ConexionHttps::AlLeer(beast::error_code error) {
  if (error == http::error::header_limit)
    return RespondeError(http::status::request_header_fields_too_large,
                         "El encabezado de la petición (ruta incluida) excede el límite de " +
                             std::to_string(entorno_.limiteEncabezado) + " bytes");
  if (error == http::error::body_limit)
    return RespondeError(http::status::payload_too_large, "El cuerpo de la petición excede el límite de " +
                                                              std::to_string(entorno_.limiteCuerpo) + " bytes");
  // The trailer of a chunked body beyond the read buffer (BufferPeticion).
  if (error == http::error::buffer_overflow)
    return RespondeError(http::status::request_header_fields_too_large,
                         "Los campos finales de la petición exceden el límite de " +
                             std::to_string(entorno_.limiteEncabezado) + " bytes");
  if (error == http::error::end_of_stream) return Cierra();
  if (error && error.category() == http::make_error_code(http::error::bad_target).category())
    return RespondeError(http::status::bad_request, "Petición HTTP no válida: " + error.message());
  if (error) return;  // timeout, reset or TLS failure: the connection is dropped

  peticion_ = parser_->release();
  if (!CodificacionAdmitida(peticion_))
    return RespondeError(
        http::status::not_implemented,
        "Codificación de transferencia no admitida: " + std::string(Vista(peticion_[http::field::transfer_encoding])));
  Desarma();
  Despacha();
}

void ConexionHttps::Despacha() {
  const std::string_view objetivo = Vista(peticion_.target());
  if (!objetivo.starts_with("/datasnap")) return ContestaAqui();
  if (TransporteRest::SinBaseDeDatos(objetivo)) {
    // A session in another call would hold this thread: the call then waits
    // its turn with the database work.
    const std::string pragma = PragmaDe(peticion_);
    std::optional<Respuesta> respuesta =
        entorno_.rest->AtiendeSinEsperar({peticion_.method(), objetivo, peticion_.body(), pragma});
    if (respuesta) return Contesta(std::move(*respuesta));
  }
  entorno_.baseDatos->Ejecuta(remota_, [self = shared_from_this()] { self->ContestaAqui(); });
}

void ConexionHttps::ContestaAqui() { Contesta(Responde(peticion_, remota_, entorno_)); }

void ConexionHttps::Contesta(Respuesta respuesta) {
  // At once when the call ran on this connection's strand; posted from a
  // call that waited its turn.
  net::dispatch(flujo_.get_executor(), [self = shared_from_this(), respuesta = std::move(respuesta)]() mutable {
    self->Escribe(std::move(respuesta), false);
  });
}

void ConexionHttps::RespondeError(http::status estado, const std::string& mensaje) {
  peticion_ = {};
  Escribe(RespuestaJson(estado, ObjetoError(mensaje)), true);
}

void ConexionHttps::Escribe(Respuesta respuesta, bool cerrar) {
  respuesta_ = std::move(respuesta);
  auto& mensaje = respuesta_.http;
  const bool enTrozos = respuesta_.flujo && peticion_.version() >= 11;
  // Without chunked encoding (HTTP/1.0) a streamed body ends when the connection does.
  mantener_ = !cerrar && peticion_.keep_alive() && (!respuesta_.flujo || enTrozos);
  mensaje.version(peticion_.version());
  mensaje.keep_alive(mantener_);
  const bool soloEncabezado = peticion_.method() == http::verb::head;
  Arma(kEsperaEscritura);

  if (!respuesta_.flujo) {
    if (!soloEncabezado) {
      mensaje.prepare_payload();
    } else if (!mensaje.has_content_length()) {
      // HEAD: the size of what GET would send, without the body.
      mensaje.content_length(mensaje.body().size());
      mensaje.body().clear();
    }
  } else {
    mensaje.chunked(enTrozos);
  }
  // The answer goes out as one buffer: through Beast's serializer and its
  // buffer views a DameToken took 27 % more instructions (callgrind).
  salida_ = TextoEncabezado(mensaje);
  if (respuesta_.flujo && !soloEncabezado) {
    enTrozos_ = enTrozos;
    return EscribePieza();
  }
  salida_ += mensaje.body();
  EscribeUltimo();
}

void ConexionHttps::EscribePieza() {
  std::string_view pieza;
  try {
    pieza = respuesta_.flujo->Siguiente();
  } catch (const std::exception&) {
    return;  // the status is settled already: only dropping the connection is left
  }
  const bool ultima = pieza.empty() || respuesta_.flujo->Terminada();
  // The header (until it is sent), the chunk's framing, the piece and the
  // last chunk go in one buffer: a small answer is one TLS record and one
  // send. Handed as a sequence of buffers, Beast's TLS stream copied them
  // into one itself, through views that cost 3.4 % of a GetAlmacenes's
  // instructions (callgrind).
  if (enTrozos_ && !pieza.empty()) {
    char cifras[2 * sizeof(std::size_t)];
    salida_.append(cifras, std::to_chars(cifras, std::end(cifras), pieza.size(), 16).ptr);
    salida_ += "\r\n";
    salida_ += pieza;
    salida_ += "\r\n";
  } else {
    salida_ += pieza;
  }
  if (enTrozos_ && ultima) salida_ += "0\r\n\r\n";
  if (ultima) return EscribeUltimo();
  net::async_write(flujo_, net::buffer(salida_),
                   Continuacion{[self = shared_from_this()](beast::error_code error, std::size_t) {
                     self->salida_.clear();
                     if (error) return self->AlEscribir(error);
                     self->EscribePieza();
                   }});
}

void ConexionHttps::EscribeUltimo() {
  beast::error_code fallo;
  const std::size_t escritos = flujo_.EscribeAhora(net::buffer(salida_), fallo);
  if (fallo || escritos == salida_.size()) return AlEscribir(fallo);
  net::async_write(
      flujo_, net::buffer(salida_) + escritos,
      Continuacion{[self = shared_from_this()](beast::error_code error, std::size_t) { self->AlEscribir(error); }});
}

void ConexionHttps::AlEscribir(beast::error_code error) {
  peticion_ = {};  // an idle connection keeps no body
  respuesta_ = {};
  salida_ = {};  // an idle connection keeps no buffer
  if (error) return;
  if (mantener_) return Lee();
  Cierra();
}

void ConexionHttps::Cierra() {
  Arma(kEsperaCierre);
  flujo_.async_shutdown([self = shared_from_this()](beast::error_code) {
    beast::error_code ignorado;
    beast::get_lowest_layer(self->flujo_).shutdown(net::ip::tcp::socket::shutdown_both, ignorado);
  });
}

void ConexionHttps::AlVencer() {
  // Ending already when no one holds it any more. The reference goes with the
  // handler: dropped here, it could be the last one, and the connection would
  // end under the Plazos' lock that its end takes.
  if (auto self = weak_from_this().lock())
    net::post(flujo_.get_executor(), [self = std::move(self)] { self->Corta(); });
}

// On the strand, the phase may have ended meanwhile: only a limit still run
// out counts. Closing the socket ends the pending operation with an error,
// and the connection with it.
void ConexionHttps::Corta() {
  if (!Vencido()) return;
  Desarma();
  beast::error_code ignorado;
  beast::get_lowest_layer(flujo_).close(ignorado);
}

}  // namespace quorvex
