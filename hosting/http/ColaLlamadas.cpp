#include "hosting/http/ColaLlamadas.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <utility>

namespace quorvex {

ColaLlamadas::ColaLlamadas(boost::asio::thread_pool& trabajadores, db::Interrupcion& interrupcion, unsigned porCliente)
    : trabajadores_(trabajadores), interrupcion_(interrupcion), porCliente_(std::max(1u, porCliente)) {}

void ColaLlamadas::Encola(const std::string& cliente, std::function<void()> llamada) {
  {
    std::lock_guard bloqueo(mutex_);
    Cliente& c = clientes_[cliente];
    if (c.enCurso >= porCliente_) {
      c.espera.push_back(std::move(llamada));
      return;
    }
    ++c.enCurso;
  }
  Lanza(cliente, std::move(llamada));
}

void ColaLlamadas::Lanza(const std::string& cliente, std::function<void()> llamada) {
  boost::asio::post(trabajadores_, [this, cliente, llamada = std::move(llamada)] {
    {
      db::Interrupcion::Ambito ambito(interrupcion_);
      llamada();
    }
    // The client's slot goes to its next waiting call, or is given back.
    std::function<void()> siguiente;
    {
      std::lock_guard bloqueo(mutex_);
      const auto it = clientes_.find(cliente);
      if (it->second.espera.empty()) {
        if (--it->second.enCurso == 0) clientes_.erase(it);
        return;
      }
      siguiente = std::move(it->second.espera.front());
      it->second.espera.pop_front();
    }
    Lanza(cliente, std::move(siguiente));
  });
}

}  // namespace quorvex
