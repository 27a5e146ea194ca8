// The disk's limit for the write path: synced single-row commits per second
// into a SQLite file in write-ahead-log mode with SQLite's default sync, as
// the company connections commit; then the CPU time of one such commit in
// microseconds, which a write call's CPU includes.
//   bench_commits CARPETA [COMMITS]
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// User and system time of this process so far, in seconds.
double Cpu() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
         static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

bool Ejecuta(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  std::fprintf(stderr, "Error: %s\n", sqlite3_errmsg(db));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "Uso: %s CARPETA [COMMITS]\n", argv[0]);
    return 2;
  }
  const int commits = argc == 3 ? std::stoi(argv[2]) : 2000;
  const std::filesystem::path archivo = std::filesystem::path(argv[1]) / "commits.db";
  sqlite3* db = nullptr;
  if (sqlite3_open(archivo.c_str(), &db) != SQLITE_OK) {
    std::fprintf(stderr, "Error: %s\n", sqlite3_errmsg(db));
    return 1;
  }
  bool bien = Ejecuta(db, "PRAGMA journal_mode=WAL") && Ejecuta(db, "CREATE TABLE t (x INTEGER)");
  const auto inicio = std::chrono::steady_clock::now();
  const double cpuInicio = Cpu();
  for (int i = 0; bien && i < commits; ++i) bien = Ejecuta(db, "INSERT INTO t VALUES (1)");
  const std::chrono::duration<double> segundos = std::chrono::steady_clock::now() - inicio;
  const double cpu = Cpu() - cpuInicio;
  sqlite3_close(db);
  std::filesystem::remove(archivo);
  std::filesystem::remove(archivo.string() + "-wal");
  std::filesystem::remove(archivo.string() + "-shm");
  if (!bien) return 1;
  std::printf("%.0f %.1f\n", commits / segundos.count(), cpu / commits * 1e6);
  return 0;
}
