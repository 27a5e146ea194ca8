#pragma once
// A change check for a SQLite file in WAL mode that costs no lock and no
// system call: its shared-memory index ("<file>-shm") is mapped read-only and
// its header compared. Every commit, by any connection of any process,
// rewrites that header before it returns, so an unchanged header means that
// nothing was committed meanwhile. The header is the one of the unix VFS's
// documented WAL-index format: two copies of 48 bytes, the second written
// first, so that a reader that finds them equal did not read one half-written.
//
// Only valid while a connection of this process keeps the file open: SQLite
// truncates or deletes the index once no connection has it open, and the
// mapping would then show a file nobody writes. Not thread-safe: one per
// connection, and it lives no longer than that connection.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace quorvex::db {

class IndiceWal {
 public:
  using Cabecera = std::array<std::uint32_t, 12>;

  // Maps the index of `base` when it exists; otherwise Lee always answers
  // nullopt and callers check the file as they would without it.
  explicit IndiceWal(const std::filesystem::path& base);
  ~IndiceWal();
  IndiceWal(const IndiceWal&) = delete;
  IndiceWal& operator=(const IndiceWal&) = delete;

  // The header as it stands now; nullopt without a mapping or while a
  // commit is writing it.
  std::optional<Cabecera> Lee() const;

 private:
  const void* mapa_ = nullptr;
};

}  // namespace quorvex::db
