#pragma once
// A change check for a SQLite file in WAL mode that costs no lock and no
// system call: the header of its shared-memory index ("<file>-shm"), as
// SQLite's connection maps it, is compared. Every commit, by any connection
// of any process, rewrites that header before it returns, so an unchanged
// header means that nothing was committed meanwhile. The header is the one of the unix VFS's
// documented WAL-index format: two copies of 48 bytes, the second written
// first, so that a reader that finds them equal did not read one half-written.
//
// The mapping is the connection's own, SQLite's: it lives no longer than that
// connection. Not thread-safe: one per connection.
#include <array>
#include <cstdint>
#include <optional>

struct sqlite3;

namespace quorvex::db {

class IndiceWal {
 public:
  using Cabecera = std::array<std::uint32_t, 12>;

  // The index of db's main file when that file is in WAL mode and its index
  // is in shared memory; otherwise Lee always answers nullopt and callers
  // check the file as they would without it.
  explicit IndiceWal(sqlite3* db);
  IndiceWal(const IndiceWal&) = delete;
  IndiceWal& operator=(const IndiceWal&) = delete;

  // The header as it stands now; nullopt without a mapping or while a
  // commit is writing it.
  std::optional<Cabecera> Lee() const;

 private:
  const void* mapa_ = nullptr;
};

}  // namespace quorvex::db
