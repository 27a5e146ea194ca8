// The shared mapping of a write-ahead log reads only what this process knows
// is in the file, shows the file's bytes as they are now, and is one per file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "db/MapaWal.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex::db {
namespace {

class MapaWalPrueba : public pruebas::ConDirectorioTemporal {
 protected:
  // As another process would: the mapping does not hear of it.
  static void Escribe(const std::string& ruta, off_t desde, const std::string& bytes) {
    const int fd = open(ruta.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(pwrite(fd, bytes.data(), bytes.size(), desde), static_cast<ssize_t>(bytes.size()));
    close(fd);
  }
  // What the mapping answers for [desde, desde + largo); nullopt when it
  // leaves the read to the file.
  static std::optional<std::string> Lee(const MapaWal& mapa, std::int64_t desde, std::size_t largo) {
    std::string leido(largo, '\0');
    if (!mapa.Lee(leido.data(), largo, desde)) return std::nullopt;
    return leido;
  }

  std::string ruta_ = (directorio_.Ruta() / "empresa.db-wal").string();
};

TEST_F(MapaWalPrueba, LeeSoloLoQueSabeQueEstaEnElArchivo) {
  Escribe(ruta_, 0, std::string(4096, 'a'));
  const auto mapa = MapaWal::De(ruta_.c_str());
  ASSERT_NE(mapa, nullptr);
  EXPECT_EQ(Lee(*mapa, 0, 4096), std::string(4096, 'a'));
  EXPECT_EQ(Lee(*mapa, 4000, 200), std::nullopt) << "past the file's end";
  EXPECT_EQ(Lee(*mapa, -1, 1), std::nullopt);

  Escribe(ruta_, 4096, std::string(4096, 'b'));
  EXPECT_EQ(Lee(*mapa, 4096, 4096), std::nullopt) << "grown by another process";
  mapa->Escrito(8192);
  EXPECT_EQ(Lee(*mapa, 4096, 4096), std::string(4096, 'b'));

  Escribe(ruta_, 0, std::string(4096, 'c'));
  EXPECT_EQ(Lee(*mapa, 0, 4096), std::string(4096, 'c')) << "rewritten in place, as a restarted log is";

  mapa->Truncado(4096);
  ASSERT_EQ(truncate(ruta_.c_str(), 4096), 0);
  EXPECT_EQ(Lee(*mapa, 4096, 4096), std::nullopt) << "cut: touching it would raise SIGBUS";
  mapa->Escrito(2048);
  EXPECT_EQ(Lee(*mapa, 2048, 4096), std::nullopt) << "a shorter write does not undo the cut";
}

TEST_F(MapaWalPrueba, NadaMasAllaDeLoMapeado) {
  Escribe(ruta_, 0, std::string(3 * 4096, 'a'));
  const auto mapa = MapaWal::De(ruta_.c_str(), 8192);
  ASSERT_NE(mapa, nullptr);
  EXPECT_EQ(Lee(*mapa, 4096, 4096), std::string(4096, 'a'));
  EXPECT_EQ(Lee(*mapa, 8192, 4096), std::nullopt);
  EXPECT_EQ(Lee(*mapa, 4096, 8192), std::nullopt);
}

TEST_F(MapaWalPrueba, UnoPorArchivo) {
  EXPECT_EQ(MapaWal::De(ruta_.c_str()), nullptr) << "no file yet";
  Escribe(ruta_, 0, "uno");
  const auto mapa = MapaWal::De(ruta_.c_str());
  ASSERT_NE(mapa, nullptr);
  EXPECT_EQ(MapaWal::De(ruta_.c_str()), mapa);

  const std::string otra = (directorio_.Ruta() / "otra").string();
  Escribe(otra, 0, "dos");
  std::filesystem::rename(otra, ruta_);
  const auto nuevo = MapaWal::De(ruta_.c_str());
  ASSERT_NE(nuevo, nullptr);
  EXPECT_NE(nuevo, mapa) << "another file in its place";
  EXPECT_EQ(Lee(*nuevo, 0, 3), "dos");
  EXPECT_EQ(Lee(*mapa, 0, 3), "uno") << "the old file, still held";
}

}  // namespace
}  // namespace quorvex::db
