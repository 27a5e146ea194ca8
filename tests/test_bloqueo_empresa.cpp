#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "core/Empresa.h"
#include "db/Transaccion.h"
#include "documents/escritura/BloqueoEmpresa.h"
#include "tests/BaseEmpresaPrueba.h"
#include "tests/SincroniasWal.h"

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

// A write in turn confirms under the lock without waiting for the disk, and
// waits for it with the lock free, before it answers: the next writer need
// not wait for this one's disk, and no answer comes before its data is safe.
TEST_F(BloqueoPorBase, EscribeEnTurnoEsperaElDiscoFueraDelBloqueo) {
  using pruebas::SincroniasWal;
  // Through ODBC the driver makes its commits durable on its own.
  if (std::getenv("QUORVEX_PRUEBAS_PROVIDER") != nullptr) GTEST_SKIP() << "the syncs counted are SQLite's own";
  ASSERT_TRUE(SincroniasWal::Instala());
  Ejecuta("adDemo", "CREATE TABLE prueba(x)");
  Empresa empresa;
  empresa.ApuntaStringConeccion("adDemo", TipoSistema::Comercial);
  std::mutex* bloqueo = BloqueaEmpresa(empresa).mutex();
  ASSERT_NE(bloqueo, nullptr);
  const auto escribe = [&] {
    db::Transaccion transaccion(empresa.ConexionAbierta());
    empresa.Prepara("INSERT INTO prueba VALUES (1)")->Ejecuta();
    transaccion.Confirma();
    return SincroniasWal::Cuenta();
  };
  EscribeEnTurno(empresa, escribe);  // the log's first commit also syncs its header

  bool libreAlSincronizar = false;
  SincroniasWal::AntesDeCadaUna([&] {
    libreAlSincronizar = bloqueo->try_lock();
    if (libreAlSincronizar) bloqueo->unlock();
  });
  const int antes = SincroniasWal::Cuenta();
  const int alConfirmar = EscribeEnTurno(empresa, escribe);
  const int alResponder = SincroniasWal::Cuenta();
  SincroniasWal::AntesDeCadaUna({});
  EXPECT_EQ(alConfirmar, antes) << "the commit under the lock waited for the disk";
  EXPECT_EQ(alResponder, antes + 1) << "answered before its commit was synced";
  EXPECT_TRUE(libreAlSincronizar) << "synced while holding the lock";
}

}  // namespace
}  // namespace quorvex
