#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "core/Empresa.h"
#include "documents/escritura/BloqueoEmpresa.h"
#include "tests/BaseEmpresaPrueba.h"

namespace quorvex {
namespace {

class BloqueoPorBase : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    ConBaseEmpresa::SetUp();
    Crea("adDemo", "comercial", "");
    Crea("otra", "comercial", "");
  }

  // The mutex that the company lock of `nombre` takes; nullptr for none.
  static std::mutex* MutexDe(const std::string& nombre) {
    Empresa empresa;
    empresa.ApuntaStringConeccion(nombre, TipoSistema::Comercial);
    return BloqueaEmpresa(empresa).mutex();
  }
};

// Writers of one database take turns however each one spells its name; a
// name that opens nothing takes no lock, so made-up names add no entries.
TEST_F(BloqueoPorBase, UnSoloBloqueoPorBaseDeDatos) {
  std::mutex* adDemo = MutexDe("adDemo");
  ASSERT_NE(adDemo, nullptr);
  for (const char* nombre : {"ADDEMO", "addemo", "AdDemo"}) EXPECT_EQ(MutexDe(nombre), adDemo) << nombre;
  EXPECT_NE(MutexDe("otra"), adDemo);
  EXPECT_NE(MutexDe("otra"), nullptr);
  EXPECT_EQ(MutexDe("noexiste"), nullptr);
  EXPECT_EQ(MutexDe("adDemo;Provider=Otro"), nullptr);
}

}  // namespace
}  // namespace quorvex
