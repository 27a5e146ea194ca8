#pragma once
// The HTTPS server that the console owns: TLS 1.2 only, certificate and key
// from the installation directory, keep-alive connections served by a few I/O
// threads. Method calls are bounded in all and per client address. All I/O
// threads but one may run a call each themselves; the others go to a worker
// pool, so that a slow call never holds up other connections, and the
// answers that read no database (DameToken, the web module) never wait
// behind database work. Connections are bounded in all and per client
// address, and may be limited to a list of networks. Paths under "/datasnap"
// go to the REST transport, every other path to the web module.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "hosting/http/Certificado.h"
#include "hosting/http/RedesPermitidas.h"
#include "hosting/rest/Rest.h"
#include "hosting/rest/SesionesRest.h"
#include "hosting/rest/TablaJson.h"

namespace quorvex {

inline constexpr std::size_t kMaxConexiones = 4096;
inline constexpr std::size_t kMaxConexionesPorCliente = 1024;
inline constexpr unsigned kLlamadasPorCliente = 8;

// Two I/O threads per core and one more: all but one may run a call each.
// A thread preempted in a call still holds its seat, and a request that
// finds every seat taken goes to a worker and its answer comes back: two
// context switches. On 2 cores, 5 threads answered GetAlmacenes 1.15 times
// as fast as 3 at 64 connections and at 1,000, at 0.9 of the CPU a call;
// 7 were no faster, and one or 16 callers' document writes kept their pace
// (0.98, within the noise; bench/compara.sh, bench/carga_rest.sh).
inline unsigned HilosIoPorOmision() { return std::max(2u, 2 * std::thread::hardware_concurrency() + 1); }

inline constexpr unsigned kHilosMetodosPorNucleo = 4;
// Twice what one client may run at once: one client never holds the whole lane.
inline constexpr unsigned kMinimoHilosMetodos = 2 * kLlamadasPorCliente;
inline unsigned HilosMetodosPorOmision() {
  return std::max(kMinimoHilosMetodos, kHilosMetodosPorNucleo * std::thread::hardware_concurrency());
}

struct OpcionesServidor {
  // Where kArchivoCertificado and kArchivoLlavePrivada are: the installation directory.
  std::filesystem::path directorio{};
  // All but one may run a method call each, instead of handing it to a
  // worker and taking the answer back.
  unsigned hilosIo = HilosIoPorOmision();
  // The workers, and the method calls running at once:
  // kHilosMetodosPorNucleo per core, at least kMinimoHilosMetodos. More only
  // take turns on the cores: on 2 cores, 8 workers answered GetAlmacenes 1.2
  // times as fast as 32 and 16 were 7 % slower than 8 (bench/carga_rest.sh).
  unsigned hilosMetodos = HilosMetodosPorOmision();
  // Database calls of one client address running at once; more wait their turn.
  unsigned llamadasPorCliente = kLlamadasPorCliente;
  // Each statement's time limit; zero: none.
  std::chrono::milliseconds limiteSentencia{0};
  std::chrono::milliseconds caducidadSesion = kCaducidadSesion;
  std::size_t maxSesiones = kMaxSesiones;
  // Sessions that keep their database connection between calls.
  std::size_t conexionesRetenidas = kConexionesRetenidas;
  // Open connections at once, in all (never more than the descriptor limit
  // leaves room for) and from one address; the excess is closed at accept.
  std::size_t maxConexiones = kMaxConexiones;
  std::size_t maxConexionesPorCliente = kMaxConexionesPorCliente;
  // Empty: every address.
  RedesPermitidas redesPermitidas{};
  // OpenSSL's list syntax; empty: kCifradosTls (hosting/http/ContextoTls.h).
  std::string cifradosTls{};
  // How long a connection may wait for its next request, reading it
  // included (counted in whole seconds, up to one more); then it is dropped.
  std::chrono::seconds esperaPeticion{120};
  // Request line and headers together; beyond it the answer is 431.
  std::size_t limiteEncabezado = 8 * 1024;
  // Beyond it the answer is 413.
  std::size_t limiteCuerpo = 16 * 1024 * 1024;
  std::size_t presupuestoTabla = kPresupuestoTabla;
  // The methods served; the catalogue of TServerMethodsSync unless a test says otherwise.
  TransporteRest::Buscador buscaMetodo = &BuscaMetodo;
};

class ServidorHttps {
 public:
  explicit ServidorHttps(OpcionesServidor opciones);
  ~ServidorHttps();
  ServidorHttps(const ServidorHttps&) = delete;
  ServidorHttps& operator=(const ServidorHttps&) = delete;

  // Reads the certificate and key, listens on the port on every IPv4 address
  // (0: a free port, see Puerto) and serves. Does nothing while active.
  // Throws std::runtime_error, with the server left inactive, when the port is
  // taken or the certificate or key is missing, unreadable or mismatched.
  void Start(unsigned short puerto);
  // Closes the listener, drops every connection, interrupts the statements
  // of the method calls still running (and token checks held by "Congelado"),
  // waits for those calls and ends all sessions. Does nothing while inactive.
  // Must not be called from a method call (it waits for those).
  void Detiene();
  bool Activo() const;
  // The port listened on; 0 while inactive.
  unsigned short Puerto() const;
  // Ends all REST sessions; a later call naming one of them gets status 403.
  void TerminateThreads();

 private:
  struct Marcha;

  OpcionesServidor opciones_;
  SesionesRest sesiones_;
  TransporteRest rest_;
  mutable std::mutex control_;
  std::unique_ptr<Marcha> marcha_;
};

}  // namespace quorvex
