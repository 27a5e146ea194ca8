// The I/O threads' turns: one thread runs every handler while at most one
// connection is open, all of them from the second on, and a sleeping thread
// steps in when the lone connection's call runs long.
#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "hosting/http/TurnosIo.h"

namespace quorvex {
namespace {

namespace net = boost::asio;
using namespace std::chrono_literals;

class Turnos : public ::testing::Test {
 protected:
  void Arranca(std::size_t abiertas) {
    turnos_.Abiertas(abiertas);
    // As the server's I/O threads: a handler's exception is reported and the thread goes on.
    for (int i = 0; i < 3; ++i) {
      hilos_.emplace_back([this] {
        for (;;) {
          try {
            turnos_.Corre();
            return;
          } catch (const std::runtime_error&) {
          }
        }
      });
    }
  }
  void TearDown() override {
    io_.stop();
    turnos_.Detiene();
    for (auto& hilo : hilos_) hilo.join();
  }

  // A handler that waits for a second one to run; whether it did, within a
  // time far beyond the watch's.
  bool EsperaAOtroHandler(bool comoLlamada) {
    std::promise<void> otro;
    std::promise<bool> visto;
    net::post(io_, [&] {
      std::optional<TurnosIo::Llamada> llamada;
      if (comoLlamada) llamada.emplace(&turnos_);
      visto.set_value(otro.get_future().wait_for(5s) == std::future_status::ready);
    });
    net::post(io_, [&] { otro.set_value(); });
    return visto.get_future().get();
  }

  net::io_context io_;
  net::executor_work_guard<net::io_context::executor_type> trabajo_ = net::make_work_guard(io_);
  TurnosIo turnos_{io_};
  std::vector<std::thread> hilos_;
};

TEST_F(Turnos, ConUnaConexionUnSoloHiloCorreLosHandlers) {
  Arranca(1);
  std::mutex mutex;
  std::set<std::thread::id> vistos;
  std::promise<void> listos;
  constexpr int kHandlers = 200;
  int faltan = kHandlers;
  for (int i = 0; i < kHandlers; ++i) {
    net::post(io_, [&] {
      std::lock_guard bloqueo(mutex);
      vistos.insert(std::this_thread::get_id());
      if (--faltan == 0) listos.set_value();
    });
  }
  listos.get_future().wait();
  EXPECT_EQ(vistos.size(), 1u);
}

TEST_F(Turnos, ConDosConexionesOtroHiloCorreMientrasUnHandlerEspera) {
  Arranca(2);
  EXPECT_TRUE(EsperaAOtroHandler(false));
}

TEST_F(Turnos, LaSegundaConexionDespiertaALosHilosQueDuermen) {
  Arranca(1);
  std::promise<void> enCurso;
  std::promise<void> otro;
  std::promise<bool> visto;
  net::post(io_, [&] {
    enCurso.set_value();
    visto.set_value(otro.get_future().wait_for(5s) == std::future_status::ready);
  });
  enCurso.get_future().wait();
  turnos_.Abiertas(2);
  net::post(io_, [&] { otro.set_value(); });
  EXPECT_TRUE(visto.get_future().get());
}

TEST_F(Turnos, UnHandlerQueLanzaNoDejaLaRedSinQuienLaAtienda) {
  Arranca(1);
  net::post(io_, [] { throw std::runtime_error("falla"); });
  std::promise<void> siguiente;
  net::post(io_, [&] { siguiente.set_value(); });
  EXPECT_EQ(siguiente.get_future().wait_for(5s), std::future_status::ready);
}

TEST_F(Turnos, LaLlamadaLargaDeLaUnicaConexionNoDetieneLaRed) {
  Arranca(1);
  EXPECT_TRUE(EsperaAOtroHandler(true));
}

}  // namespace
}  // namespace quorvex
