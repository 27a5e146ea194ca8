#pragma once
// The client networks a server admits, from a list such as
// "10.8.0.0/24, 192.168.1.20": networks in CIDR form or single addresses,
// IPv4 or IPv6, separated by commas, semicolons or blanks. An empty list
// admits every address. Immutable once read: safe to share between threads.
#include <boost/asio/ip/address.hpp>
#include <string_view>
#include <vector>

namespace quorvex {

class RedesPermitidas {
 public:
  // Every address.
  RedesPermitidas() = default;
  // Throws std::invalid_argument naming the first item that is not an address
  // or network, so that a mistyped list never opens the server to everybody.
  static RedesPermitidas Lee(std::string_view lista);

  bool Admite(const boost::asio::ip::address& direccion) const;
  bool Vacia() const { return redes_.empty(); }

 private:
  struct Red {
    boost::asio::ip::address base;
    unsigned prefijo;
  };
  std::vector<Red> redes_;
};

}  // namespace quorvex
