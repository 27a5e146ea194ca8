#include "config/ClienteHttp.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <memory>
#include <mutex>

namespace quorvex {

namespace {

// Answers larger than this are no answer of these services.
constexpr std::size_t kCuerpoMaximo = 16u << 20;

struct Recepcion {
  std::string cuerpo;
  bool excedido = false;
};

size_t Recibe(char* datos, size_t tamano, size_t cuantos, void* destino) {
  auto& recepcion = *static_cast<Recepcion*>(destino);
  const size_t n = tamano * cuantos;
  if (recepcion.cuerpo.size() + n > kCuerpoMaximo) {
    recepcion.excedido = true;
    return 0;  // libcurl ends the transfer with an error
  }
  recepcion.cuerpo.append(datos, n);
  return n;
}

// Adds the configured CA file to the store libcurl already loaded from the
// system, instead of replacing it.
CURLcode AgregaCA(CURL*, void* contextoSsl, void* archivo) {
  return SSL_CTX_load_verify_locations(static_cast<SSL_CTX*>(contextoSsl), static_cast<const char*>(archivo),
                                       nullptr) == 1
             ? CURLE_OK
             : CURLE_SSL_CACERT_BADFILE;
}

struct LiberaCurl {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaLista {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

CURL* NuevoCurl() {
  // curl_global_init is not safe to race with other threads' first handle.
  static std::once_flag iniciado;
  std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (curl == nullptr) throw ErrorServicioExterno("No se pudo crear el cliente HTTP");
  return curl;
}

}  // namespace

RespuestaHttpExterna EnviaHttp(const PeticionHttp& peticion) {
  std::unique_ptr<CURL, LiberaCurl> curl(NuevoCurl());
  CURL* c = curl.get();
  std::unique_ptr<curl_slist, LiberaLista> encabezados;
  for (const std::string& e : peticion.encabezados) {
    // Appending returns the list's head, or null (leaving the list as it was).
    curl_slist* cabeza = curl_slist_append(encabezados.get(), e.c_str());
    if (cabeza == nullptr) throw ErrorServicioExterno("No se pudo preparar la petición HTTP");
    if (!encabezados) encabezados.reset(cabeza);
  }
  Recepcion recepcion;
  char error[CURL_ERROR_SIZE] = "";

  curl_easy_setopt(c, CURLOPT_URL, peticion.direccion.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, peticion.protocolos.c_str());
  // Timers instead of signals: this runs on worker threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(peticion.limites.conexion.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(peticion.limites.total.count()));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!peticion.archivoCA.empty()) {
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, AgregaCA);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, const_cast<char*>(peticion.archivoCA.c_str()));
  }
  if (!peticion.cuerpo.empty()) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, peticion.cuerpo.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(peticion.cuerpo.size()));
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, encabezados.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Recibe);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcion);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

  const CURLcode resultado = curl_easy_perform(c);
  if (recepcion.excedido) throw ErrorServicioExterno("Respuesta demasiado grande de " + peticion.direccion);
  if (resultado != CURLE_OK) {
    throw ErrorServicioExterno(peticion.direccion + ": " + (error[0] != '\0' ? error : curl_easy_strerror(resultado)));
  }
  RespuestaHttpExterna respuesta;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &respuesta.estado);
  respuesta.cuerpo = std::move(recepcion.cuerpo);
  return respuesta;
}

}  // namespace quorvex
