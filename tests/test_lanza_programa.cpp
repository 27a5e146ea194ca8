// The one way outside programs start: from an argument vector, detached,
// inheriting none of the server's descriptors or signal settings, leaving no
// child of ours behind; a program that cannot start is an error, not a silent
// nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/LanzaPrograma.h"
#include "tests/DirectorioTemporal.h"
#include "tests/ProgramaPrueba.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;
using pruebas::EscribeGuion;
using pruebas::EsperaArchivo;
using pruebas::Lee;

class LanzaProgramaPrueba : public pruebas::ConDirectorioTemporal {
 protected:
  // No child of this process is left, running or a zombie.
  static void SinHijos() {
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "a child of ours was left behind";
  }
};

TEST_F(LanzaProgramaPrueba, CorreEnSuCarpetaSinDescriptoresNiSenalesDelServidorYNoQuedaComoHijo) {
  const fs::path heredado = directorio_.Ruta() / "heredado";
  // Without O_CLOEXEC, and far above the descriptors the shell keeps for itself.
  const int abierto = ::open(heredado.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(abierto, 0);
  const int fd = ::fcntl(abierto, F_DUPFD, 40);
  ::close(abierto);
  ASSERT_GE(fd, 40);
  const fs::path carpeta = directorio_.Ruta() / "carpeta";
  fs::create_directory(carpeta);
  const fs::path informe = directorio_.Ruta() / "informe";
  const fs::path programa = directorio_.Ruta() / "programa";
  EscribeGuion(programa, "{ readlink /proc/$$/fd/" + std::to_string(fd) +
                             "; readlink /proc/$$/fd/0; pwd -P; "
                             // Read by the shell itself: dash blocks every signal while it forks, and a
                             // grep of its status could catch it so.
                             "while read -r l; do case $l in SigBlk*|SigIgn*) echo \"$l\";; esac; done "
                             "< /proc/$$/status; "
                             "echo \"$1\"; } > '" +
                             informe.string() + ".tmp'\nmv '" + informe.string() + ".tmp' '" + informe.string() +
                             "'\n");
  // A blocked signal and an ignored one, as a server has.
  sigset_t bloqueadas, antes;
  sigemptyset(&bloqueadas);
  sigaddset(&bloqueadas, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &bloqueadas, &antes);
  struct sigaction ignorada {
  }, anterior{};
  ignorada.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignorada, &anterior);
  LanzaPrograma({programa.string(), "uno dos"}, carpeta);
  sigaction(SIGPIPE, &anterior, nullptr);
  pthread_sigmask(SIG_SETMASK, &antes, nullptr);
  ::close(fd);

  SinHijos();
  ASSERT_TRUE(EsperaArchivo(informe));
  EXPECT_EQ(Lee(informe), "/dev/null\n" + fs::canonical(carpeta).string() +
                              "\nSigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\nuno dos\n");
}

TEST_F(LanzaProgramaPrueba, UnProgramaQueNoArrancaEsUnError) {
  const fs::path noEjecutable = directorio_.Ruta() / "texto";
  std::ofstream(noEjecutable) << "no soy un programa";
  for (const fs::path& programa : {directorio_.Ruta() / "no-existe", noEjecutable}) {
    EXPECT_THROW(LanzaPrograma({programa.string()}), std::system_error) << programa;
  }
  // A program that exists, in a working directory that does not.
  EXPECT_THROW(LanzaPrograma({"/bin/true"}, directorio_.Ruta() / "no-existe"), std::system_error);
  EXPECT_THROW(LanzaPrograma({}), std::invalid_argument);
  SinHijos();
}

TEST_F(LanzaProgramaPrueba, ProgramasQueTerminanEnseguidaNoDejanHijos) {
  for (int i = 0; i < 5; ++i) LanzaPrograma({"/bin/true"}, directorio_.Ruta());
  SinHijos();
}

}  // namespace
}  // namespace quorvex
