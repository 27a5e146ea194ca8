/*
 * Admits connections by address: first an allowed network, then a total count and a per-client
 * count kept under one mutex. Each admission returns a Ficha whose destructor releases both
 * counts, so a Ficha must not outlive its Admision.
 */
#include "hosting/http/Admision.h"

#include <algorithm>
#include <utility>

namespace quorvex {

Admision::Ficha::Ficha(Admision& admision, std::string cliente) : admision_(admision), cliente_(std::move(cliente)) {}

Admision::Ficha::~Ficha() {
  std::lock_guard bloqueo(admision_.mutex_);
  --admision_.abiertas_;
  if (admision_.alCambiar_) admision_.alCambiar_(admision_.abiertas_);
  const auto it = admision_.porCliente_.find(cliente_);
  if (--it->second == 0) admision_.porCliente_.erase(it);
}

Admision::Admision(RedesPermitidas redes, std::size_t maxTotal, std::size_t maxPorCliente,
                   std::function<void(std::size_t)> alCambiar)
    : redes_(std::move(redes)),
      maxTotal_(std::max<std::size_t>(1, maxTotal)),
      maxPorCliente_(std::max<std::size_t>(1, maxPorCliente)),
      alCambiar_(std::move(alCambiar)) {}

std::unique_ptr<Admision::Ficha> Admision::Admite(const boost::asio::ip::address& direccion) {
  if (!redes_.Admite(direccion)) return nullptr;
  std::string cliente = direccion.to_string();
  std::lock_guard bloqueo(mutex_);
  if (abiertas_ >= maxTotal_) return nullptr;
  std::size_t& delCliente = porCliente_[cliente];
  if (delCliente >= maxPorCliente_) return nullptr;  // never 0 here: the entry existed
  ++delCliente;
  pico_ = std::max(pico_, ++abiertas_);
  if (alCambiar_) alCambiar_(abiertas_);
  return std::make_unique<Ficha>(*this, std::move(cliente));
}

std::size_t Admision::Abiertas() const {
  std::lock_guard bloqueo(mutex_);
  return abiertas_;
}

std::size_t Admision::TomaPico() {
  std::lock_guard bloqueo(mutex_);
  // Returns the peak and restarts it at the current count, e.g. a peak of 9 with 3 open returns 9,
  // and the next peak starts from 3.
  return std::exchange(pico_, abiertas_);
}

}  // namespace quorvex
