#pragma once
// The console: owns the HTTPS server and the token timer. The service build
// starts serving when the console is created; the desktop build starts and
// stops it from its menu.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "hosting/http/ServidorHttps.h"

namespace quorvex {

inline constexpr unsigned short kPuertoPredeterminado = 8081;

struct OpcionesConsola {
  // Interval of the token rotation.
  std::chrono::milliseconds intervaloToken{300'000};
  // Settings of the HTTPS server; its directory defaults to the installation directory.
  OpcionesServidor servidor;
  // Registers a token with the maker's directory; the console calls it at
  // server start and after every rotation, only while the server is active,
  // from the timer's thread, the thread that starts the server or a request's
  // thread: it must return at once. When set, the console installs it as the
  // token's registration hook for its lifetime.
  std::function<void(unsigned short gPuerto, const std::string& token)> registraToken{};
  // The SDK keep-alive, called on every tick of the token timer (and once at
  // the console's creation) from the timer's thread; installed as the token's
  // keep-alive hook for the console's lifetime when set.
  std::function<void()> mantenSDK{};
};

class TFormConsola1 {
 public:
  // Creates the server, starts it when gServicio (a start failure raises),
  // rotates the token once and starts the token timer.
  TFormConsola1(bool gServicio, OpcionesConsola opciones = {});
  ~TFormConsola1();
  TFormConsola1(const TFormConsola1&) = delete;
  TFormConsola1& operator=(const TFormConsola1&) = delete;

  // Listens on "Puerto" (8081 when empty or not a number) and registers the
  // current token. Raises when the server cannot start.
  void StartServer();
  // Ends all REST sessions and stops listening.
  void Stop1Click();
  bool Activo() const { return FServer.Activo(); }
  unsigned short gPuerto() const { return FServer.Puerto(); }

 private:
  void TimerToken(std::stop_token alto);

  ServidorHttps FServer;
  std::chrono::milliseconds intervaloToken_;
  bool instalaEnganches_;
  std::mutex mutexTimer_;
  std::condition_variable_any despierta_;
  std::jthread timer_;
};

// The port of the configuration value "Puerto".
unsigned short PuertoConfigurado();

}  // namespace quorvex
