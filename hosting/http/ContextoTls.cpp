/*
 * Builds the server's TLS context and offers two OpenSSL helpers. PreparaMemoriaOpenSsl routes
 * OpenSSL's allocations through malloc, realloc and free. ErrorOpenSsl drains OpenSSL's error
 * queue into one message. CreaContextoTls checks that both files exist, pins TLS 1.2, sets the
 * ciphers and options, loads the chain and key and checks that they match, throwing
 * std::runtime_error at the first failure.
 */
#include "hosting/http/ContextoTls.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace quorvex {

namespace ssl = boost::asio::ssl;

namespace {

// As OpenSSL's own: no block for a size of zero.
void* Reserva(std::size_t largo, const char*, int) { return largo == 0 ? nullptr : std::malloc(largo); }

void Libera(void* bloque, const char*, int) {
  if (bloque != nullptr) std::free(bloque);
}

// A null block means a new allocation, and a zero size frees and returns null, rather than leaving
// zero to realloc's implementation-defined result.
void* Redimensiona(void* bloque, std::size_t largo, const char* archivo, int linea) {
  if (bloque == nullptr) return Reserva(largo, archivo, linea);
  if (largo == 0) {
    std::free(bloque);
    return nullptr;
  }
  return std::realloc(bloque, largo);
}

}  // namespace

// Returns false once OpenSSL has already allocated memory, so it must run before any other OpenSSL
// use.
bool PreparaMemoriaOpenSsl() { return CRYPTO_set_mem_functions(Reserva, Redimensiona, Libera) == 1; }

std::string ErrorOpenSsl() {
  std::string texto;
  // Each ERR_get_error removes one code; a zero code means the queue is empty and ends the loop.
  while (const unsigned long codigo = ERR_get_error()) {
    char linea[256];
    // Truncates a long message to fit the 256-byte buffer, NUL included.
    ERR_error_string_n(codigo, linea, sizeof linea);
    if (!texto.empty()) texto += "; ";
    texto += linea;
  }
  return texto.empty() ? "error desconocido" : texto;
}

namespace {

// The error_code overload turns a missing file or an unreadable directory into a "not found"
// message instead of a filesystem_error.
void ExigeArchivo(const std::filesystem::path& archivo, const std::string& que) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(archivo, error))
    throw std::runtime_error("No se encontró " + que + " " + archivo.string());
}

std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> LeeLlave(const std::filesystem::path& archivo) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(archivo.c_str(), "r"), &BIO_free);
  EVP_PKEY* llave = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
  if (llave == nullptr)
    throw std::runtime_error("No se pudo leer la llave privada " + archivo.string() + ": " + ErrorOpenSsl());
  return {llave, &EVP_PKEY_free};
}

}  // namespace

ssl::context CreaContextoTls(const std::filesystem::path& certificado, const std::filesystem::path& llave,
                             std::string_view cifrados) {
  ExigeArchivo(certificado, "el certificado");
  ExigeArchivo(llave, "la llave privada");
  // Stale errors are cleared so messages report only this context's failures.
  ERR_clear_error();

  ssl::context contexto(ssl::context::tls_server);
  SSL_CTX* ctx = contexto.native_handle();
  // Equal minimum and maximum allow TLS 1.2 alone.
  if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1 ||
      SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION) != 1)
    throw std::runtime_error("No se pudo limitar el servidor a TLS 1.2: " + ErrorOpenSsl());
  contexto.set_options(ssl::context::default_workarounds | ssl::context::no_compression | ssl::context::single_dh_use);
  // An empty list takes kCifradosTls; the copy supplies the NUL terminator that OpenSSL needs.
  const std::string lista(cifrados.empty() ? kCifradosTls : cifrados);
  if (SSL_CTX_set_cipher_list(ctx, lista.c_str()) != 1)
    throw std::runtime_error("Lista de cifrados TLS no válida: " + lista + ": " + ErrorOpenSsl());
  // The server's order decides, so that a site's longer list still prefers its first suites.
  SSL_CTX_set_options(ctx, SSL_OP_CIPHER_SERVER_PREFERENCE);
  // DHE suites with parameters sized to the certificate's key.
  SSL_CTX_set_dh_auto(ctx, 1);
  // An idle connection gives its 34 KB of read and write buffers back.
  SSL_CTX_set_mode(ctx, SSL_MODE_RELEASE_BUFFERS);

  // The file holds the server certificate first, then any intermediate certificates.
  if (SSL_CTX_use_certificate_chain_file(ctx, certificado.c_str()) != 1)
    throw std::runtime_error("No se pudo leer el certificado " + certificado.string() + ": " + ErrorOpenSsl());
  const auto privada = LeeLlave(llave);
  // The check confirms that the key belongs to the certificate; the queue is cleared because the
  // message already names the mismatch.
  if (SSL_CTX_use_PrivateKey(ctx, privada.get()) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
    ERR_clear_error();
    throw std::runtime_error("La llave privada " + llave.string() + " no corresponde al certificado " +
                             certificado.string());
  }
  return contexto;
}

}  // namespace quorvex
