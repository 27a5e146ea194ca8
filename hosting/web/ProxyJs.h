#pragma once
// The JavaScript client proxy "serverfunctions.js": one constructor for the
// server class with one function per remote method, plus the methods' metadata,
// both in catalogue order.
#include <string>
#include <string_view>

namespace quorvex {

inline constexpr std::string_view kNombreProxyJs = "serverfunctions.js";

std::string GeneraProxyJs();

// The proxy as the web module serves it: generated once, kept in memory for
// the process's life (the catalogue never changes while it runs). Thread-safe.
const std::string& ProxyJs();

}  // namespace quorvex
