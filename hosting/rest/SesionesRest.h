#pragma once
// REST sessions. Each session owns one TServerMethodsSync instance; a caller
// stays on it, and on its database connection, by sending the session id back
// in its "Pragma" header. Sessions end after an idle time (20 minutes), when
// all are ended at once, or when a new one would pass the bound and they are
// the longest idle.
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/CerrojoBreve.h"

namespace quorvex {

class TServerMethodsSync;

inline constexpr std::chrono::milliseconds kCaducidadSesion = std::chrono::minutes(20);
// Sessions that may hold a database connection between calls at once. Beyond
// it, calls take a connection from the idle reserve and give it back: with 64
// sessions and room for 32, GetAlmacenes ran at half the rate it has when
// every session keeps its connection. With 1,000 sessions calling, room for
// 1,024 against 128 took 0.86 of the server's CPU a call and lowered the p99
// from 74 to 64 ms, for 120 MB more at the peak (229 MB in all).
inline constexpr std::size_t kConexionesRetenidas = 1024;
// Live sessions at once. Every call without "Pragma" opens one; at a flood's
// rate the idle time alone would let them pile up to millions.
inline constexpr std::size_t kMaxSesiones = 10'000;

class SesionRest {
 public:
  explicit SesionRest(std::string id);
  ~SesionRest();
  SesionRest(const SesionRest&) = delete;
  SesionRest& operator=(const SesionRest&) = delete;

  const std::string& Id() const { return id_; }
  // Held while a method of the session runs and while its data set is read:
  // the system type, company and connection of the instance belong to one
  // call at a time.
  std::mutex& Turno() { return turno_; }
  // The session's instance, created on first use. Only with Turno() held.
  TServerMethodsSync& Instancia();
  // Gives the instance's database connection back to the idle pool. Takes
  // Turno() itself.
  void SueltaConexion();

 private:
  friend class SesionesRest;
  std::string id_;
  std::mutex turno_;
  std::unique_ptr<TServerMethodsSync> instancia_;
  std::chrono::steady_clock::time_point ultimoUso_;  // guarded by the manager
  bool retieneConexion_ = false;                     // guarded by the manager
  // Its place among the sessions that hold a connection; valid while retieneConexion_.
  std::list<SesionRest*>::iterator posicionRetenida_;  // guarded by the manager
  // Its place in the manager's order of use; valid while enUso_.
  std::list<SesionRest*>::iterator posicionUso_;  // guarded by the manager
  bool enUso_ = false;                            // guarded by the manager
};

class SesionesRest {
 public:
  using Reloj = std::function<std::chrono::steady_clock::time_point()>;

  explicit SesionesRest(std::chrono::milliseconds caducidad = kCaducidadSesion,
                        Reloj reloj = &std::chrono::steady_clock::now,
                        std::size_t conexionesRetenidas = kConexionesRetenidas,
                        std::size_t maximoSesiones = kMaxSesiones);

  std::chrono::milliseconds Caducidad() const { return caducidad_; }

  // A new session with an unguessable id. At the bound (at least 1), the
  // session idle longest ends first, as if it had expired; one in a call
  // finishes that call. Throws std::runtime_error when no random id can be
  // drawn.
  std::shared_ptr<SesionRest> Nueva();
  // The live session with that id, its idle time restarted; nullptr when the
  // id is unknown or its session expired (which ends it).
  std::shared_ptr<SesionRest> Busca(const std::string& id);
  // At the end of a call: restarts the idle time and, with `retieneConexion`
  // (a session that came back with its "Pragma"), keeps its connection for
  // the next call. Beyond the bound, the sessions idle longest give theirs
  // back; one in a call at that moment is left alone and counted again when
  // its own call ends. One lock for both: at 1,000 connections the waits and
  // wakes on the manager's lock, then taken three times a call, were about
  // half of the server's futex calls.
  void Renueva(SesionRest& sesion, bool retieneConexion);
  // Ends the expired sessions.
  void Depura();
  // Ends every session (TerminateThreads); calls still running keep their
  // instance until they finish.
  void TerminaTodas();
  std::size_t Cantidad() const;

 private:
  bool Vencida(const SesionRest& sesion, std::chrono::steady_clock::time_point ahora) const;
  // With mutex_ held: marks the session used at `ahora`, last in the order of
  // use. The clock is read before the lock, to keep it short.
  void Usa(SesionRest& sesion, std::chrono::steady_clock::time_point ahora);
  // With mutex_ held: takes the session out; the caller releases the returned
  // pointer after unlocking.
  std::shared_ptr<SesionRest> Quita(std::unordered_map<std::string, std::shared_ptr<SesionRest>>::iterator it);

  std::chrono::milliseconds caducidad_;
  Reloj reloj_;
  std::size_t conexionesRetenidas_;
  std::size_t maximoSesiones_;
  // Ended sessions are released only after it is unlocked: closing an
  // instance's connection may take a while.
  mutable CerrojoBreve mutex_;
  std::unordered_map<std::string, std::shared_ptr<SesionRest>> sesiones_;
  // The live sessions, idle longest first.
  std::list<SesionRest*> porUso_;
  // The live sessions that hold a connection, idle longest first: the end of
  // every call finds the one to give back without walking (and copying) every
  // live session under this lock.
  std::list<SesionRest*> retenidas_;
};

// The session id in a "Pragma" header value: the item "dssession=<id>" among
// comma-separated items. nullopt when there is none.
std::optional<std::string> SesionDePragma(std::string_view pragma);

// The "Pragma" header of an answer: "dssession=<id>,dssessionexpires=<ms>".
std::string PragmaDeSesion(const std::string& id, std::chrono::milliseconds caducidad);

}  // namespace quorvex
