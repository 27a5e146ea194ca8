#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "db/Interrupcion.h"
#include "db/Sqlite.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex::db {
namespace {

// Counts for ever: only an interruption ends it.
constexpr const char* kSinFin = "WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";

class Interrumpida : public pruebas::ConDirectorioTemporal {
 protected:
  void SetUp() override {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(archivo_.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t (a INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }

  // The message a statement run under `interrupcion` on its own thread ends with.
  std::future<std::string> Corre(Interrupcion& interrupcion, const char* sql) {
    return std::async(std::launch::async, [this, &interrupcion, sql] {
      Interrupcion::Ambito ambito(interrupcion);
      ConexionSqlite conexion(archivo_.string());
      try {
        auto sentencia = conexion.Prepara(sql);
        sentencia->Abre().Siguiente();
        return std::string("terminó");
      } catch (const Error& e) {
        return std::string(e.what());
      }
    });
  }

  std::filesystem::path archivo_ = directorio_.Ruta() / "empresa.db";
};

// Whether the stop comes before the statement starts or while it runs, the
// statement ends with the same message.
TEST_F(Interrumpida, AlDetenerseElServidorLaSentenciaEnCursoTermina) {
  for (const auto espera : {std::chrono::milliseconds(0), std::chrono::milliseconds(200)}) {
    Interrupcion interrupcion;
    auto resultado = Corre(interrupcion, kSinFin);
    std::this_thread::sleep_for(espera);
    interrupcion.Interrumpe();
    EXPECT_EQ(resultado.get(), "La sentencia se interrumpió porque el servidor se detiene");
  }
}

TEST_F(Interrumpida, UnaSentenciaQuePasaSuLimiteSeCorta) {
  Interrupcion interrupcion(std::chrono::milliseconds(100));
  EXPECT_EQ(Corre(interrupcion, kSinFin).get(), "La sentencia excedió el límite de tiempo (100 ms)");
  // The limit is per statement: a short one after it runs.
  EXPECT_EQ(Corre(interrupcion, "SELECT count(*) FROM t").get(), "terminó");
}

TEST_F(Interrumpida, FueraDeUnServidorNadaSeCorta) {
  ConexionSqlite conexion(archivo_.string());
  auto sentencia = conexion.Prepara(
      "WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 200000) "
      "SELECT count(*) FROM c");
  Cursor& fila = sentencia->Abre();
  ASSERT_TRUE(fila.Siguiente());
  EXPECT_EQ(fila.Entero(0), 200000);
  EXPECT_FALSE(EjecucionInterrumpida());
}

// ODBC's cancellation: what is registered while it runs is called by the stop;
// what ended before is not; once stopped, a new one is refused.
TEST(EnCurso, LaDetencionCancelaLoQueCorreYRechazaLoNuevo) {
  Interrupcion interrupcion;
  Interrupcion::Ambito ambito(interrupcion);
  int canceladaTerminada = 0;
  int canceladaEnCurso = 0;
  {
    EnCurso terminada([&] { ++canceladaTerminada; });
  }
  {
    EnCurso enCurso([&] { ++canceladaEnCurso; });
    EXPECT_FALSE(EjecucionInterrumpida());
    interrupcion.Interrumpe();
    EXPECT_TRUE(EjecucionInterrumpida());
  }
  EXPECT_EQ(canceladaTerminada, 0);
  EXPECT_EQ(canceladaEnCurso, 1);
  EXPECT_THROW(EnCurso([] {}), Error);
}

}  // namespace
}  // namespace quorvex::db
