/*
 * Checks SolicitaTerminacion: it calls the handler set by FijaTerminacion and logs nothing, and
 * with no handler it only writes a line to today's log in the test directory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "DirectorioTemporal.h"
#include "core/Bitacora.h"
#include "core/Terminacion.h"

namespace quorvex {
namespace {

class Terminacion : public pruebas::ConDirectorioTemporal {
 protected:
  // Clears the handler so a lambda capturing a finished test's locals is never called later.
  ~Terminacion() override { FijaTerminacion(nullptr); }

  std::string TextoBitacora() const {
    // The log's name comes from the current time.
    std::ifstream archivo(directorio_.Ruta() / NombreArchivoBitacora(std::chrono::system_clock::now()));
    return {std::istreambuf_iterator<char>(archivo), {}};
  }
};

TEST_F(Terminacion, LlamaAlManejadorInstalado) {
  int llamadas = 0;
  FijaTerminacion([&] { ++llamadas; });
  SolicitaTerminacion();
  EXPECT_EQ(llamadas, 1);
  EXPECT_EQ(TextoBitacora(), "");
}

TEST_F(Terminacion, SinManejadorSoloLaAnota) {
  FijaTerminacion(nullptr);
  SolicitaTerminacion();
  EXPECT_NE(TextoBitacora().find("Se pidió terminar la aplicación"), std::string::npos) << TextoBitacora();
}

}  // namespace
}  // namespace quorvex
