#pragma once
// A stand-in for an outside service on 127.0.0.1: plain HTTP, or HTTPS with
// the certificate files of an installation directory. It records every
// request it reads and answers each with the same reply, or holds the
// connection open without answering until Suelta() or its destruction.
// Requests are served one at a time on its own thread.
// Its server is compiled once, in ServicioFalsoPrueba.cpp.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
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
  ServicioFalso(const std::filesystem::path& certificados, RespuestaFalsa respuesta);
  ~ServicioFalso();
  ServicioFalso(const ServicioFalso&) = delete;
  ServicioFalso& operator=(const ServicioFalso&) = delete;

  std::string Direccion(const std::string& ruta) const;

  std::vector<PeticionRecibida> Recibidas() const;
  // Waits, at most a generous while, until n requests have arrived.
  bool Espera(std::size_t n) const;
  // Answers every later request with respuesta.
  void FijaRespuesta(RespuestaFalsa respuesta);
  // Closes the connections held without an answer and answers from now on.
  void Suelta();

 private:
  struct Estado;
  std::unique_ptr<Estado> estado_;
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
