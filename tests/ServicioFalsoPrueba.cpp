#include "tests/ServicioFalsoPrueba.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <mutex>
#include <thread>

namespace quorvex::pruebas {

struct ServicioFalso::Estado {
  Estado(const std::filesystem::path& certificados, RespuestaFalsa r)
      : tls(!certificados.empty()), respuesta(std::move(r)) {
    if (tls) {
      contexto.use_certificate_chain_file((certificados / kArchivoCertificado).string());
      contexto.use_private_key_file((certificados / kArchivoLlavePrivada).string(), boost::asio::ssl::context::pem);
    }
    aceptor.open(boost::asio::ip::tcp::v4());
    // Port 0 lets the system pick a free port; Direccion reads it back from local_endpoint.
    aceptor.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
    aceptor.listen();
    // Started only after listen(), so a client that connects right after construction is queued
    // rather than refused.
    hilo = std::thread([this] { Atiende(); });
  }
  ~Estado() {
    {
      // parar is set before the wake-up connection, so Atiende, returning from accept, sees it and
      // returns instead of serving that connection.
      std::lock_guard lock(mutex);
      parar = true;
    }
    boost::system::error_code ignorado;
    boost::asio::ip::tcp::socket despertador(io);
    despertador.connect(aceptor.local_endpoint(), ignorado);  // wakes the blocking accept
    hilo.join();
  }

  void Atiende() {
    for (;;) {
      boost::asio::ip::tcp::socket socket(io);
      boost::system::error_code error;
      aceptor.accept(socket, error);
      {
        std::lock_guard lock(mutex);
        // Checked after accept rather than before, because the destructor's wake-up connection is
        // what ends the wait.
        if (parar) return;
      }
      // A failed accept is skipped, and the loop waits for the next connection.
      if (error) continue;
      try {
        if (tls) {
          auto flujo =
              std::make_shared<boost::asio::ssl::stream<boost::asio::ip::tcp::socket>>(std::move(socket), contexto);
          flujo->handshake(boost::asio::ssl::stream_base::server);
          Conversa(flujo);
        } else {
          Conversa(std::make_shared<boost::asio::ip::tcp::socket>(std::move(socket)));
        }
      } catch (const std::exception&) {
        // A refused handshake or a client that went away: next connection.
      }
    }
  }

  template <typename Flujo>
  void Conversa(const std::shared_ptr<Flujo>& flujo) {
    namespace http = boost::beast::http;
    boost::beast::flat_buffer buffer;
    http::request<http::string_body> peticion;
    // Only one request is read per connection; the answer carries Connection: close.
    http::read(*flujo, buffer, peticion);
    RespuestaFalsa contestar;
    {
      std::lock_guard lock(mutex);
      recibidas.push_back({std::string(peticion.method_string()), std::string(peticion.target()),
                           std::string(peticion["SOAPAction"]), std::string(peticion[http::field::content_type]),
                           peticion.body()});
      // Copied under the lock, so a FijaRespuesta call while the answer is being written cannot
      // change it halfway.
      contestar = respuesta;
      if (!contestar.contesta) {
        // The stored shared_ptr keeps the stream open with no answer. Suelta, or the destruction
        // of Estado, clears the vector, and that closes these sockets.
        retenidas.push_back(flujo);
        return;
      }
    }
    // In Beast's version encoding, 11 means HTTP/1.1.
    http::response<http::string_body> contestacion(static_cast<http::status>(contestar.estado), 11);
    contestacion.set(http::field::content_type, "text/xml; charset=utf-8");
    contestacion.set(http::field::connection, "close");
    // A GET gets cuerpoGet only when that is non-empty; every other request gets cuerpo.
    const bool descripcion = peticion.method() == http::verb::get && !contestar.cuerpoGet.empty();
    contestacion.body() = descripcion ? contestar.cuerpoGet : contestar.cuerpo;
    contestacion.prepare_payload();
    http::write(*flujo, contestacion);
  }

  boost::asio::io_context io;
  boost::asio::ssl::context contexto{boost::asio::ssl::context::tls_server};
  boost::asio::ip::tcp::acceptor aceptor{io};
  const bool tls;
  mutable std::mutex mutex;
  RespuestaFalsa respuesta;
  std::vector<PeticionRecibida> recibidas;
  std::vector<std::shared_ptr<void>> retenidas;
  bool parar = false;
  std::thread hilo;  // last: starts once everything it uses exists
};

ServicioFalso::ServicioFalso(const std::filesystem::path& certificados, RespuestaFalsa respuesta)
    : estado_(std::make_unique<Estado>(certificados, std::move(respuesta))) {}
ServicioFalso::~ServicioFalso() = default;

std::string ServicioFalso::Direccion(const std::string& ruta) const {
  return std::string(estado_->tls ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(estado_->aceptor.local_endpoint().port()) + ruta;
}

std::vector<PeticionRecibida> ServicioFalso::Recibidas() const {
  std::lock_guard lock(estado_->mutex);
  return estado_->recibidas;
}

bool ServicioFalso::Espera(std::size_t n) const {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Takes a fresh copy every 10 ms, for up to 20 s; returns false on timeout.
  while (Recibidas().size() < n) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void ServicioFalso::FijaRespuesta(RespuestaFalsa respuesta) {
  std::lock_guard lock(estado_->mutex);
  estado_->respuesta = std::move(respuesta);
}

void ServicioFalso::Suelta() {
  std::lock_guard lock(estado_->mutex);
  // Besides closing the held connections, later requests are answered too.
  estado_->respuesta.contesta = true;
  estado_->retenidas.clear();
}

}  // namespace quorvex::pruebas
