// Names that are not the system's own never leave their folder, and files are
// replaced whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/ArchivoEnCarpeta.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;
// Owner read and write only; also the permission bits the written file must carry.
constexpr fs::perms kLectura = fs::perms::owner_read | fs::perms::owner_write;

// Reads the whole file as raw bytes, so the comparisons see exactly what was written.
std::string Lee(const fs::path& ruta) {
  std::ifstream archivo(ruta, std::ios::binary);
  std::ostringstream texto;
  texto << archivo.rdbuf();
  return texto.str();
}

// Every file under raiz, relative to it.
std::vector<std::string> Arbol(const fs::path& raiz) {
  std::vector<std::string> archivos;
  for (const auto& e : fs::recursive_directory_iterator(raiz))
    if (!e.is_directory()) archivos.push_back(fs::relative(e.path(), raiz).string());
  return archivos;
}

class ArchivoEnCarpeta : public pruebas::ConDirectorioTemporal {
 protected:
  // Each test starts with the nested folder a/carpeta existing and empty.
  void SetUp() override { fs::create_directories(Carpeta()); }
  fs::path Carpeta() const { return directorio_.Ruta() / "a" / "carpeta"; }
};

TEST_F(ArchivoEnCarpeta, UnNombreQueSaldriaDeLaCarpetaSeRechaza) {
  // Each name is empty, a dot name, or contains a slash, a backslash, a drive prefix, a newline or
  // a NUL byte.
  const std::string hostiles[] = {
      "",         ".",         "..",        "../fuera.ovpn", "../../fuera", "/etc/passwd", "/tmp/x.bat",
      "a/b.ovpn", "a\\b.ovpn", "..\\fuera", "C:\\fuera.bat", "sub/",        "x\nremote y", std::string("x\0y", 3),
  };
  for (const std::string& nombre : hostiles) {
    EXPECT_FALSE(NombreArchivoSeguro(nombre)) << nombre;
    // The name alone must cause std::invalid_argument, before anything is written.
    EXPECT_THROW(EscribeEnCarpeta(Carpeta(), nombre, "contenido", kLectura), std::invalid_argument) << nombre;
  }
  auto escritos = Arbol(directorio_.Ruta());
  // configuracion.db is left out of the check; every other file found would come from a rejected
  // write.
  std::erase(escritos, "configuracion.db");
  // escritos.front() is evaluated only when the expectation fails, so it is never called on an
  // empty vector.
  EXPECT_TRUE(escritos.empty()) << "nothing was written anywhere: " << escritos.front();

  // Dots inside a name are only a name.
  for (const std::string nombre : {"Sucursal-01.bat", "..ovpn", "a..b", "Sucursal 01 ñ.ovpn"}) {
    EXPECT_TRUE(NombreArchivoSeguro(nombre)) << nombre;
    // The returned path is the name joined to the folder.
    EXPECT_EQ(EscribeEnCarpeta(Carpeta(), nombre, "x", kLectura), Carpeta() / nombre);
    EXPECT_EQ(Lee(Carpeta() / nombre), "x");
  }
}

TEST_F(ArchivoEnCarpeta, SeReemplazaEntero_UnEnlaceNoSeSigue) {
  const fs::path ajeno = directorio_.Ruta() / "ajeno.txt";
  std::ofstream(ajeno) << "ajeno";
  // The target name starts as a symbolic link to a file outside the folder.
  fs::create_symlink(ajeno, Carpeta() / "Tarnlink.ovpn");

  EscribeEnCarpeta(Carpeta(), "Tarnlink.ovpn", "perfil nuevo", kLectura);
  // The link's target keeps its content: the write replaced the link itself instead of writing
  // through it.
  EXPECT_EQ(Lee(ajeno), "ajeno");
  EXPECT_FALSE(fs::is_symlink(Carpeta() / "Tarnlink.ovpn"));
  EXPECT_EQ(Lee(Carpeta() / "Tarnlink.ovpn"), "perfil nuevo");
  // Only the permission bits are compared, against owner read and write.
  EXPECT_EQ(fs::status(Carpeta() / "Tarnlink.ovpn").permissions() & fs::perms::all, kLectura);

  EscribeEnCarpeta(Carpeta(), "Tarnlink.ovpn", "otra vez", kLectura);
  EXPECT_EQ(Lee(Carpeta() / "Tarnlink.ovpn"), "otra vez");
  // After a second replacement the folder holds exactly one file, so no temporary copy stays
  // behind.
  EXPECT_EQ(Arbol(Carpeta()), std::vector<std::string>{"Tarnlink.ovpn"}) << "no temporary file left";
}

TEST_F(ArchivoEnCarpeta, UnaEscrituraFallidaNoDejaRastro) {
  // A missing folder is a system error, not std::invalid_argument, since the name itself is
  // acceptable.
  EXPECT_THROW(EscribeEnCarpeta(directorio_.Ruta() / "no-existe", "perfil.ovpn", "x", kLectura), std::system_error);
  // A non-empty directory occupies the target name, so the final replacement cannot succeed.
  fs::create_directories(Carpeta() / "perfil.ovpn" / "dentro");
  EXPECT_THROW(EscribeEnCarpeta(Carpeta(), "perfil.ovpn", "x", kLectura), std::system_error);
  EXPECT_TRUE(fs::is_directory(Carpeta() / "perfil.ovpn" / "dentro"));
  // Arbol skips directories, so an empty result means no stray file was left beside perfil.ovpn.
  EXPECT_TRUE(Arbol(Carpeta()).empty()) << "no temporary file left";
}

}  // namespace
}  // namespace quorvex
