#pragma once
// A server-side TLS stream with one buffer of its own: Asio receives into it,
// OpenSSL decrypts from it through a small BIO of ours, and sends its records
// through the same BIO straight to the socket. Asio's own TLS stream passed
// every byte through a pair of memory BIOs and kept four 17 KB buffers per
// connection: this one takes 13 % fewer instructions per DameToken (34,900 to
// 30,400) and 10 % fewer per GetAlmacenes (46,200 to 41,300; callgrind over
// the server), and holds 10 kB per idle connection instead of 70 kB (1,000 of
// them: 30 MB resident instead of 90).
//
// An AsyncReadStream and AsyncWriteStream for Beast and Asio's composed
// operations. Its operations run on the socket's strand one at a time, as a
// connection reads a request, writes its answer and reads the next: a write
// may need to receive too (OpenSSL's handshake messages), and two receives
// into the one buffer must never overlap. Each completes through the
// executor, never inside the call that started it. Once the socket is closed no operation reaches
// OpenSSL again: the descriptor's number may be another connection's by then.
// Not thread-safe beyond that; the stream must outlive its operations.
#include <openssl/ssl.h>

#include <array>
#include <boost/asio/compose.hpp>
#include <boost/asio/defer.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/beast/core/error.hpp>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "hosting/http/RecepcionAgotada.h"
#include "hosting/http/SocketConexion.h"

namespace quorvex {

class FlujoTls {
 public:
  using executor_type = SocketConexion::executor_type;
  using next_layer_type = SocketConexion;

  // Takes the accepted socket; `contexto` (its settings: versions, suites,
  // certificate) outlives the stream. Throws std::runtime_error when OpenSSL
  // cannot make the connection's state.
  FlujoTls(SocketConexion socket, boost::asio::ssl::context& contexto);
  ~FlujoTls();
  FlujoTls(const FlujoTls&) = delete;
  FlujoTls& operator=(const FlujoTls&) = delete;

  executor_type get_executor() noexcept { return socket_.get_executor(); }
  SocketConexion& next_layer() noexcept { return socket_; }

  // The server's side of the handshake.
  template <typename Manejador>
  auto async_handshake(Manejador&& manejador) {
    return Opera<void(boost::beast::error_code)>(
        [this](boost::beast::error_code& error, std::size_t&) { return Saluda(error); },
        std::forward<Manejador>(manejador));
  }

  // Reads into the first non-empty buffer; 0 bytes for buffers that are all
  // empty. A close_notify from the peer ends the stream with
  // boost::asio::error::eof, and a connection cut without one with
  // boost::asio::ssl::error::stream_truncated.
  template <typename Buffers, typename Manejador>
  auto async_read_some(const Buffers& buffers, Manejador&& manejador) {
    const boost::asio::mutable_buffer destino = Primero<boost::asio::mutable_buffer>(buffers);
    return Opera<void(boost::beast::error_code, std::size_t)>(
        [this, destino](boost::beast::error_code& error, std::size_t& bytes) { return Lee(destino, bytes, error); },
        std::forward<Manejador>(manejador));
  }

  // Writes from the first non-empty buffer, part of it or all.
  template <typename Buffers, typename Manejador>
  auto async_write_some(const Buffers& buffers, Manejador&& manejador) {
    const boost::asio::const_buffer origen = Primero<boost::asio::const_buffer>(buffers);
    return Opera<void(boost::beast::error_code, std::size_t)>(
        [this, origen](boost::beast::error_code& error, std::size_t& bytes) { return Escribe(origen, bytes, error); },
        std::forward<Manejador>(manejador));
  }

  // Writes what the socket takes now, on the calling thread and without
  // waiting: the bytes written (0 when it would have to wait). Only between
  // operations. An answer that goes whole this way needs no completion
  // through the executor, whose re-post of the strand woke another thread
  // for every write call.
  std::size_t EscribeAhora(boost::asio::const_buffer origen, boost::beast::error_code& error);

  // Sends close_notify and waits for the peer's, as Asio's stream does: a
  // connection closed with the client's request still unread would reset
  // the answer away.
  template <typename Manejador>
  auto async_shutdown(Manejador&& manejador) {
    return Opera<void(boost::beast::error_code)>(
        [this](boost::beast::error_code& error, std::size_t&) { return Despide(error); },
        std::forward<Manejador>(manejador));
  }

