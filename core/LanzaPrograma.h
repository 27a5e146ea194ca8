#pragma once
// Starting an outside program that outlives the call (the stamping program,
// the OpenVPN client): from an argument vector, never through a shell, so no
// character of an argument or of the configuration can change what runs.
#include <filesystem>
#include <string>
#include <vector>

namespace quorvex {

// Runs pArgumentos[0] (a path) with the whole vector as its arguments (argv[0]
// included) in the working directory pDirectorio (the current one when
// empty), in a session of its own, detached: the system's init process adopts
// and reaps it, so the caller neither waits for it nor leaves a zombie behind,
// and no thread waits for it. It gets the process's environment, /dev/null as
// standard input, output and error, no other open file of the caller, no
// blocked signal and every signal at its default disposition. Returns once the
// program has replaced the child. Raises std::system_error when it cannot be
// started (a missing or non-executable file, a bad working directory
// included), std::invalid_argument for an empty vector. Any thread.
void LanzaPrograma(const std::vector<std::string>& pArgumentos, const std::filesystem::path& pDirectorio = {});

}  // namespace quorvex
