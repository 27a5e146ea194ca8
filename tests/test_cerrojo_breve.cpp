/*
 * Checks that CerrojoBreve keeps other threads out, both through lock_guard and through try_lock,
 * which fails while another thread holds it and succeeds once it is released.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "base/CerrojoBreve.h"

namespace quorvex {
namespace {

// Increments that are not atomic stay exact only under mutual exclusion;
// ThreadSanitizer reports the race as well.
TEST(CerrojoBreve, ExcluyeALosDemasHilos) {
  CerrojoBreve cerrojo;
  long cuenta = 0;
  constexpr int kHilos = 4, kVueltas = 20'000;
  std::vector<std::thread> hilos;
  for (int h = 0; h < kHilos; ++h)
    hilos.emplace_back([&] {
      for (int i = 0; i < kVueltas; ++i) {
        std::lock_guard bloqueo(cerrojo);
        const long leida = cuenta;
        // The yield between the read and the write lets other threads interleave, which would lose
        // counts if exclusion failed.
        std::this_thread::yield();
        cuenta = leida + 1;
      }
    });
  for (auto& h : hilos) h.join();
  EXPECT_EQ(cuenta, long{kHilos} * kVueltas);
}

TEST(CerrojoBreve, TryLockFallaMientrasOtroHiloLoTiene) {
  CerrojoBreve cerrojo;
  std::unique_lock tenido(cerrojo);
  bool tomado = true;
  // try_lock runs on another thread, because the holder here is this thread.
  std::thread([&] { tomado = cerrojo.try_lock(); }).join();
  EXPECT_FALSE(tomado);
  tenido.unlock();
  std::thread([&] {
    tomado = cerrojo.try_lock();
    if (tomado) cerrojo.unlock();
  }).join();
  EXPECT_TRUE(tomado);
}

}  // namespace
}  // namespace quorvex
