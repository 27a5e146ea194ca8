#pragma once
#include <stdexcept>
#include <string>

namespace quorvex {

// A call the REST transport refuses before or instead of running the method
// (bad path, unknown method, unconvertible argument): status 500 with the
// message in {"error":...}.
class ErrorTransporte : public std::runtime_error {
 public:
  explicit ErrorTransporte(const std::string& mensaje) : std::runtime_error(mensaje), mensaje_(mensaje) {}
  // The whole message: what() ends at the first NUL, and an echoed argument may hold one.
  const std::string& Mensaje() const { return mensaje_; }

 private:
  std::string mensaje_;
};

// A request malformed beyond what the transport answers with 500 (unusable
// encoding, a body nested too deep to read): status 400, same body form.
class ErrorPeticion : public ErrorTransporte {
 public:
  using ErrorTransporte::ErrorTransporte;
};

}  // namespace quorvex
