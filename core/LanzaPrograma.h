#pragma once
// Starting an outside program without waiting for it (the stamping program):
// the program gets its arguments as a vector, never through a shell, so no
// character of an argument can change what runs; and every started child is
// reaped when it ends, so a long-running server collects no zombie processes.
#include <filesystem>
#include <string>
#include <vector>

namespace quorvex {

// Starts pPrograma with pArgumentos (argv[1] onward; argv[0] is the program's
// path) in the working directory pDirectorio (the current one when empty),
// with the process's environment, default signal dispositions and no blocked
// signals. Returns at once: true when the program started, false (logged)
// when it could not be (missing, not executable, bad directory). A detached
// thread waits for the child to end. Safe from any thread; never throws
// beyond std::bad_alloc and std::system_error (no thread could be started,
// in which case the child has already been reaped).
bool LanzaPrograma(const std::filesystem::path& pPrograma, const std::vector<std::string>& pArgumentos,
                   const std::filesystem::path& pDirectorio);

}  // namespace quorvex
