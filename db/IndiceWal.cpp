#include "db/IndiceWal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace quorvex::db {

namespace {

// Only the first page is mapped: it holds both copies of the header.
constexpr std::size_t kMapeado = 4096;
constexpr std::size_t kCopia = sizeof(IndiceWal::Cabecera);

}  // namespace

IndiceWal::IndiceWal(const std::filesystem::path& base) {
  const std::string ruta = base.string() + "-shm";
  const int fd = open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat datos {};
  // A page wholly past the end of the file would fault when read.
  if (fstat(fd, &datos) == 0 && static_cast<std::size_t>(datos.st_size) >= 2 * kCopia) {
    void* mapa = mmap(nullptr, kMapeado, PROT_READ, MAP_SHARED, fd, 0);
    if (mapa != MAP_FAILED) mapa_ = mapa;
  }
  close(fd);
}

IndiceWal::~IndiceWal() {
  if (mapa_ != nullptr) munmap(const_cast<void*>(mapa_), kMapeado);
}

std::optional<IndiceWal::Cabecera> IndiceWal::Lee() const {
  if (mapa_ == nullptr) return std::nullopt;
  const auto* bytes = static_cast<const unsigned char*>(mapa_);
  Cabecera primera, segunda;
  // The order SQLite's own readers use: the copy written last, then the other.
  std::memcpy(primera.data(), bytes, kCopia);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  std::memcpy(segunda.data(), bytes + kCopia, kCopia);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (primera != segunda) return std::nullopt;
  return primera;
}

}  // namespace quorvex::db
