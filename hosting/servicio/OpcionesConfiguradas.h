#pragma once
// The server's bounds as the configuration store sets them, read when the
// console is created (a change takes effect at the next start):
//   "MaxSesiones", "MaxConexiones", "MaxConexionesPorIP", "MaxLlamadasPorIP",
//   "HilosMetodos", "ConexionesRetenidas" (positive numbers), "LimiteSentenciaSeg" (seconds, 0: none),
//   "RedesPermitidas" (networks, empty: all), "CifradosTls" (OpenSSL list,
//   empty: the default suites) and "LimiteBitacoraMB" (a day's log).
#include "hosting/http/ServidorHttps.h"

namespace quorvex {

// `base` with each value the store sets; an empty value, or a number that
// is not positive, keeps base's. Throws std::invalid_argument for a
// "RedesPermitidas" that names something other than networks, and
// ErrorRegistro when the store cannot be read.
OpcionesServidor OpcionesConfiguradas(OpcionesServidor base);

// The limit of a day's log: "LimiteBitacoraMB", or kLimiteBitacora.
std::uintmax_t LimiteBitacoraConfigurado();

}  // namespace quorvex
