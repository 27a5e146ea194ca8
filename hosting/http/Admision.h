#pragma once
// Who may open a connection: an address of the allowed networks, while the
// server holds fewer connections than its bound in all and than its bound
// for that address. Decided at accept, before TLS, so that a refused caller
// costs one descriptor for a moment. Thread-safe.
#include <boost/asio/ip/address.hpp>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "hosting/http/RedesPermitidas.h"

namespace quorvex {

class Admision {
 public:
  // Counts one open connection while it lives.
  class Ficha {
   public:
    Ficha(Admision& admision, std::string cliente);
    ~Ficha();
    Ficha(const Ficha&) = delete;
    Ficha& operator=(const Ficha&) = delete;

   private:
    Admision& admision_;
    std::string cliente_;
  };

  // `alCambiar`, if any, hears the count of open connections each time it
  // changes, under the Admision's lock: it must not call back into it.
  Admision(RedesPermitidas redes, std::size_t maxTotal, std::size_t maxPorCliente,
           std::function<void(std::size_t)> alCambiar = {});

  // The ticket of an admitted connection (the Admision must outlive it);
  // nullptr when the address is refused.
  std::unique_ptr<Ficha> Admite(const boost::asio::ip::address& direccion);
  std::size_t Abiertas() const;
  // The most connections open at once since the last call; the count starts
  // again from those open now.
  std::size_t TomaPico();

 private:
  RedesPermitidas redes_;
  std::size_t maxTotal_;
  std::size_t maxPorCliente_;
  std::function<void(std::size_t)> alCambiar_;
  mutable std::mutex mutex_;
  std::size_t abiertas_ = 0;
  std::size_t pico_ = 0;
  std::unordered_map<std::string, std::size_t> porCliente_;  // only addresses with connections
};

}  // namespace quorvex
