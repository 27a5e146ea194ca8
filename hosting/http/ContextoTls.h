#pragma once
#include <boost/asio/ssl/context.hpp>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvex {

// The TLS 1.2 suites offered by default: forward-secret key exchange
// (ECDHE, DHE) with AEAD ciphers only, in Mozilla's "intermediate" order.
// No static-RSA key exchange, no CBC.
inline constexpr std::string_view kCifradosTls =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305:"
    "DHE-RSA-AES128-GCM-SHA256:DHE-RSA-AES256-GCM-SHA384:DHE-RSA-CHACHA20-POLY1305";

// The server's TLS context: TLS 1.2 as both the lowest and the highest
// version, the suites of `cifrados` (OpenSSL's list syntax; empty:
// kCifradosTls) in the server's order, with the certificate (chain) and the
// private key from PEM files. Throws std::runtime_error naming the file when
// one is missing or unreadable, or when the key does not belong to the
// certificate, and when the list names no suite OpenSSL knows.
boost::asio::ssl::context CreaContextoTls(const std::filesystem::path& certificado, const std::filesystem::path& llave,
                                          std::string_view cifrados = {});

// The reasons in OpenSSL's error queue (emptied), or "error desconocido".
std::string ErrorOpenSsl();

}  // namespace quorvex
