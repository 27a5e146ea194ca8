#pragma once
// One HTTP(S) request to a service outside the system (the maker's directory,
// the SAP connector, the address-echo service), through a fresh libcurl handle
// per request: nothing is shared between calls or threads, so any thread may
// call at any time.
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvex {

// What a call to an outside service raises: transport failures, refused
// certificates, time limits, SOAP faults. The text is the service's or the
// transport's own message.
class ErrorServicioExterno : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every call is bounded, so that a slow or dead service costs at most these.
struct LimitesHttp {
  std::chrono::milliseconds conexion{3'000};
  std::chrono::milliseconds total{8'000};
};

struct PeticionHttp {
  std::string direccion;
  // Sent with POST; empty means GET.
  std::string cuerpo{};
  std::vector<std::string> encabezados{};  // "Nombre: valor"
  // Trusted besides the system's certificate store (company-internal services); empty for none.
  std::string archivoCA{};
  LimitesHttp limites;
  // The schemes allowed, as libcurl names them ("http,https", "http").
  std::string protocolos = "http,https";
};

struct RespuestaHttpExterna {
  long estado = 0;
  std::string cuerpo;
};

// Any HTTP status is an answer; only a request that got none raises
// ErrorServicioExterno. TLS certificates and host names are always verified.
RespuestaHttpExterna EnviaHttp(const PeticionHttp& peticion);

}  // namespace quorvex
