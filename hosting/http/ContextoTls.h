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

// Has OpenSSL allocate through functions that return at once for a null
// pointer. Emptying OpenSSL's error queue frees its 32 slots' texts whether
// there are any or not: through jemalloc's free, which looks the pointer up
// before testing it for null. Under Asio's TLS stream, which emptied the
// queue before every operation, these functions cut 7.5 % of a DameToken's
// instructions; under ours (FlujoTls.h), which empties it after a failure
// only, 0.6 % (callgrind over one connection). Only possible before
// OpenSSL's first allocation, which Asio's static initialisation makes: the
// executables call it from a constructor that runs ahead of the ordinary
// ones. False when too late.
bool PreparaMemoriaOpenSsl();

// The reasons in OpenSSL's error queue (emptied), or "error desconocido".
std::string ErrorOpenSsl();

}  // namespace quorvex
