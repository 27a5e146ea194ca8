#include "db/WalAgrupado.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "db/MapaWal.h"

namespace quorvex::db {
namespace {

constexpr int kCabeceraMarco = 24;
// What is kept is written before one more frame could take it past the most
// the unix file system writes in one call (it cuts longer writes to their
// low 17 bits), the largest page counted: a commit of thousands of pages is
// written a few dozen frames at a time.
constexpr std::size_t kMaximoEscritura = 0x1ffff;
constexpr std::size_t kMarcoMaximo = kCabeceraMarco + 65536;
// A buffer larger than this is released after its commit, so that the
// connections kept idle do not each hold a large commit's room.
constexpr std::size_t kCapacidadConservada = 64 * 1024;

// The log file: ours in front, the default file system's file behind it.
struct ArchivoWal {
  sqlite3_file base;
  std::string guardado;  // frames not yet written, from `inicio` on
  sqlite3_int64 inicio = 0;
  bool esperaPagina = false;  // `guardado` ends with a frame header
  bool confirma = false;      // that header is a commit frame's
  std::shared_ptr<MapaWal> mapa;  // nullptr: every read goes to the file
};

constexpr std::size_t kDesplazamiento =
    (sizeof(ArchivoWal) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

ArchivoWal* Wal(sqlite3_file* archivo) { return reinterpret_cast<ArchivoWal*>(archivo); }
sqlite3_file* Real(sqlite3_file* archivo) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<unsigned char*>(archivo) + kDesplazamiento);
}

// A write of the real file, which the mapping learns of.
int EscribeReal(ArchivoWal* wal, const void* datos, int bytes, sqlite3_int64 desplazamiento) {
  sqlite3_file* real = Real(&wal->base);
  const int rc = real->pMethods->xWrite(real, datos, bytes, desplazamiento);
  if (rc == SQLITE_OK && wal->mapa) wal->mapa->Escrito(desplazamiento + bytes);
  return rc;
}

int Escribe(ArchivoWal* wal) {
  if (wal->guardado.empty()) return SQLITE_OK;
  const int rc = EscribeReal(wal, wal->guardado.data(), static_cast<int>(wal->guardado.size()), wal->inicio);
  wal->guardado.clear();
  if (wal->guardado.capacity() > kCapacidadConservada) std::string().swap(wal->guardado);
  wal->esperaPagina = false;
  return rc;
}

void Guarda(ArchivoWal* wal, const void* datos, int bytes, sqlite3_int64 desplazamiento) {
  if (wal->guardado.empty()) wal->inicio = desplazamiento;
  wal->guardado.append(static_cast<const char*>(datos), static_cast<std::size_t>(bytes));
}

// Big-endian, as the log's headers are.
unsigned Entero32(const void* datos) {
  const auto* b = static_cast<const unsigned char*>(datos);
  return (unsigned{b[0]} << 24) | (unsigned{b[1]} << 16) | (unsigned{b[2]} << 8) | unsigned{b[3]};
}

int EscribeWal(sqlite3_file* archivo, const void* datos, int bytes, sqlite3_int64 desplazamiento) {
  ArchivoWal* wal = Wal(archivo);
  const bool seguida =
      !wal->guardado.empty() && desplazamiento == wal->inicio + static_cast<sqlite3_int64>(wal->guardado.size());
  if (bytes == kCabeceraMarco) {
    if (!wal->guardado.empty() &&
        (!seguida || wal->esperaPagina || wal->guardado.size() + kMarcoMaximo > kMaximoEscritura)) {
      if (const int rc = Escribe(wal); rc != SQLITE_OK) return rc;
    }
    Guarda(wal, datos, bytes, desplazamiento);
    wal->esperaPagina = true;
    // Bytes 4 to 7 of a frame header: the database's size in pages after a
    // commit, zero in every other frame.
    wal->confirma = Entero32(static_cast<const unsigned char*>(datos) + 4) != 0;
    return SQLITE_OK;
  }
  if (wal->esperaPagina && seguida) {
    Guarda(wal, datos, bytes, desplazamiento);
    wal->esperaPagina = false;
    return wal->confirma ? Escribe(wal) : SQLITE_OK;
  }
  if (const int rc = Escribe(wal); rc != SQLITE_OK) return rc;
  return EscribeReal(wal, datos, bytes, desplazamiento);
}

// Every other call writes what is kept first, then goes to the real file.
template <auto kMetodo, typename... Argumentos>
int Antes(sqlite3_file* archivo, Argumentos... argumentos) {
  if (const int rc = Escribe(Wal(archivo)); rc != SQLITE_OK) return rc;
  sqlite3_file* real = Real(archivo);
  return (real->pMethods->*kMetodo)(real, argumentos...);
}

int LeeWal(sqlite3_file* archivo, void* destino, int bytes, sqlite3_int64 desplazamiento) {
  ArchivoWal* wal = Wal(archivo);
  if (wal->guardado.empty() && wal->mapa && bytes >= 0 &&
      wal->mapa->Lee(destino, static_cast<std::size_t>(bytes), desplazamiento))
    return SQLITE_OK;
  return Antes<&sqlite3_io_methods::xRead>(archivo, destino, bytes, desplazamiento);
}

int TruncaWal(sqlite3_file* archivo, sqlite3_int64 largo) {
  const int rc = Antes<&sqlite3_io_methods::xTruncate>(archivo, largo);
  // Cut or not, bytes past `largo` may be gone.
  if (ArchivoWal* wal = Wal(archivo); wal->mapa) wal->mapa->Truncado(largo);
  return rc;
}

int CierraWal(sqlite3_file* archivo) {
  const int escrito = Escribe(Wal(archivo));
  sqlite3_file* real = Real(archivo);
  const int cerrado = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
  Wal(archivo)->~ArchivoWal();
  return escrito != SQLITE_OK ? escrito : cerrado;
}

int SectorWal(sqlite3_file* archivo) {
  sqlite3_file* real = Real(archivo);
  return real->pMethods->xSectorSize(real);
}

int CaracteristicasWal(sqlite3_file* archivo) {
  sqlite3_file* real = Real(archivo);
  return real->pMethods->xDeviceCharacteristics(real);
}

// A log file is never mapped nor locked by SQLite (its shared memory and
// locks are the database file's): version 1 of the methods is all it uses.
const sqlite3_io_methods kMetodosWal = {
    .iVersion = 1,
    .xClose = &CierraWal,
    .xRead = &LeeWal,
    .xWrite = &EscribeWal,
    .xTruncate = &TruncaWal,
    .xSync = &Antes<&sqlite3_io_methods::xSync, int>,
    .xFileSize = &Antes<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    .xLock = &Antes<&sqlite3_io_methods::xLock, int>,
    .xUnlock = &Antes<&sqlite3_io_methods::xUnlock, int>,
    .xCheckReservedLock = &Antes<&sqlite3_io_methods::xCheckReservedLock, int*>,
    .xFileControl = &Antes<&sqlite3_io_methods::xFileControl, int, void*>,
    .xSectorSize = &SectorWal,
    .xDeviceCharacteristics = &CaracteristicasWal,
    .xShmMap = nullptr,
    .xShmLock = nullptr,
    .xShmBarrier = nullptr,
    .xShmUnmap = nullptr,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

// Opens through the default file system as it is now, so that one installed
// after ours (a test's that counts syncs) is still underneath.
int Abre(sqlite3_vfs* propio, const char* nombre, sqlite3_file* archivo, int opciones, int* salida) {
  sqlite3_vfs* defecto = sqlite3_vfs_find(nullptr);
  if (defecto == nullptr || defecto->szOsFile > propio->szOsFile - static_cast<int>(kDesplazamiento)) {
    archivo->pMethods = nullptr;
    return SQLITE_CANTOPEN;
  }
  if ((opciones & SQLITE_OPEN_WAL) == 0) return defecto->xOpen(defecto, nombre, archivo, opciones, salida);
  new (archivo) ArchivoWal{};
  sqlite3_file* real = Real(archivo);
  real->pMethods = nullptr;
  const int rc = defecto->xOpen(defecto, nombre, real, opciones, salida);
  if (rc != SQLITE_OK || real->pMethods == nullptr) {
    if (real->pMethods != nullptr) real->pMethods->xClose(real);
    Wal(archivo)->~ArchivoWal();
    archivo->pMethods = nullptr;
    return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
  }
  Wal(archivo)->mapa = MapaWal::De(nombre);
  archivo->pMethods = &kMetodosWal;
  return SQLITE_OK;
}

// One copy of the file system per copy of this code: the server and the SDK
// library that it loads each have theirs, under a name of its own, so that
// neither opens files through the other's code, and the library's leaves
// SQLite's list when the library is unloaded.
class Registro {
 public:
  Registro() {
    sqlite3_initialize();
    sqlite3_vfs* defecto = sqlite3_vfs_find(nullptr);
    if (defecto == nullptr) return;
    nombre_ = "quorvex-wal-agrupado-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    vfs_ = *defecto;
    vfs_.zName = nombre_.c_str();
    vfs_.szOsFile = static_cast<int>(kDesplazamiento) + defecto->szOsFile;
    vfs_.xOpen = &Abre;
    vfs_.pNext = nullptr;
    registrado_ = sqlite3_vfs_register(&vfs_, 0) == SQLITE_OK;
  }
  ~Registro() {
    if (registrado_) sqlite3_vfs_unregister(&vfs_);
  }
  Registro(const Registro&) = delete;
  Registro& operator=(const Registro&) = delete;

  const char* Nombre() const { return registrado_ ? nombre_.c_str() : nullptr; }

 private:
  std::string nombre_;
  sqlite3_vfs vfs_{};
  bool registrado_ = false;
};

}  // namespace

const char* VfsWalAgrupado() {
  static const Registro registro;
  return registro.Nombre();
}

}  // namespace quorvex::db
