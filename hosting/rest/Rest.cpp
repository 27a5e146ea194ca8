/*
 * Serves REST calls to the one server class. Sirve checks the path and verb, then finds or opens
 * the caller's session, and hands the rest of the path to Llama. Llama reads the route, resolves
 * the method through the injected lookup, converts path segments and body into arguments, and
 * invokes the method under the session's turn. Every refusal becomes a JSON error answer rather
 * than an exception. Atiende waits for a busy session; AtiendeSinEsperar returns no answer
 * instead, and then the session is neither renewed nor stamped.
 */
#include "hosting/rest/Rest.h"

#include <optional>

#include "base/Utiles.h"
#include "core/SyncServermethods.h"
#include "hosting/rest/ArgumentosRest.h"
#include "hosting/rest/ErrorRest.h"
#include "hosting/rest/Json.h"
#include "hosting/rest/ResultadoJson.h"
#include "hosting/rest/RutaRest.h"

namespace quorvex {

namespace http = boost::beast::http;

namespace {

// A 403 with its own reason phrase and a SessionExpired body in place of the usual error object,
// given when the store no longer knows the session id.
Respuesta SesionVencida() {
  Respuesta r = RespuestaJson(
      http::status::forbidden,
      R"({"SessionExpired":"The specified session has expired due to inactivity or was an invalid Session ID"})");
  r.http.reason("Session has expired");
  return r;
}

// POST, PUT and DELETE name the methods "update", "accept" and "cancel" +
// method; a method name in double quotes is taken as it is. Other verbs have
// no methods.
std::optional<std::string_view> PrefijoDelVerbo(http::verb verbo) {
  switch (verbo) {
    case http::verb::get:
      return "";
    case http::verb::post:
      return "update";
    case http::verb::put:
      return "accept";
    case http::verb::delete_:
      return "cancel";
    default:
      return std::nullopt;
  }
}

// The Allow header lists exactly the four verbs that PrefijoDelVerbo maps.
Respuesta VerboNoPermitido(http::verb verbo) {
  Respuesta r = RespuestaJson(http::status::method_not_allowed,
                              ObjetoError("Unsupported request method " + std::string(http::to_string(verbo)) + "."));
  r.http.set(http::field::allow, "GET, POST, PUT, DELETE");
  return r;
}

// White space as JSON counts it: a body of nothing else is no body.
constexpr std::string_view kBlancosJson = " \t\r\n";

// {"_parameters":[...]} supplies the following parameters; any other JSON
// value supplies the next one.
std::vector<const rapidjson::Value*> ValoresDelCuerpo(const rapidjson::Document& cuerpo) {
  // Only an object whose sole member is an array named _parameters is spread.
  // {"_parameters":[1,"a"]} gives two values, while {"_parameters":[1],"x":2} is one value: the
  // whole object.
  if (cuerpo.IsObject() && cuerpo.MemberCount() == 1 && cuerpo.HasMember("_parameters") &&
      cuerpo["_parameters"].IsArray()) {
    std::vector<const rapidjson::Value*> valores;
    for (const auto& v : cuerpo["_parameters"].GetArray()) valores.push_back(&v);
    return valores;
  }
  return {&cuerpo};
}

std::vector<Argumento> Argumentos(const MetodoRemoto& metodo, const std::vector<std::string>& segmentos,
                                  std::string_view cuerpo) {
  const auto& parametros = metodo.parametros;
  rapidjson::Document documento;
  std::vector<const rapidjson::Value*> delCuerpo;
  // The body is read only while the path leaves parameters unfilled and the body holds more than
  // JSON white space; otherwise it is ignored, even when it is not JSON.
  if (segmentos.size() < parametros.size() && !Recorta(cuerpo, kBlancosJson).empty()) {
    switch (LeeJson(cuerpo, documento)) {
      case LecturaJson::Valida:
        break;
      case LecturaJson::Invalida:
        throw ErrorTransporte("Message content is not a valid JSON value.");
      case LecturaJson::DemasiadoProfunda:
        throw ErrorPeticion("El contenido anida arreglos u objetos a más de " + std::to_string(kProfundidadJson) +
                            " niveles");
    }
    delCuerpo = ValoresDelCuerpo(documento);
  }
  // Example: three parameters, one path segment and a body of {"_parameters":[5,"x"]} make three
  // values; a fourth value would be refused here, before any conversion.
  const std::size_t recibidos = segmentos.size() + delCuerpo.size();
  if (recibidos > parametros.size())
    throw ErrorTransporte("Server method " + std::string(metodo.nombre) + " consumed only " +
                          std::to_string(parametros.size()) + " input parameters out of " + std::to_string(recibidos) +
                          ". Either call with more parameters or change method definition.");

  std::vector<Argumento> argumentos;
  argumentos.reserve(parametros.size());
  // Path segments fill the parameters first, then body values; argumentos.size() is the index of
  // the parameter being filled, and any still unfilled get the type's null value.
  for (const auto& segmento : segmentos)
    argumentos.push_back(ConvierteSegmento(segmento, parametros[argumentos.size()].tipo));
  for (const auto* valor : delCuerpo)
    argumentos.push_back(ConvierteValorJson(*valor, parametros[argumentos.size()].tipo));
  while (argumentos.size() < parametros.size()) argumentos.push_back(ArgumentoNulo(parametros[argumentos.size()].tipo));
  return argumentos;
}

}  // namespace

TransporteRest::TransporteRest(SesionesRest& sesiones, std::size_t presupuestoTabla, Buscador busca)
    : sesiones_(sesiones), presupuesto_(presupuestoTabla), busca_(std::move(busca)) {}

// With sinEsperar false, only a non-waiting turn could give up, so Sirve never returns nullopt and
// the dereference always has a value.
Respuesta TransporteRest::Atiende(const PeticionRest& peticion) const { return *Sirve(peticion, false); }

std::optional<Respuesta> TransporteRest::AtiendeSinEsperar(const PeticionRest& peticion) const {
  return Sirve(peticion, true);
}

// True only for DameToken on the server class; the query string is ignored, and a path that fails
// to parse answers false rather than throwing.
bool TransporteRest::SinBaseDeDatos(std::string_view objetivo) {
  const std::string_view ruta = objetivo.substr(0, objetivo.find('?'));
  if (!ruta.starts_with(kPrefijoRest)) return false;
  try {
    const RutaRest leida = LeeMetodoRest(ruta.substr(kPrefijoRest.size()));
    return leida.clase == kClaseServidor && leida.metodo == "DameToken";
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<Respuesta> TransporteRest::Sirve(const PeticionRest& peticion, bool sinEsperar) const {
  const std::string_view ruta = peticion.objetivo.substr(0, peticion.objetivo.find('?'));
  // The prefix without its last character is accepted too; the min below then hands Llama an empty
  // remainder instead of cutting past the end.
  const std::string_view raiz = kPrefijoRest.substr(0, kPrefijoRest.size() - 1);
  if (ruta != raiz && !ruta.starts_with(kPrefijoRest))
    return RespuestaJson(http::status::not_found, ObjetoError("Resource not found: " + std::string(ruta)));
  const auto prefijo = PrefijoDelVerbo(peticion.verbo);
  if (!prefijo) return VerboNoPermitido(peticion.verbo);

  std::shared_ptr<SesionRest> sesion;
  const std::optional<std::string> id = SesionDePragma(peticion.pragma);
  try {
    if (id) {
      sesion = sesiones_.Busca(*id);
      if (!sesion) return SesionVencida();
    } else {
      sesion = sesiones_.Nueva();
    }
  } catch (const std::exception& e) {
    return RespuestaJson(http::status::internal_server_error, ObjetoError(e.what()));
  }

  std::optional<Respuesta> llamada =
      Llama(peticion, *prefijo, ruta.substr(std::min(ruta.size(), kPrefijoRest.size())), *sesion, sinEsperar);
  if (!llamada) return std::nullopt;
  Respuesta& respuesta = *llamada;
  // A caller that sends its session back keeps the connection for its next
  // call; one that does not would leave it held for nobody.
  sesiones_.Renueva(*sesion, id.has_value());
  if (!id) sesion->SueltaConexion();
  respuesta.http.set(http::field::pragma, PragmaDeSesion(sesion->Id(), sesiones_.Caducidad()));
  return llamada;
}

std::optional<Respuesta> TransporteRest::Llama(const PeticionRest& peticion, std::string_view prefijo,
                                               std::string_view resto, SesionRest& sesion, bool sinEsperar) const {
  try {
    const RutaRest ruta = LeeRutaRest(resto);
    if (ruta.clase != kClaseServidor) throw ErrorTransporte("Server class " + ruta.clase + " not found.");
    const std::string nombre = ruta.entreComillas ? ruta.metodo : std::string(prefijo) + ruta.metodo;
    const MetodoRemoto* metodo = busca_(nombre);
    if (metodo == nullptr) throw ErrorTransporte("Server method " + nombre + " not found.");
    // Arguments are converted before invoca is checked, so a wrong count or an unconvertible value
    // is reported even for a method not built yet.
    const std::vector<Argumento> argumentos = Argumentos(*metodo, ruta.argumentos, peticion.cuerpo);
    if (!metodo->invoca) throw ErrorTransporte("El método " + std::string(metodo->nombre) + " aún no está disponible");

    Respuesta respuesta;
    {
      // Deferred locking lets one lock object either wait for the session's turn or, without
      // waiting, give up with nullopt. The turn is released at the end of the block, after the
      // result has been turned into an answer.
      std::unique_lock turno(sesion.Turno(), std::defer_lock);
      if (!sinEsperar)
        turno.lock();
      else if (!turno.try_lock())
        return std::nullopt;
      TServerMethodsSync& instancia = sesion.Instancia();
      // The Llamada object lives exactly as long as the invocation and the building of its answer.
      const TServerMethodsSync::Llamada llamada(instancia);
      respuesta = RespuestaResultado(metodo->invoca(instancia, argumentos), presupuesto_);
    }
    // PUT answers 201 on success; other verbs keep the status that RespuestaResultado set.
    if (peticion.verbo == http::verb::put) respuesta.http.result(http::status::created);
    return respuesta;
  } catch (const ErrorPeticion& e) {
    return RespuestaJson(http::status::bad_request, ObjetoError(e.Mensaje()));
  } catch (const ErrorTransporte& e) {
    return RespuestaJson(http::status::internal_server_error, ObjetoError(e.Mensaje()));
  } catch (const std::exception& e) {
    return RespuestaJson(http::status::internal_server_error, ObjetoError(e.what()));
  } catch (...) {
    return RespuestaJson(http::status::internal_server_error, ObjetoError("Excepción desconocida"));
  }
}

}  // namespace quorvex
