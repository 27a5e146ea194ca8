#pragma once
// A stand-in for an outside service on 127.0.0.1: plain HTTP, or HTTPS with
// the certificate files of an installation directory. It records every
// request it reads and answers each with the same reply, or holds the
// connection open without answering until Suelta() or its destruction.
// Requests are served one at a time on its own thread.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hosting/http/Certificado.h"

namespace quorvex::pruebas {

struct PeticionRecibida {
  std::string metodo, objetivo, soapAction, tipo, cuerpo;
};

struct RespuestaFalsa {
  unsigned estado = 200;
  std::string cuerpo{};
  bool contesta = true;  // false: reads the request and never answers
  // When set, the body of the answer to a GET (a service description), cuerpo
  // being the answer to every other request.
  std::string cuerpoGet{};
};

class ServicioFalso {
 public:
  // certificados: a directory with kArchivoCertificado and kArchivoLlavePrivada
  // for HTTPS; empty for plain HTTP.
  ServicioFalso(const std::filesystem::path& certificados, RespuestaFalsa respuesta)
      : tls_(!certificados.empty()), respuesta_(std::move(respuesta)) {
    if (tls_) {
      contexto_.use_certificate_chain_file((certificados / kArchivoCertificado).string());
      contexto_.use_private_key_file((certificados / kArchivoLlavePrivada).string(), boost::asio::ssl::context::pem);
    }
    aceptor_.open(boost::asio::ip::tcp::v4());
    aceptor_.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
    aceptor_.listen();
    hilo_ = std::thread([this] { Atiende(); });
  }
  ~ServicioFalso() {
    {
      std::lock_guard lock(mutex_);
      parar_ = true;
    }
    boost::system::error_code ignorado;
    boost::asio::ip::tcp::socket despertador(io_);
    despertador.connect(aceptor_.local_endpoint(), ignorado);  // wakes the blocking accept
    hilo_.join();
  }
  ServicioFalso(const ServicioFalso&) = delete;
  ServicioFalso& operator=(const ServicioFalso&) = delete;

  std::string Direccion(const std::string& ruta) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(aceptor_.local_endpoint().port()) +
           ruta;
  }

  std::vector<PeticionRecibida> Recibidas() const {
    std::lock_guard lock(mutex_);
    return recibidas_;
  }
  // Waits, at most a generous while, until n requests have arrived.
  bool Espera(std::size_t n) const {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Recibidas().size() < n) {
      if (std::chrono::steady_clock::now() > limite) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // Answers every later request with respuesta.
  void FijaRespuesta(RespuestaFalsa respuesta) {
    std::lock_guard lock(mutex_);
    respuesta_ = std::move(respuesta);
  }
  // Closes the connections held without an answer and answers from now on.
  void Suelta() {
    std::lock_guard lock(mutex_);
    respuesta_.contesta = true;
    retenidas_.clear();
  }

 private:
  void Atiende() {
    for (;;) {
      boost::asio::ip::tcp::socket socket(io_);
      boost::system::error_code error;
      aceptor_.accept(socket, error);
      {
        std::lock_guard lock(mutex_);
        if (parar_) return;
      }
      if (error) continue;
      try {
        if (tls_) {
          auto flujo =
              std::make_shared<boost::asio::ssl::stream<boost::asio::ip::tcp::socket>>(std::move(socket), contexto_);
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
    http::read(*flujo, buffer, peticion);
    RespuestaFalsa respuesta;
    {
      std::lock_guard lock(mutex_);
      recibidas_.push_back({std::string(peticion.method_string()), std::string(peticion.target()),
                            std::string(peticion["SOAPAction"]), std::string(peticion[http::field::content_type]),
                            peticion.body()});
      respuesta = respuesta_;
      if (!respuesta.contesta) {
        retenidas_.push_back(flujo);
        return;
      }
    }
    http::response<http::string_body> contestacion(static_cast<http::status>(respuesta.estado), 11);
    contestacion.set(http::field::content_type, "text/xml; charset=utf-8");
    contestacion.set(http::field::connection, "close");
    const bool descripcion = peticion.method() == http::verb::get && !respuesta.cuerpoGet.empty();
    contestacion.body() = descripcion ? respuesta.cuerpoGet : respuesta.cuerpo;
    contestacion.prepare_payload();
    http::write(*flujo, contestacion);
  }

  boost::asio::io_context io_;
  boost::asio::ssl::context contexto_{boost::asio::ssl::context::tls_server};
  boost::asio::ip::tcp::acceptor aceptor_{io_};
  const bool tls_;
  mutable std::mutex mutex_;
  RespuestaFalsa respuesta_;
  std::vector<PeticionRecibida> recibidas_;
  std::vector<std::shared_ptr<void>> retenidas_;
  bool parar_ = false;
  std::thread hilo_;  // last: starts once everything it uses exists
};

// The SOAP answer of an operation whose result is the given text.
inline std::string SobreResultado(const std::string& operacion, const std::string& resultado) {
  return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
         "<soap:Body><" +
         operacion + R"(Response xmlns="http://velmor.mx/CorvaneWSCONTPAQ/"><)" + operacion + "Result>" + resultado +
         "</" + operacion + "Result></" + operacion + "Response></soap:Body></soap:Envelope>";
}

// The SOAP fault answer with that message.
inline std::string SobreFalla(const std::string& mensaje) {
  return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
         "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>" +
         mensaje + "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
}

// A description (WSDL) of the SAP connector in namespace espacio whose SOAP
// 1.1 port, named puerto, is at endpoint; a SOAP 1.2 port elsewhere, listed
// first, is not the one to take.
inline std::string DescripcionSap(const std::string& endpoint, const std::string& espacio,
                                  const std::string& puerto = "ServiceCorvanSAPSoap") {
  return R"(<?xml version="1.0" encoding="utf-8"?><wsdl:definitions xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" )"
         R"(xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:soap12="http://schemas.xmlsoap.org/wsdl/soap12/" )"
         R"(targetNamespace=")" +
         espacio +
         R"("><wsdl:service name="ServiceCorvanSAP"><wsdl:port name="ServiceCorvanSAPSoap12" binding="x">)"
         R"(<soap12:address location="http://127.0.0.1:1/no-es-este"/></wsdl:port><wsdl:port name=")" +
         puerto + R"(" binding="tns:ServiceCorvanSAPSoap"><soap:address location=")" + endpoint +
         R"("/></wsdl:port></wsdl:service></wsdl:definitions>)";
}

}  // namespace quorvex::pruebas