 private:
  // Recibe: OpenSSL needs more of what the peer sent.
  enum class Paso { Hecho, Recibe, EsperaEscritura };

  // One attempt each; on Hecho, `error` and `bytes` say how it ended.
  Paso Saluda(boost::beast::error_code& error);
  Paso Lee(boost::asio::mutable_buffer destino, std::size_t& bytes, boost::beast::error_code& error);
  Paso Escribe(boost::asio::const_buffer origen, std::size_t& bytes, boost::beast::error_code& error);
  Paso Despide(boost::beast::error_code& error);
  // What OpenSSL's result r of a failed call means.
  Paso Falla(int r, boost::beast::error_code& error);

  template <typename Buffer, typename Buffers>
  static Buffer Primero(const Buffers& buffers) {
    for (auto i = boost::asio::buffer_sequence_begin(buffers); i != boost::asio::buffer_sequence_end(buffers); ++i)
      if (Buffer b(*i); b.size() > 0) return b;
    return Buffer{};
  }

  // Tries `intento` until it is done, waiting for the socket between tries.
  template <typename Intento, bool kConBytes>
  struct Operacion {
    FlujoTls& flujo;
    Intento intento;
    boost::beast::error_code error{};
    std::size_t bytes = 0;
    bool hecho = false;     // done on the first try: handed over through the executor
    bool esperado = false;  // has waited for the socket: completing now is not inside the start

    // Started, and after a wait for the socket to take more.
    template <typename Self>
    void operator()(Self& self, boost::beast::error_code espera = {}) {
      if (hecho) return Termina(self, error);
      if (espera) return Termina(self, espera);  // the wait was cut: closed or cancelled
      Intenta(self);
    }

    // After a receive into the stream's buffer.
    template <typename Self>
    void operator()(Self& self, boost::beast::error_code recibido, std::size_t llegados) {
      // The peer's end without close_notify: a close_notify would have been read.
      if (recibido == boost::asio::error::eof) return Termina(self, boost::asio::ssl::error::stream_truncated);
      if (recibido) return Termina(self, recibido);
      flujo.hasta_ += llegados;
      Intenta(self);
    }

    template <typename Self>
    void Intenta(Self& self) {
      if (!flujo.socket_.is_open()) return Termina(self, boost::asio::error::bad_descriptor);
      switch (intento(error, bytes)) {
        case Paso::Recibe:
          esperado = true;
          return flujo.socket_.async_read_some(BufferRecepcion(flujo.Libre()), std::move(self));
        case Paso::EsperaEscritura:
          esperado = true;
          return flujo.socket_.async_wait(SocketConexion::wait_write, std::move(self));
        case Paso::Hecho:
          break;
      }
      if (esperado) return Termina(self, error);
      // Deferred: the thread goes on with it after the current handler
      // instead of waking another (posted, a DameToken made 0.4 more futex
      // calls, counted with perf stat).
      hecho = true;
      boost::asio::defer(std::move(self));
    }

    template <typename Self>
    void Termina(Self& self, boost::beast::error_code resultado) {
      if constexpr (kConBytes)
        self.complete(resultado, bytes);
      else
        self.complete(resultado);
    }
  };

  template <typename Firma, typename Intento, typename Manejador>
  auto Opera(Intento intento, Manejador&& manejador) {
    constexpr bool kConBytes = std::is_same_v<Firma, void(boost::beast::error_code, std::size_t)>;
    return boost::asio::async_compose<Manejador, Firma>(Operacion<Intento, kConBytes>{*this, std::move(intento)},
                                                        manejador, socket_);
  }

  // The room left in entrada_ for a receive; what OpenSSL took is dropped first.
  boost::asio::mutable_buffer Libre();
  // OpenSSL's two ends: reading hands out what was received and not yet
  // taken, writing sends to the socket.
  static BIO_METHOD* MetodoBio();
  static int LeeBio(BIO* bio, char* destino, int largo);
  static int EscribeBio(BIO* bio, const char* datos, int largo);
  static long ControlBio(BIO* bio, int orden, long numero, void* puntero);

  SocketConexion socket_;
  SSL* ssl_ = nullptr;
  // A request fits, and a whole record: one receive each.
  std::array<char, 17 * 1024> entrada_;
  std::size_t desde_ = 0;  // entrada_[desde_, hasta_) is received and not yet taken
  std::size_t hasta_ = 0;
};

}  // namespace quorvex
