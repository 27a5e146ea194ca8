/*
 * Lee splits the list on its separators, parses each item as an address with an optional prefix
 * length, and keeps the pairs; Admite unmaps the caller's address and compares it, bit by bit up
 * to each prefix, with every network of the same family.
 */
#include "hosting/http/RedesPermitidas.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace quorvex {

namespace net = boost::asio;

namespace {

constexpr std::string_view kSeparadores = ", ;\t\r\n";

// An IPv4 caller of a dual-stack listener arrives as ::ffff:a.b.c.d.
net::ip::address SinMapeo(const net::ip::address& direccion) {
  if (direccion.is_v6() && direccion.to_v6().is_v4_mapped())
    return net::ip::make_address_v4(net::ip::v4_mapped, direccion.to_v6());
  return direccion;
}

template <std::size_t N>
bool MismoPrefijo(const std::array<unsigned char, N>& a, const std::array<unsigned char, N>& b, unsigned bits) {
  // Whole bytes first, then a partial mask: for 20 bits, bytes 0 and 1 compare fully, byte 2 under
  // 0xF0, and the loop ends; a prefix of 0 compares nothing and matches every address.
  for (std::size_t i = 0; bits > 0; ++i, bits = bits >= 8 ? bits - 8 : 0) {
    const unsigned char mascara = bits >= 8 ? 0xFF : static_cast<unsigned char>(0xFF << (8 - bits));
    if ((a[i] & mascara) != (b[i] & mascara)) return false;
  }
  return true;
}

}  // namespace

RedesPermitidas RedesPermitidas::Lee(std::string_view lista) {
  RedesPermitidas redes;
  while (!lista.empty()) {
    const auto inicio = lista.find_first_not_of(kSeparadores);
    if (inicio == std::string_view::npos) break;
    lista.remove_prefix(inicio);
    const std::string_view item = lista.substr(0, lista.find_first_of(kSeparadores));
    lista.remove_prefix(item.size());

    const auto barra = item.find('/');
    boost::system::error_code error;
    // A mapped IPv6 item in the list is stored as IPv4, so it is checked against the unmapped
    // caller with at most 32 bits.
    const auto base = SinMapeo(net::ip::make_address(std::string(item.substr(0, barra)), error));
    const unsigned maximo = base.is_v4() ? 32 : 128;
    unsigned prefijo = maximo;
    if (!error && barra != std::string_view::npos) {
      const std::string_view numero = item.substr(barra + 1);
      const auto [fin, ec] = std::from_chars(numero.data(), numero.data() + numero.size(), prefijo);
      if (ec != std::errc() || fin != numero.data() + numero.size() || numero.empty() || prefijo > maximo)
        error = make_error_code(boost::system::errc::invalid_argument);
    }
    if (error) throw std::invalid_argument("Red no válida en la lista de redes permitidas: " + std::string(item));
    redes.redes_.push_back({base, prefijo});
  }
  return redes;
}

bool RedesPermitidas::Admite(const net::ip::address& direccion) const {
  if (redes_.empty()) return true;
  const auto d = SinMapeo(direccion);
  for (const auto& red : redes_) {
    if (red.base.is_v4() && d.is_v4() && MismoPrefijo(red.base.to_v4().to_bytes(), d.to_v4().to_bytes(), red.prefijo))
      return true;
    if (red.base.is_v6() && d.is_v6() && MismoPrefijo(red.base.to_v6().to_bytes(), d.to_v6().to_bytes(), red.prefijo))
      return true;
  }
  return false;
}

}  // namespace quorvex
