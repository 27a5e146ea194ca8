#pragma once
// The database lane: method calls run on a pool of workers, and one client
// address runs at most a few of them at once. Its further calls wait in a
// queue of its own, so that one client never takes every worker and the
// others' calls go on. A client's queue is bounded by its open connections,
// each of which waits for its answer before it reads the next request.
#include <boost/asio/thread_pool.hpp>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "db/Interrupcion.h"

namespace quorvex {

class ColaLlamadas {
 public:
  // Runs the calls on `trabajadores`, each under `interrupcion` (its
  // statements are cut when the server stops). Both outlive the queue.
  ColaLlamadas(boost::asio::thread_pool& trabajadores, db::Interrupcion& interrupcion, unsigned porCliente);

  // Runs `llamada` on a worker as soon as the client has fewer than
  // porCliente calls running. Thread-safe. `llamada` must not throw.
  void Encola(const std::string& cliente, std::function<void()> llamada);

 private:
  struct Cliente {
    unsigned enCurso = 0;
    std::deque<std::function<void()>> espera;
  };
  void Lanza(const std::string& cliente, std::function<void()> llamada);

  boost::asio::thread_pool& trabajadores_;
  db::Interrupcion& interrupcion_;
  unsigned porCliente_;
  std::mutex mutex_;
  std::unordered_map<std::string, Cliente> clientes_;  // only those with calls running
};

}  // namespace quorvex
