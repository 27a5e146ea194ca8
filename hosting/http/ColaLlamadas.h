#pragma once
// The database lane: at most `total` method calls run at once, and one
// client address at most `porCliente` of them. A call the limits allow runs
// at once, on the I/O thread that read its request while a seat is free
// there, else on a worker. Handing every call to a worker and its answer
// back cost 30 % of a small call's server time (GetAlmacenes at 64
// connections, 2 cores: 119 µs of CPU a call against 84 µs, with
// bench/carga_rest.sh). Further calls wait in their client's queue and run
// on the workers, in the order their clients' turns came, as slots free:
// one client never takes every slot, and the others' calls go on. A
// client's queue is bounded by its open connections, each of which waits
// for its answer before it reads the next request.
#include <boost/asio/any_io_executor.hpp>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/CerrojoBreve.h"
#include "db/Interrupcion.h"
#include "hosting/http/TurnosIo.h"

namespace quorvex {

class ColaLlamadas {
 public:
  // Runs the calls under `interrupcion` (their statements are cut when the
  // server stops): at most `enLinea` of them on the calling threads, the
  // others on `ejecutor`. `interrupcion` and the executor's context outlive
  // the queue, and so do `turnos`, if any, which hear of the calls run on
  // the calling threads; waiting calls are dropped with it.
  ColaLlamadas(boost::asio::any_io_executor ejecutor, db::Interrupcion& interrupcion, unsigned total,
               unsigned porCliente, unsigned enLinea, TurnosIo* turnos = nullptr);

  // Runs `llamada` when the limits allow it (on the calling thread while
  // fewer than enLinea calls run so), else queues it. Thread-safe. `llamada`
  // must not throw.
  void Ejecuta(const std::string& cliente, std::function<void()> llamada);

 private:
  struct Cliente {
    unsigned enCurso = 0;
    bool enTurno = false;  // listed in turnos_
    std::deque<std::function<void()>> espera;
  };
  using Llamada = std::pair<std::string, std::function<void()>>;

  // Runs a call that holds its slots, then hands them on: on a worker, by
  // running the waiting call they let run, and so on.
  void Corre(std::string cliente, std::function<void()> llamada, bool enLinea);
  // Runs a call that holds its slots on a worker.
  void Delega(Llamada llamada);
  // Gives back a finished call's slots; the waiting call that may run now,
  // with its slots taken.
  std::optional<Llamada> Termina(const std::string& cliente, bool enLinea);
  // Under mutex_: lists the client for a turn when a call of its waits and
  // only the total holds it back.
  void PideTurno(const std::string& cliente, Cliente& c);
  // Under mutex_: the waiting call that the limits let run now, with its slots taken.
  std::optional<Llamada> TomaSiguiente();

  boost::asio::any_io_executor ejecutor_;
  db::Interrupcion& interrupcion_;
  unsigned total_;
  unsigned porCliente_;
  unsigned enLinea_;
  TurnosIo* turnosIo_;
  CerrojoBreve mutex_;
  unsigned enCurso_ = 0;
  unsigned enCursoEnLinea_ = 0;
  std::unordered_map<std::string, Cliente> clientes_;  // only those with calls running or waiting
  std::deque<std::string> turnos_;                     // clients whose next call waits only for the total
};

}  // namespace quorvex
