#include "hosting/servicio/FormConsola.h"

#include "core/Bitacora.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "core/Texto.h"
#include "core/Token.h"
#include "hosting/servicio/OpcionesConfiguradas.h"

namespace quorvex {

namespace {

// The installation directory when none is given, and the bounds the
// configuration sets; the day's log limit with them.
OpcionesServidor Configuradas(OpcionesServidor opciones) {
  if (opciones.directorio.empty()) opciones.directorio = DirectorioPrograma();
  FijaLimiteBitacora(LimiteBitacoraConfigurado());
  return OpcionesConfiguradas(std::move(opciones));
}

}  // namespace

unsigned short PuertoConfigurado() {
  const int puerto = TextoAEntero(LeeDatoRegestry("Puerto"), kPuertoPredeterminado);
  return puerto > 0 && puerto <= 65535 ? static_cast<unsigned short>(puerto) : kPuertoPredeterminado;
}

TFormConsola1::TFormConsola1(bool gServicio, OpcionesConsola opciones)
    : FServer(Configuradas(std::move(opciones.servidor))),
      intervaloToken_(opciones.intervaloToken),
      instalaEnganches_(opciones.registraToken || opciones.mantenSDK) {
  if (gServicio) StartServer();
  // Installed after the server's start, which may throw, so that no hook
  // outlives a console that failed to start; the rotation below registers the
  // first token.
  if (instalaEnganches_) {
    std::function<void(const std::string&)> registra;
    if (opciones.registraToken)
      registra = [this, registraToken = std::move(opciones.registraToken)](const std::string& token) {
        if (Activo()) registraToken(gPuerto(), token);
      };
    FijaEnganchesToken({.registra = std::move(registra), .mantenSDK = std::move(opciones.mantenSDK)});
  }
  TimerTokenTimer();
  timer_ = std::jthread([this](std::stop_token alto) { TimerToken(alto); });
}

TFormConsola1::~TFormConsola1() {
  timer_.request_stop();
  timer_.join();
  if (instalaEnganches_) FijaEnganchesToken({});
  Stop1Click();
}

void TFormConsola1::StartServer() {
  FServer.Start(PuertoConfigurado());
  RegistraToken();
}

void TFormConsola1::Stop1Click() {
  FServer.TerminateThreads();
  FServer.Detiene();
}

void TFormConsola1::TimerToken(std::stop_token alto) {
  std::unique_lock lock(mutexTimer_);
  for (;;) {
    // Wakes at the interval, or at once when the console is destroyed.
    despierta_.wait_for(lock, alto, intervaloToken_, [] { return false; });
    if (alto.stop_requested()) return;
    lock.unlock();
    TimerTokenTimer();
    lock.lock();
  }
}

}  // namespace quorvex
