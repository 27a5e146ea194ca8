#include "core/LanzaPrograma.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <stdexcept>
#include <system_error>

namespace quorvex {

namespace {

// Only async-signal-safe calls between fork and exec: the caller has threads.
[[noreturn]] void Avisa(int aviso) {
  const int error = errno;
  [[maybe_unused]] const ssize_t n = ::write(aviso, &error, sizeof error);
  ::_exit(127);
}

// The server ignores or handles signals of its own (SIGPIPE among them); an
// ignored signal would stay ignored across exec.
void SenalesPredeterminadas() {
  struct sigaction predeterminada {};
  predeterminada.sa_handler = SIG_DFL;
  for (int senal = 1; senal < NSIG; ++senal)
    if (senal != SIGKILL && senal != SIGSTOP) sigaction(senal, &predeterminada, nullptr);
  sigset_t ninguna;
  sigemptyset(&ninguna);
  sigprocmask(SIG_SETMASK, &ninguna, nullptr);
}

[[noreturn]] void EjecutaNieto(char* const argv[], const char* directorio, int nulo, int aviso) {
  SenalesPredeterminadas();
  for (int fd = 0; fd <= 2; ++fd)
    if (::dup2(nulo, fd) < 0) Avisa(aviso);
  // The notice pipe goes to descriptor 3, closed by a successful exec; every
  // other inherited descriptor (listening sockets, databases) is closed now.
  if (aviso != 3 && ::dup3(aviso, 3, O_CLOEXEC) < 0) Avisa(aviso);
  if (::close_range(4, UINT_MAX, 0) != 0)
    for (int fd = 4; fd < 4096; ++fd) ::close(fd);  // a kernel without close_range
  if (directorio != nullptr && ::chdir(directorio) != 0) Avisa(3);
  ::execv(argv[0], argv);
  Avisa(3);
}

}  // namespace

void LanzaPrograma(const std::vector<std::string>& pArgumentos, const std::filesystem::path& pDirectorio) {
  if (pArgumentos.empty()) throw std::invalid_argument("LanzaPrograma sin programa");
  std::vector<char*> argv;
  for (const std::string& a : pArgumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const char* directorio = pDirectorio.empty() ? nullptr : pDirectorio.c_str();

  const int nulo = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nulo < 0) throw std::system_error(errno, std::generic_category(), "/dev/null");
  int tubo[2];
  if (::pipe2(tubo, O_CLOEXEC) != 0) {
    const int error = errno;
    ::close(nulo);
    throw std::system_error(error, std::generic_category(), "pipe");
  }
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    ::close(tubo[0]);
    ::setsid();
    const pid_t nieto = ::fork();
    if (nieto < 0) Avisa(tubo[1]);
    if (nieto == 0) EjecutaNieto(argv.data(), directorio, nulo, tubo[1]);
    ::_exit(0);
  }
  const int errorFork = errno;
  ::close(tubo[1]);
  ::close(nulo);
  if (hijo < 0) {
    ::close(tubo[0]);
    throw std::system_error(errorFork, std::generic_category(), "fork");
  }
  while (::waitpid(hijo, nullptr, 0) < 0 && errno == EINTR) {
  }
  // End of file: the program replaced the grandchild. An errno: it did not.
  int error = 0;
  ssize_t leido;
  while ((leido = ::read(tubo[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(tubo[0]);
  if (leido > 0) throw std::system_error(error, std::generic_category(), pArgumentos[0]);
}

}  // namespace quorvex
