#include "core/LanzaPrograma.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "core/Bitacora.h"

extern char** environ;

namespace quorvex {

namespace {

void Recoge(pid_t pid) {
  int estado = 0;
  while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
}

// The spawn settings, released on every path.
class Preparativos {
 public:
  Preparativos() {
    posix_spawn_file_actions_init(&acciones_);
    posix_spawnattr_init(&atributos_);
  }
  ~Preparativos() {
    posix_spawnattr_destroy(&atributos_);
    posix_spawn_file_actions_destroy(&acciones_);
  }
  Preparativos(const Preparativos&) = delete;
  Preparativos& operator=(const Preparativos&) = delete;

  posix_spawn_file_actions_t acciones_;
  posix_spawnattr_t atributos_;
};

}  // namespace

bool LanzaPrograma(const std::filesystem::path& pPrograma, const std::vector<std::string>& pArgumentos,
                   const std::filesystem::path& pDirectorio) {
  std::vector<std::string> textos{pPrograma.string()};
  textos.insert(textos.end(), pArgumentos.begin(), pArgumentos.end());
  std::vector<char*> argv;
  for (std::string& texto : textos) argv.push_back(texto.data());
  argv.push_back(nullptr);

  Preparativos p;
  if (!pDirectorio.empty()) {
    if (const int error = posix_spawn_file_actions_addchdir_np(&p.acciones_, pDirectorio.c_str())) {
      Bitacora("No se pudo iniciar " + textos[0] + ": " + std::strerror(error));
      return false;
    }
  }
  // The server's threads block or handle signals of their own; the program
  // starts as if from a shell.
  sigset_t ninguna;
  sigset_t todas;
  sigemptyset(&ninguna);
  sigfillset(&todas);
  posix_spawnattr_setsigmask(&p.atributos_, &ninguna);
  posix_spawnattr_setsigdefault(&p.atributos_, &todas);
  posix_spawnattr_setflags(&p.atributos_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &p.acciones_, &p.atributos_, argv.data(), environ);
  if (error != 0) {
    Bitacora("No se pudo iniciar " + textos[0] + ": " + std::strerror(error));
    return false;
  }
  try {
    std::thread(Recoge, pid).detach();
  } catch (const std::system_error&) {
    Recoge(pid);
    throw;
  }
  return true;
}

}  // namespace quorvex
