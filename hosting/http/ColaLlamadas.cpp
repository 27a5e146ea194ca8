#include "hosting/http/ColaLlamadas.h"

#include <algorithm>
#include <boost/asio/post.hpp>

namespace quorvex {

ColaLlamadas::ColaLlamadas(boost::asio::any_io_executor ejecutor, db::Interrupcion& interrupcion, unsigned total,
                           unsigned porCliente, unsigned enLinea, TurnosIo* turnos)
    : ejecutor_(std::move(ejecutor)),
      interrupcion_(interrupcion),
      total_(std::max(1u, total)),
      porCliente_(std::max(1u, porCliente)),
      enLinea_(enLinea),
      turnosIo_(turnos) {}

void ColaLlamadas::Ejecuta(const std::string& cliente, std::function<void()> llamada) {
  bool aqui = false;
  {
    std::lock_guard bloqueo(mutex_);
    Cliente& c = clientes_[cliente];
    // Calls waiting means no slot is free for this one: it goes behind them.
    if (c.enCurso >= porCliente_ || enCurso_ >= total_) {
      c.espera.push_back(std::move(llamada));
      PideTurno(cliente, c);
      return;
    }
    ++c.enCurso;
    ++enCurso_;
    aqui = enCursoEnLinea_ < enLinea_;
    if (aqui) ++enCursoEnLinea_;
  }
  if (aqui) return Corre(cliente, std::move(llamada), true);
  Delega({cliente, std::move(llamada)});
}

void ColaLlamadas::Delega(Llamada llamada) {
  boost::asio::post(ejecutor_, [this, l = std::move(llamada)]() mutable {
    Corre(std::move(l.first), std::move(l.second), false);
  });
}

void ColaLlamadas::Corre(std::string cliente, std::function<void()> llamada, bool enLinea) {
  for (;;) {
    {
      db::Interrupcion::Ambito ambito(interrupcion_);
      TurnosIo::Llamada vigilada(enLinea ? turnosIo_ : nullptr);
      llamada();
    }
    std::optional<Llamada> siguiente = Termina(cliente, enLinea);
    if (!siguiente) return;
    // A worker goes on with the next waiting call itself: handing it to
    // another worker would wake a thread for nothing. An I/O thread does not:
    // it may hold the strand of the connection that waits for the answer just
    // made. Nor does any thread once the server stops, so that the pool drops
    // what still waits.
    if (enLinea || interrupcion_.Interrumpida()) return Delega(std::move(*siguiente));
    cliente = std::move(siguiente->first);
    llamada = std::move(siguiente->second);
  }
}

std::optional<ColaLlamadas::Llamada> ColaLlamadas::Termina(const std::string& cliente, bool enLinea) {
  std::lock_guard bloqueo(mutex_);
  --enCurso_;
  if (enLinea) --enCursoEnLinea_;
  const auto it = clientes_.find(cliente);
  --it->second.enCurso;
  PideTurno(cliente, it->second);
  if (it->second.enCurso == 0 && it->second.espera.empty()) clientes_.erase(it);
  return TomaSiguiente();
}

void ColaLlamadas::PideTurno(const std::string& cliente, Cliente& c) {
  if (c.enTurno || c.espera.empty() || c.enCurso >= porCliente_) return;
  c.enTurno = true;
  turnos_.push_back(cliente);
}

std::optional<ColaLlamadas::Llamada> ColaLlamadas::TomaSiguiente() {
  if (turnos_.empty() || enCurso_ >= total_) return std::nullopt;
  const std::string cliente = std::move(turnos_.front());
  turnos_.pop_front();
  Cliente& c = clientes_.at(cliente);
  c.enTurno = false;
  Llamada siguiente{cliente, std::move(c.espera.front())};
  c.espera.pop_front();
  ++c.enCurso;
  ++enCurso_;
  PideTurno(cliente, c);  // its next call, if any, goes to the back of the turns
  return siguiente;
}

}  // namespace quorvex
