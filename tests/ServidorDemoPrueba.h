#pragma once
// Fixture for end-to-end tests: the installation the demo command makes, in a
// temporary directory, with "RutaSDK" at the folder of our SDK library, served
// over HTTPS on a free port. As at the server's start, QUORVEX_HOME names the
// installation for the library. The SDK bridge is the process's own: it is
// closed and unloaded afterwards, so the next test loads what it names.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "core/Registro.h"
#include "core/Token.h"
#include "hosting/http/ServidorHttps.h"
#include "hosting/servicio/ComandoDemo.h"
#include "sdk/MetodosSDKContpaq.h"
#include "tests/ClienteHttpsPrueba.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex::pruebas {

// The folder of the SDK library that the build makes.
inline std::filesystem::path CarpetaSdk() { return std::filesystem::path(QUORVEX_LIBRERIA_SDK).parent_path(); }

class ConServidorDemo : public ConDirectorioTemporal {
 protected:
  void SetUp() override {
    TokenAcceso::Global().Fija("111111111", "222222222");
    std::ostringstream salida;
    ASSERT_EQ(ComandoDemo(directorio_.Ruta(), CarpetaSdk(), salida, salida), 0) << salida.str();
    setenv("QUORVEX_HOME", directorio_.Ruta().c_str(), 1);
    FormMetodosSDKContpaq().ConectaDLL();
    servidor_.emplace(OpcionesServidor{.directorio = directorio_.Ruta()});
    servidor_->Start(0);
  }
  void TearDown() override {
    servidor_.reset();
    FormMetodosSDKContpaq().CierraSDKEmpresa();
    GuardaDatoRegestry("RutaSDK", "");
    FormMetodosSDKContpaq().ConectaDLL();
    unsetenv("QUORVEX_HOME");
  }

  std::optional<ServidorHttps> servidor_;
  ContextoCliente contexto_;
};

}  // namespace quorvex::pruebas
