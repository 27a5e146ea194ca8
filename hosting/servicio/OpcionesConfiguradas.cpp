/*
 * Overlays the configuration store's values on the server options, reading all names in one call.
 * Positivo turns each text into a positive number or keeps the default.
 */
#include "hosting/servicio/OpcionesConfiguradas.h"

#include "core/Bitacora.h"
#include "core/Registro.h"
#include "core/Texto.h"

namespace quorvex {

namespace {

// A positive number from the store, or the default.
template <typename Numero>
Numero Positivo(const std::string& texto, Numero defecto) {
  // The fallback 0 makes unparsable text, "0" and negatives all keep the default.
  const int valor = TextoAEntero(texto, 0);
  return valor > 0 ? static_cast<Numero>(valor) : defecto;
}

}  // namespace

OpcionesServidor OpcionesConfiguradas(OpcionesServidor base) {
  // v follows this list's order, so a new name needs its index matched below.
  const auto v =
      LeeDatosRegestry({"MaxSesiones", "MaxConexiones", "MaxConexionesPorIP", "MaxLlamadasPorIP", "LimiteSentenciaSeg",
                        "RedesPermitidas", "CifradosTls", "HilosMetodos", "ConexionesRetenidas"});
  base.maxSesiones = Positivo(v[0], base.maxSesiones);
  base.maxConexiones = Positivo(v[1], base.maxConexiones);
  base.maxConexionesPorCliente = Positivo(v[2], base.maxConexionesPorCliente);
  base.llamadasPorCliente = Positivo(v[3], base.llamadasPorCliente);
  if (const int segundos = TextoAEntero(v[4], 0); segundos > 0) base.limiteSentencia = std::chrono::seconds(segundos);
  if (!v[5].empty()) base.redesPermitidas = RedesPermitidas::Lee(v[5]);
  if (!v[6].empty()) base.cifradosTls = v[6];
  base.hilosMetodos = Positivo(v[7], base.hilosMetodos);
  base.conexionesRetenidas = Positivo(v[8], base.conexionesRetenidas);
  return base;
}

std::uintmax_t LimiteBitacoraConfigurado() {
  // Whole megabytes: "50" gives 52428800 bytes; without a value, kLimiteBitacora is rounded down
  // to a whole megabyte.
  return Positivo<std::uintmax_t>(LeeDatoRegestry("LimiteBitacoraMB"), kLimiteBitacora / (1024 * 1024)) * 1024 * 1024;
}

}  // namespace quorvex
