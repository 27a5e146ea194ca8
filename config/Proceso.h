#pragma once
// Starting an outside program that outlives the call (the OpenVPN client):
// from an argument vector, never through a shell, so no text of the
// configuration or of a service is ever read as a command.
#include <string>
#include <vector>

namespace quorvex {

// Runs argumentos[0] (a path) with the whole vector as its arguments, in a
// session of its own, detached: the system's init process adopts and reaps
// it, so the caller neither waits for it nor leaves a zombie behind. Its
// standard input and output are /dev/null; it inherits no other open file and
// no blocked signal of the caller. Returns once the program has replaced the
// child. Raises std::system_error when it cannot be started (a missing or
// non-executable file included), std::invalid_argument for an empty vector.
// Any thread.
void LanzaDesprendido(const std::vector<std::string>& argumentos);

}  // namespace quorvex
