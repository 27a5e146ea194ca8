#pragma once
// The log syncs of one database file, shared by all its connections. A sync
// that starts after a commit was written to the log covers that commit, so a
// writer that finds a sync under way waits for it, and when it did not cover
// its commit, the next sync covers every commit written meanwhile at once:
// writers in turn share their syncs instead of queueing one each at the disk.
// Sixteen callers writing documents made 0.35 syncs a call instead of 0.88
// (perf stat over the server), on a disk whose sync takes 0.2 ms; the slower
// a disk's sync, the more commits each one covers. Thread-safe.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "base/Utiles.h"

namespace quorvex::db {

class SincroniaGrupal {
 public:
  // The number of a commit whose log writes have returned.
  std::uint64_t Escrita();
  // Returns once commit `numero` is covered by a sync that succeeded, running
  // `sincroniza` (answering an SQLite result code) when no sync under way
  // will; a failed sync's code, when this caller's own sync failed.
  int Asegura(std::uint64_t numero, const std::function<int()>& sincroniza);

 private:
  std::mutex mutex_;
  std::condition_variable terminada_;
  std::uint64_t escritas_ = 0;
  std::uint64_t aseguradas_ = 0;  // every commit up to this one is on disk
  bool enCurso_ = false;
};

// The one of that file while some connection holds it: between writes none
// needs to, since every commit written before is on disk.
std::shared_ptr<SincroniaGrupal> SincroniaGrupalDe(IdentidadArchivo identidad);

}  // namespace quorvex::db
