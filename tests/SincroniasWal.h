#pragma once
// Counts the disk syncs of SQLite's write-ahead logs, what makes a commit
// durable, the writes that reach them and the reads of them that reach the
// file; it can make those writes fail, as a full disk does. Once installed, SQLite's default file system is one that
// opens through the real one and counts each sync and write of a log file it
// opened; it stays installed for the rest of the process, so that a
// connection kept for reuse never outlives it. Read differences of Cuenta
// and Escrituras around an action.
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <utility>

namespace quorvex::pruebas {

class SincroniasWal {
 public:
  // False when SQLite refused the file system.
  static bool Instala() {
    static const bool instalado = Registra();
    return instalado;
  }
  static int Cuenta() { return Contador().load(); }
  static int Escrituras() { return ContadorEscrituras().load(); }
  static int Lecturas() { return ContadorLecturas().load(); }
  // From now on every write of a log fails with SQLITE_FULL, or none does.
  static void FallaEscrituras(bool falla) { Falla() = falla; }
  // Runs pAccion before each sync from now on (an empty one: nothing). Set it
  // while no other thread writes.
  static void AntesDeCadaUna(std::function<void()> pAccion) { Accion() = std::move(pAccion); }

 private:
  static std::atomic<int>& Contador() {
    static std::atomic<int> contador{0};
    return contador;
  }
  static std::atomic<int>& ContadorEscrituras() {
    static std::atomic<int> contador{0};
    return contador;
  }
  static std::atomic<int>& ContadorLecturas() {
    static std::atomic<int> contador{0};
    return contador;
  }
  static std::atomic<bool>& Falla() {
    static std::atomic<bool> falla{false};
    return falla;
  }
  static std::function<void()>& Accion() {
    static std::function<void()> accion;
    return accion;
  }
  static sqlite3_vfs*& Real() {
    static sqlite3_vfs* real = nullptr;
    return real;
  }
  static const sqlite3_io_methods*& MetodosReales() {
    static const sqlite3_io_methods* metodos = nullptr;
    return metodos;
  }
  static sqlite3_io_methods& MetodosContados() {
    static sqlite3_io_methods metodos{};
    return metodos;
  }

  static int Sincroniza(sqlite3_file* archivo, int opciones) {
    ++Contador();
    if (Accion()) Accion()();
    return MetodosReales()->xSync(archivo, opciones);
  }

  static int Escribe(sqlite3_file* archivo, const void* datos, int bytes, sqlite3_int64 desplazamiento) {
    ++ContadorEscrituras();
    if (Falla()) return SQLITE_FULL;
    return MetodosReales()->xWrite(archivo, datos, bytes, desplazamiento);
  }

  static int Lee(sqlite3_file* archivo, void* datos, int bytes, sqlite3_int64 desplazamiento) {
    ++ContadorLecturas();
    return MetodosReales()->xRead(archivo, datos, bytes, desplazamiento);
  }

  // The real file system fills in the file; a log's methods are then ours,
  // the same but for the counts.
  static int Abre(sqlite3_vfs*, const char* nombre, sqlite3_file* archivo, int opciones, int* salida) {
    const int rc = Real()->xOpen(Real(), nombre, archivo, opciones, salida);
    if (rc == SQLITE_OK && (opciones & SQLITE_OPEN_WAL) != 0 && archivo->pMethods != nullptr) {
      if (MetodosReales() == nullptr) {
        MetodosReales() = archivo->pMethods;
        MetodosContados() = *archivo->pMethods;
        MetodosContados().xSync = &Sincroniza;
        MetodosContados().xWrite = &Escribe;
        MetodosContados().xRead = &Lee;
      }
      if (archivo->pMethods == MetodosReales()) archivo->pMethods = &MetodosContados();
    }
    return rc;
  }

  static bool Registra() {
    sqlite3_initialize();
    Real() = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs contado = *Real();
    contado.zName = "quorvex-cuenta-sincronias";
    contado.xOpen = &Abre;
    return sqlite3_vfs_register(&contado, 1) == SQLITE_OK;
  }
};

}  // namespace quorvex::pruebas
