#pragma once
// The core's process-wide set-up, made once at start before any thread that
// logs or reads the configuration exists.
#include <filesystem>

namespace quorvex {

// The installation directory, and each log line kept as the configuration
// value "Ultimo error ".
void IniciaNucleo(std::filesystem::path pDirectorio);

}  // namespace quorvex
