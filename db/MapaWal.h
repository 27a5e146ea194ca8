#pragma once
// A write-ahead log's bytes as this process reads them: one read-only shared
// mapping of the file for every connection of the process that has it open.
// After another connection's commit SQLite drops a connection's whole page
// cache, so with sixteen writers each write call read about twenty pages
// again, half of them from the log, each a pread (and a point where the
// thread holding the company's write lock was preempted). Served from the
// mapping they are a copy. The database file is not mapped: SQLite's own
// mapping of it is per connection, and remapped as the file grows, which
// halved the documents a second of sixteen callers.
//
// Only bytes this process knows are in the file are read through the
// mapping: the file's size when it was mapped, and what the process wrote
// since (Escrito), less what it cut (Truncado). A log that another process
// grew is read from the file beyond that, so a byte past the file's end is
// never touched (which would raise SIGBUS). SQLite reads no frame that its
// snapshot does not hold, and keeps every frame of a reader's snapshot in
// the file while the reader lasts.
//
// Thread-safe. The mapping lives while some file object holds it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorvex::db {

class MapaWal {
 public:
  // The mapping of the log file at `ruta`, shared by every holder of the
  // same file (device and inode); nullptr when it cannot be mapped.
  // `reserva` bytes of address space are mapped; beyond them reads go to
  // the file.
  static std::shared_ptr<MapaWal> De(const char* ruta, std::size_t reserva = kReserva);
  ~MapaWal();
  MapaWal(const MapaWal&) = delete;
  MapaWal& operator=(const MapaWal&) = delete;

  // Copies `largo` bytes from `desde` when all of them are known to be in
  // the file and mapped; false, copying nothing, otherwise.
  bool Lee(void* destino, std::size_t largo, std::int64_t desde) const;
  // This process wrote the file up to `fin`.
  void Escrito(std::int64_t fin);
  // This process cut the file to `largo` bytes.
  void Truncado(std::int64_t largo);

  // A company's log is checkpointed at 1,000 pages (4 MB): room for far more.
  static constexpr std::size_t kReserva = std::size_t{64} << 20;

 private:
  MapaWal(const char* base, std::size_t reserva, std::int64_t conocido);

  const char* base_;
  std::size_t reserva_;
  std::atomic<std::int64_t> conocido_;
};

}  // namespace quorvex::db
