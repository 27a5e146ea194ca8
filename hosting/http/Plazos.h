#pragma once
// The time limits of the connections (the handshake, waiting for the next
// request, writing an answer, closing), kept by one clock for all of them
// that the server advances once a second (a tick). A timer per connection,
// armed and cancelled around every read and write, woke another I/O thread
// at each cancellation: without it DameToken takes a fifth less server CPU
// and GetAlmacenes 15 % less at 64 connections (bench/carga_rest.sh, three
// pairs of runs). A limit is counted in whole ticks, so it may run up to a
// tick longer, never shorter. Thread-safe.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace quorvex {

class Plazos {
 public:
  // What one limit guards; registered with the Plazos (which outlives it)
  // for its whole life.
  class Vigilado {
   public:
    Vigilado(const Vigilado&) = delete;
    Vigilado& operator=(const Vigilado&) = delete;

    // The limit runs out that many ticks from now, replacing the one armed.
    void Arma(std::chrono::seconds ticks);
    void Desarma();
    // Whether the armed limit has run out.
    bool Vencido() const;

   protected:
    explicit Vigilado(Plazos& plazos);
    virtual ~Vigilado();
    // Told on the ticking thread, under the Plazos' lock, at each tick while
    // the limit stays run out: it must be quick, and must neither touch the
    // Plazos nor end a Vigilado. Desarma stops the telling.
    virtual void AlVencer() = 0;

   private:
    friend class Plazos;
    Plazos& plazos_;
    std::atomic<std::uint32_t> limite_{0};  // the tick it runs out at; 0: none
  };

  // One tick: tells every Vigilado whose limit has run out.
  void Avanza();

 private:
  std::atomic<std::uint32_t> ahora_{1};
  std::mutex mutex_;
  std::unordered_set<Vigilado*> vigilados_;
};

}  // namespace quorvex
