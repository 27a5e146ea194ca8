// The I/O threads' turns: one thread runs every handler while at most one
// connection is open, all of them from the second on, and a sleeping thread
// steps in when the lone connection's call runs long.
#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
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

  // A handler that waits for a second one, posted once the first runs and
  // `entretanto` has; whether the second ran, within a time far beyond the
  // watch's. The handlers hold what they share: one may still be finishing
  // when the test has its answer.
  bool EsperaAOtroHandler(
      bool comoLlamada, const std::function<void()>& entretanto = [] {}) {
    struct Compartido {
      std::promise<void> enCurso;
      std::promise<void> otro;
      std::shared_future<void> otroCorrio = otro.get_future().share();
      std::promise<bool> visto;
    };
    auto compartido = std::make_shared<Compartido>();
    auto enCurso = compartido->enCurso.get_future();
    auto visto = compartido->visto.get_future();
    net::post(io_, [this, compartido, comoLlamada] {
      std::optional<TurnosIo::Llamada> llamada;
      if (comoLlamada) llamada.emplace(&turnos_);
      compartido->enCurso.set_value();
      compartido->visto.set_value(compartido->otroCorrio.wait_for(5s) == std::future_status::ready);
    });
    enCurso.wait();
    entretanto();
    net::post(io_, [compartido] { compartido->otro.set_value(); });
    return visto.get();
  }

  net::io_context io_;
  net::executor_work_guard<net::io_context::executor_type> trabajo_ = net::make_work_guard(io_);
  TurnosIo turnos_{io_};
  std::vector<std::thread> hilos_;
};

TEST_F(Turnos, ConUnaConexionUnSoloHiloCorreLosHandlers) {
  Arranca(1);
  constexpr int kHandlers = 200;
  struct Compartido {
    std::mutex mutex;
    std::set<std::thread::id> vistos;
    int faltan = kHandlers;
    std::promise<void> listos;
  };
  auto compartido = std::make_shared<Compartido>();
  auto listos = compartido->listos.get_future();
  for (int i = 0; i < kHandlers; ++i) {
    net::post(io_, [compartido] {
      std::lock_guard bloqueo(compartido->mutex);
      compartido->vistos.insert(std::this_thread::get_id());
      if (--compartido->faltan == 0) compartido->listos.set_value();
    });
  }
  listos.wait();
  std::lock_guard bloqueo(compartido->mutex);
  EXPECT_EQ(compartido->vistos.size(), 1u);
}

TEST_F(Turnos, ConDosConexionesOtroHiloCorreMientrasUnHandlerEspera) {
  Arranca(2);
  EXPECT_TRUE(EsperaAOtroHandler(false));
}

TEST_F(Turnos, LaSegundaConexionDespiertaALosHilosQueDuermen) {
  Arranca(1);
  EXPECT_TRUE(EsperaAOtroHandler(false, [&] { turnos_.Abiertas(2); }));
}

TEST_F(Turnos, UnHandlerQueLanzaNoDejaLaRedSinQuienLaAtienda) {
  Arranca(1);
  net::post(io_, [] { throw std::runtime_error("falla"); });
  auto siguiente = std::make_shared<std::promise<void>>();
  auto corrio = siguiente->get_future();
  net::post(io_, [siguiente] { siguiente->set_value(); });
  EXPECT_EQ(corrio.wait_for(5s), std::future_status::ready);
}

TEST_F(Turnos, LaLlamadaLargaDeLaUnicaConexionNoDetieneLaRed) {
  Arranca(1);
  EXPECT_TRUE(EsperaAOtroHandler(true));
}

}  // namespace
}  // namespace quorvex
