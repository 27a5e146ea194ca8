#pragma once
// The REST transport: every request whose path begins with "/datasnap".
// /datasnap/rest/TServerMethodsSync/<method>/<arg>/... calls a method of the
// catalogue on the caller's session and answers {"result":[value]}, or status
// 500 {"error":...} when the call is refused or the method raises; 400 for a
// request it cannot read, 405 for a verb other than GET, POST, PUT and DELETE.
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "hosting/rest/Catalogo.h"
#include "hosting/rest/Respuesta.h"
#include "hosting/rest/SesionesRest.h"
#include "hosting/rest/TablaJson.h"

namespace quorvex {

struct PeticionRest {
  boost::beast::http::verb verbo;
  std::string_view objetivo;  // the request target: path and optional query
  std::string_view cuerpo;
  std::string_view pragma;  // every "Pragma" header of the request, joined by ","
};

class TransporteRest {
 public:
  using Buscador = std::function<const MetodoRemoto*(std::string_view nombre)>;

  explicit TransporteRest(SesionesRest& sesiones, std::size_t presupuestoTabla = kPresupuestoTabla,
                          Buscador busca = &BuscaMetodo);

  // Never throws: every failure is an answer. Runs the method on the calling
  // thread.
  Respuesta Atiende(const PeticionRest& peticion) const;

  // True for a call of a method that reads no database (DameToken): it may be
  // answered at once, ahead of the database work.
  static bool SinBaseDeDatos(std::string_view objetivo);
  // Atiende without waiting: nullopt, with nothing done, when the call's
  // session is in another call at the moment.
  std::optional<Respuesta> AtiendeSinEsperar(const PeticionRest& peticion) const;

 private:
  std::optional<Respuesta> Sirve(const PeticionRest& peticion, bool sinEsperar) const;
  // prefijo: the verb's method-name prefix. nullopt only with sinEsperar,
  // when the session is busy.
  std::optional<Respuesta> Llama(const PeticionRest& peticion, std::string_view prefijo, std::string_view resto,
                                 SesionRest& sesion, bool sinEsperar) const;

  SesionesRest& sesiones_;
  std::size_t presupuesto_;
  Buscador busca_;
};

}  // namespace quorvex
