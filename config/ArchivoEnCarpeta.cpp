/*
 * Keeps file names inside a single folder and replaces files there whole or not at all.
 * NombreArchivoSeguro judges a name, ArchivoEnCarpeta joins it to the folder or throws, and
 * EscribeEnCarpeta uses that path as the target of a write that goes into a temporary file of the
 * same folder, is synced, and is then renamed over the target. A Temporal owns the temporary's
 * descriptor and name, so every exit after it is created, thrown errors included, closes the
 * descriptor and removes the file unless the rename succeeded. No state is shared between calls.
 */
#include "config/ArchivoEnCarpeta.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quorvex {

namespace {

// Wraps the current errno, so it must be called right after the failing system call.
[[noreturn]] void Falla(const std::string& que) { throw std::system_error(errno, std::generic_category(), que); }

// Removes the temporary file unless it was renamed into place.
struct Temporal {
  std::string ruta;
  int fd = -1;
  bool colocado = false;
  ~Temporal() {
    if (fd >= 0) ::close(fd);
    if (!colocado) ::unlink(ruta.c_str());
  }
};

}  // namespace

bool NombreArchivoSeguro(std::string_view nombre) {
  if (nombre.empty() || nombre == "." || nombre == "..") return false;
  for (const char c : nombre)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

std::filesystem::path ArchivoEnCarpeta(const std::filesystem::path& carpeta, std::string_view nombre) {
  if (!NombreArchivoSeguro(nombre))
    throw std::invalid_argument("Nombre de archivo no permitido: \"" + std::string(nombre) + "\"");
  return carpeta / std::string(nombre);
}

std::filesystem::path EscribeEnCarpeta(const std::filesystem::path& carpeta, std::string_view nombre,
                                       std::string_view contenido, std::filesystem::perms permisos) {
  const std::filesystem::path destino = ArchivoEnCarpeta(carpeta, nombre);
  // mkostemp overwrites the trailing XXXXXX of ruta in place, so ruta names the real temporary
  // afterwards; being in the same folder keeps the later rename on one file system.
  Temporal temporal{(carpeta / ".quorvex-XXXXXX").string()};
  temporal.fd = ::mkostemp(temporal.ruta.data(), O_CLOEXEC);
  if (temporal.fd < 0) {
    temporal.colocado = true;  // nothing was created
    Falla("No se pudo crear un archivo en " + carpeta.string());
  }
  // Setting the mode on the descriptor gives exactly permisos, whatever the umask made of
  // mkostemp's initial mode.
  if (::fchmod(temporal.fd, static_cast<mode_t>(permisos)) != 0) Falla(temporal.ruta);
  // write may store fewer bytes than asked; escrito advances by what it did store, and an
  // interrupted call (EINTR) is simply retried.
  for (std::size_t escrito = 0; escrito < contenido.size();) {
    const ssize_t n = ::write(temporal.fd, contenido.data() + escrito, contenido.size() - escrito);
    if (n < 0) {
      if (errno == EINTR) continue;
      Falla("No se pudo escribir " + destino.string());
    }
    escrito += static_cast<std::size_t>(n);
  }
  // Syncing before the rename keeps the name from ever pointing at data not yet on disk.
  if (::fsync(temporal.fd) != 0) Falla("No se pudo escribir " + destino.string());
  if (::rename(temporal.ruta.c_str(), destino.c_str()) != 0) Falla("No se pudo escribir " + destino.string());
  // From here the destructor only closes the descriptor and leaves the renamed file in place.
  temporal.colocado = true;
  return destino;
}

}  // namespace quorvex
