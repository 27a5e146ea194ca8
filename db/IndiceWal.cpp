#include "db/IndiceWal.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include "db/Sqlite.h"

namespace quorvex::db {

namespace {

constexpr std::size_t kCopia = sizeof(IndiceWal::Cabecera);
// The size of the index's regions, which SQLite asks for and maps by.
constexpr int kRegion = 32768;

}  // namespace

// SQLite's own mapping of the index, not one of ours: mapping the file needs
// a descriptor, and closing one releases every POSIX lock the process holds
// on the file, SQLite's included (its dead-man switch, its readers' marks).
IndiceWal::IndiceWal(sqlite3* db) {
  sqlite3_file* archivo = nullptr;
  if (ModoDiario(db, "PRAGMA main.journal_mode") != "wal" ||
      sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &archivo) != SQLITE_OK || archivo == nullptr ||
      archivo->pMethods == nullptr || archivo->pMethods->iVersion < 2)
    return;
  volatile void* region = nullptr;
  if (archivo->pMethods->xShmMap(archivo, 0, kRegion, 0, &region) == SQLITE_OK) mapa_ = const_cast<void*>(region);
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
