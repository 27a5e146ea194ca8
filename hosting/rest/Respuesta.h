#pragma once
// An answer as the dispatchers hand it to the connection that writes it.
#include <boost/beast/http.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace quorvex {

// A body produced piece by piece, so an answer of any size is sent without
// being held whole in memory.
class FuenteCuerpo {
 public:
  virtual ~FuenteCuerpo() = default;
  // The next piece, valid until the following call; empty at the end.
  // Throws std::runtime_error when the data cannot be read.
  virtual std::string_view Siguiente() = 0;
  // True once Siguiente has handed out the last non-empty piece, when the
  // source knows it: the connection then sends the end of the body with that
  // piece, one write fewer (a small answer is one piece).
  virtual bool Terminada() const { return false; }
};

// A body already whole, shared with whoever else keeps it: one piece.
class CuerpoTexto final : public FuenteCuerpo {
 public:
  explicit CuerpoTexto(std::shared_ptr<const std::string> texto) : texto_(std::move(texto)) {}
  std::string_view Siguiente() override {
    if (dado_) return {};
    dado_ = true;
    return *texto_;
  }
  bool Terminada() const override { return dado_; }

 private:
  std::shared_ptr<const std::string> texto_;
  bool dado_ = false;
};

struct Respuesta {
  // Status, headers and, unless flujo is set, the whole body.
  boost::beast::http::response<boost::beast::http::string_body> http;
  // When set the body comes from here (chunked transfer encoding).
  std::unique_ptr<FuenteCuerpo> flujo;
};

inline constexpr const char* kTipoJson = "application/json";

// A complete JSON answer.
Respuesta RespuestaJson(boost::beast::http::status estado, std::string cuerpo);

}  // namespace quorvex
