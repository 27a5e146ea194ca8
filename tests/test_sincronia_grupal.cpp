// Log syncs shared by the writers of one file: a commit is answered only once
// a sync that started after it was written succeeded, and one sync covers
// every commit written before it began.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <future>
#include <thread>

#include "db/SincroniaGrupal.h"

namespace quorvex::db {
namespace {

// A sync that holds until released, so that others write meanwhile.
struct SincroniaRetenida {
  std::promise<void> empezada;
  std::promise<void> suelta;
  std::shared_future<void> sueltaFutura = suelta.get_future().share();
  int resultado = SQLITE_OK;
  int operator()() {
    empezada.set_value();
    sueltaFutura.wait();
    return resultado;
  }
};

TEST(SincroniaGrupal, UnaSincroniaCubreTodoLoEscritoAntesDeEmpezar) {
  SincroniaGrupal grupo;
  std::atomic<int> sincronias = 0;
  const auto cuenta = [&] { return ++sincronias, SQLITE_OK; };
  SincroniaRetenida retenida;
  const std::uint64_t primera = grupo.Escrita();
  auto a =
      std::async(std::launch::async, [&] { return grupo.Asegura(primera, [&] { return ++sincronias, retenida(); }); });
  retenida.empezada.get_future().wait();
  // Written after that sync began: it covers neither.
  const std::uint64_t segunda = grupo.Escrita();
  const std::uint64_t tercera = grupo.Escrita();
  auto b = std::async(std::launch::async, [&] { return grupo.Asegura(segunda, cuenta); });
  retenida.suelta.set_value();
  EXPECT_EQ(a.get(), SQLITE_OK);
  EXPECT_EQ(b.get(), SQLITE_OK);
  EXPECT_EQ(sincronias, 2);
  EXPECT_EQ(grupo.Asegura(tercera, cuenta), SQLITE_OK);
  EXPECT_EQ(sincronias, 2) << "the second's sync covered the third, written before it began";
}

// A failed sync covers nothing: its writer gets the error, and one that
// waited on it syncs for itself.
TEST(SincroniaGrupal, UnaSincroniaFallidaNoCubreANadie) {
  SincroniaGrupal grupo;
  SincroniaRetenida fallida;
  fallida.resultado = SQLITE_IOERR_FSYNC;
  const std::uint64_t primera = grupo.Escrita();
  const std::uint64_t segunda = grupo.Escrita();
  auto a = std::async(std::launch::async, [&] { return grupo.Asegura(primera, std::ref(fallida)); });
  fallida.empezada.get_future().wait();
  std::atomic<int> propias = 0;
  auto b = std::async(std::launch::async, [&] { return grupo.Asegura(segunda, [&] { return ++propias, SQLITE_OK; }); });
  fallida.suelta.set_value();
  EXPECT_EQ(a.get(), SQLITE_IOERR_FSYNC);
  EXPECT_EQ(b.get(), SQLITE_OK);
  EXPECT_EQ(propias, 1);
}

TEST(SincroniaGrupal, UnaPorArchivoMientrasAlguienLaTiene) {
  const IdentidadArchivo uno{1, 10};
  const IdentidadArchivo otro{1, 11};
  auto a = SincroniaGrupalDe(uno);
  EXPECT_EQ(SincroniaGrupalDe(uno), a);
  EXPECT_NE(SincroniaGrupalDe(otro), a);
}

}  // namespace
}  // namespace quorvex::db
