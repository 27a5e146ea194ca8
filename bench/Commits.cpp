// The disk's limit for the write path: synced single-row commits per second
// into a SQLite file in write-ahead-log mode with SQLite's default sync, as
// the company connections commit.
//   bench_commits CARPETA [COMMITS]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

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
  for (int i = 0; bien && i < commits; ++i) bien = Ejecuta(db, "INSERT INTO t VALUES (1)");
  const std::chrono::duration<double> segundos = std::chrono::steady_clock::now() - inicio;
  sqlite3_close(db);
  std::filesystem::remove(archivo);
  std::filesystem::remove(archivo.string() + "-wal");
  std::filesystem::remove(archivo.string() + "-shm");
  if (!bien) return 1;
  std::printf("%.0f\n", commits / segundos.count());
  return 0;
}
