/*
 * Maps each log file read-only once per device and inode, and shares that mapping among all its
 * holders. Reads are served from the mapping only within the known length, which starts at the
 * file's size when it was mapped. Writes can raise that length and cuts can lower it, both through
 * lock-free compare-exchange loops.
 */
#include "db/MapaWal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "db/PorArchivo.h"

namespace quorvex::db {

MapaWal::MapaWal(const char* base, std::size_t reserva, std::int64_t conocido)
    : base_(base), reserva_(reserva), conocido_(conocido) {}

MapaWal::~MapaWal() { munmap(const_cast<char*>(base_), reserva_); }

std::shared_ptr<MapaWal> MapaWal::De(const char* ruta, std::size_t reserva) {
  // SQLite never locks a log file, so closing this descriptor releases no
  // lock of its (as closing one of the database file would); the mapping
  // outlives it.
  const int fd = open(ruta, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat datos {};
  std::shared_ptr<MapaWal> mapa;
  if (fstat(fd, &datos) == 0) {
    static PorArchivo<MapaWal> mapas;
    mapa = mapas.De({datos.st_dev, datos.st_ino}, [&]() -> std::shared_ptr<MapaWal> {
      void* base = mmap(nullptr, reserva, PROT_READ, MAP_SHARED, fd, 0);
      if (base == MAP_FAILED) return nullptr;
      return std::shared_ptr<MapaWal>(new MapaWal(static_cast<const char*>(base), reserva, datos.st_size));
    });
  }
  close(fd);
  return mapa;
}

bool MapaWal::Lee(void* destino, std::size_t largo, std::int64_t desde) const {
  // For example, desde 4096 and largo 1024 with a known length of 4608 gives fin 5120, so the read
  // is refused and the caller reads the file instead.
  const auto fin = static_cast<std::uint64_t>(desde) + largo;
  if (desde < 0 || fin > reserva_ || fin > static_cast<std::uint64_t>(conocido_.load(std::memory_order_acquire)))
    return false;
  std::memcpy(destino, base_ + desde, largo);
  return true;
}

void MapaWal::Escrito(std::int64_t fin) {
  std::int64_t conocido = conocido_.load(std::memory_order_relaxed);
  // On failure compare_exchange_weak reloads conocido, so the loop stops once the value is at
  // least fin. A smaller fin never lowers it.
  while (fin > conocido && !conocido_.compare_exchange_weak(conocido, fin, std::memory_order_release)) {
  }
}

void MapaWal::Truncado(std::int64_t largo) {
  std::int64_t conocido = conocido_.load(std::memory_order_relaxed);
  // This mirrors Escrito: the known length only shrinks here, so a length that another thread
  // raised above largo is still cut down.
  while (largo < conocido && !conocido_.compare_exchange_weak(conocido, largo, std::memory_order_release)) {
  }
}

}  // namespace quorvex::db
