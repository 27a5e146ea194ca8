#pragma once
// Which I/O threads run the I/O context's handlers. Asio wakes an idle
// thread before every handler it runs, so that another one watches the
// network meanwhile; with a single caller that hand-over took a fifth of
// each write call. So while at most one connection is open, one thread (the
// lead) runs every handler and the others sleep: one caller wrote 1.05 to
// 1.30 times as many documents a second (3 context switches a call instead
// of 4.6; bench/compara.sh, three runs). From the second connection on,
// every thread runs handlers as Asio deals them, so that no caller's call
// holds another's request back. Once the lone connection's call has run on
// the lead for one to two kVigia, a sleeping thread watches the network
// until it ends, so that a newcomer's handshake does not wait for it.
// Thread-safe; Corre needs the I/O context alive.
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace quorvex {

class TurnosIo {
 public:
  static constexpr std::chrono::milliseconds kVigia{20};

  explicit TurnosIo(boost::asio::io_context& io) : io_(io) {}
  TurnosIo(const TurnosIo&) = delete;
  TurnosIo& operator=(const TurnosIo&) = delete;

  // One I/O thread's loop; returns once the context has stopped. A handler's
  // exception comes out of it, and the thread may call it again.
  void Corre();
  // The connections open now.
  void Abiertas(std::size_t abiertas);
  // Wakes the sleeping threads so that they return. After io.stop().
  void Detiene();

  // Marks a method call run on the calling thread, for the watch; nothing
  // unless that thread is the lead. `turnos` may be null.
  class Llamada {
   public:
    explicit Llamada(TurnosIo* turnos);
    ~Llamada();
    Llamada(const Llamada&) = delete;
    Llamada& operator=(const Llamada&) = delete;

   private:
    TurnosIo* turnos_;
  };

 private:
  // Under mutex_: sleeps; the one sleeper that keeps the watch wakes every
  // kVigia and answers the lead's call it found running twice in a row.
  std::uint64_t Duerme(std::unique_lock<std::mutex>& bloqueo);

  boost::asio::io_context& io_;
  std::mutex mutex_;
  std::condition_variable despierta_;
  bool hayLider_ = false;
  bool hayVigia_ = false;
  bool detenido_ = false;
  std::size_t abiertas_ = 0;
  std::uint64_t vista_ = 0;                // the call the watch saw last; under mutex_
  std::atomic<bool> solo_{true};           // at most one connection open; set under mutex_
  std::uint64_t llamadas_ = 0;             // the lead's calls so far; only the lead's thread
  std::atomic<std::uint64_t> llamada_{0};  // the lead's call running now; 0: none
};

}  // namespace quorvex
