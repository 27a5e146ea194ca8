#include "hosting/http/FlujoTls.h"

#include <openssl/err.h>
#include <sys/socket.h>

#include <algorithm>
#include <boost/asio/error.hpp>
#include <boost/asio/ssl/error.hpp>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quorvex {

namespace net = boost::asio;

namespace {

// OpenSSL reads a call's outcome from the thread's error queue, which must be
// empty before the call; every failure below empties it, so that it mostly is.
void VaciaErrores() {
  if (ERR_peek_error() != 0) ERR_clear_error();
}

}  // namespace

// One method for all connections.
BIO_METHOD* FlujoTls::MetodoBio() {
  static BIO_METHOD* const metodo = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "quorvex");
    if (m == nullptr || BIO_meth_set_read(m, &FlujoTls::LeeBio) != 1 ||
        BIO_meth_set_write(m, &FlujoTls::EscribeBio) != 1 || BIO_meth_set_ctrl(m, &FlujoTls::ControlBio) != 1 ||
        BIO_meth_set_create(m, [](BIO* bio) {
          BIO_set_init(bio, 1);
          return 1;
        }) != 1)
      throw std::runtime_error("OpenSSL no pudo crear el método de entrada y salida TLS");
    return m;
  }();
  return metodo;
}

FlujoTls::FlujoTls(SocketConexion socket, net::ssl::context& contexto) : socket_(std::move(socket)) {
  BIO* bio = BIO_new(MetodoBio());
  ssl_ = SSL_new(contexto.native_handle());
  if (bio == nullptr || ssl_ == nullptr) {
    BIO_free(bio);
    SSL_free(ssl_);
    throw std::runtime_error("OpenSSL no pudo crear el estado de la conexión TLS");
  }
  BIO_set_data(bio, this);
  SSL_set_bio(ssl_, bio, bio);  // one reference for both ends
  boost::system::error_code ignorado;
  socket_.non_blocking(true, ignorado);
  // The buffer of a write cut short is offered again as it is, wherever it is.
  SSL_set_mode(ssl_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  // OpenSSL takes all that was received at once instead of a record's header
  // and then its body.
  SSL_set_read_ahead(ssl_, 1);
  SSL_set_accept_state(ssl_);
}

FlujoTls::~FlujoTls() { SSL_free(ssl_); }

FlujoTls::Paso FlujoTls::Saluda(boost::beast::error_code& error) {
  VaciaErrores();
  const int r = SSL_do_handshake(ssl_);
  return r == 1 ? Paso::Hecho : Falla(r, error);
}

FlujoTls::Paso FlujoTls::Lee(net::mutable_buffer destino, std::size_t& bytes, boost::beast::error_code& error) {
  if (destino.size() == 0) return Paso::Hecho;
  VaciaErrores();
  const int r = SSL_read_ex(ssl_, destino.data(), destino.size(), &bytes);
  return r == 1 ? Paso::Hecho : Falla(r, error);
}

FlujoTls::Paso FlujoTls::Escribe(net::const_buffer origen, std::size_t& bytes, boost::beast::error_code& error) {
  if (origen.size() == 0) return Paso::Hecho;
  VaciaErrores();
  const int r = SSL_write_ex(ssl_, origen.data(), origen.size(), &bytes);
  return r == 1 ? Paso::Hecho : Falla(r, error);
}

std::size_t FlujoTls::EscribeAhora(net::const_buffer origen, boost::beast::error_code& error) {
  if (!socket_.is_open()) {
    error = net::error::bad_descriptor;
    return 0;
  }
  std::size_t bytes = 0;
  // Waiting is left to an operation, which tries the same bytes again.
  if (Escribe(origen, bytes, error) != Paso::Hecho) return 0;
  return error ? 0 : bytes;
}

FlujoTls::Paso FlujoTls::Despide(boost::beast::error_code& error) {
  VaciaErrores();
  int r = SSL_shutdown(ssl_);
  // 0: ours went out; called again, it reads the peer's.
  if (r == 0) r = SSL_shutdown(ssl_);
  return r == 1 ? Paso::Hecho : Falla(r, error);
}

FlujoTls::Paso FlujoTls::Falla(int r, boost::beast::error_code& error) {
  const int codigo = SSL_get_error(ssl_, r);
  const int sistema = errno;
  switch (codigo) {
    case SSL_ERROR_WANT_READ:
      return Paso::Recibe;
    case SSL_ERROR_WANT_WRITE:
      return Paso::EsperaEscritura;
    case SSL_ERROR_ZERO_RETURN:
      error = net::error::eof;
      break;
    case SSL_ERROR_SYSCALL:
      error = sistema != 0 ? boost::beast::error_code(sistema, boost::system::system_category())
                           : boost::beast::error_code(net::ssl::error::stream_truncated);
      break;
    default: {
      const unsigned long motivo = ERR_peek_error();
      if (ERR_GET_REASON(motivo) == SSL_R_UNEXPECTED_EOF_WHILE_READING)
        error = net::ssl::error::stream_truncated;
      else if (motivo != 0)
        error = boost::beast::error_code(static_cast<int>(motivo), net::error::get_ssl_category());
      else  // a failure without a reason must still end as one
        error = net::error::connection_aborted;
      break;
    }
  }
  ERR_clear_error();
  return Paso::Hecho;
}

net::mutable_buffer FlujoTls::Libre() {
  if (desde_ == hasta_) {
    desde_ = hasta_ = 0;
  } else if (desde_ > 0) {
    std::memmove(entrada_.data(), entrada_.data() + desde_, hasta_ - desde_);
    hasta_ -= desde_;
    desde_ = 0;
  }
  return net::buffer(entrada_.data() + hasta_, entrada_.size() - hasta_);
}

int FlujoTls::LeeBio(BIO* bio, char* destino, int largo) {
  auto* flujo = static_cast<FlujoTls*>(BIO_get_data(bio));
  BIO_clear_retry_flags(bio);
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(largo, 0)), flujo->hasta_ - flujo->desde_);
  if (n == 0) {
    BIO_set_retry_read(bio);
    return -1;
  }
  std::memcpy(destino, flujo->entrada_.data() + flujo->desde_, n);
  flujo->desde_ += n;
  return static_cast<int>(n);
}

// MSG_NOSIGNAL: a write to a socket the peer reset fails with EPIPE instead
// of raising SIGPIPE, which would end the process. (OpenSSL's own socket BIO
// calls write(2).)
int FlujoTls::EscribeBio(BIO* bio, const char* datos, int largo) {
  auto* flujo = static_cast<FlujoTls*>(BIO_get_data(bio));
  BIO_clear_retry_flags(bio);
  const ssize_t n =
      ::send(flujo->socket_.native_handle(), datos, static_cast<std::size_t>(std::max(largo, 0)), MSG_NOSIGNAL);
  if (n >= 0) return static_cast<int>(n);
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) BIO_set_retry_write(bio);
  return -1;
}

long FlujoTls::ControlBio(BIO* bio, int orden, long, void*) {
  const auto* flujo = static_cast<const FlujoTls*>(BIO_get_data(bio));
  switch (orden) {
    case BIO_CTRL_PENDING:
      return static_cast<long>(flujo->hasta_ - flujo->desde_);
    case BIO_CTRL_FLUSH:
      return 1;
    default:
      return 0;
  }
}

}  // namespace quorvex
