#include "core/Registro.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>
#include <unordered_map>

#include "base/Utiles.h"
#include "core/Bitacora.h"
#include "core/Programa.h"
#include "db/IndiceWal.h"
#include "db/Sqlite.h"

namespace quorvex {

namespace {

// How long a statement waits for another thread or process that holds the
// file's write lock before it fails.
constexpr int kEsperaOcupadoMs = 5000;

constexpr const char* kCreaTabla =
    "PRAGMA journal_mode=WAL;"
    // With WAL this still never corrupts the file; it spares a disk flush on
    // every log line, which keeps its last line here.
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS configuracion (name TEXT PRIMARY KEY, value TEXT)";
constexpr const char* kLee = "SELECT value FROM configuracion WHERE name = ?1";
constexpr const char* kGuarda =
    "INSERT INTO configuracion (name, value) VALUES (?1, ?2) "
    "ON CONFLICT (name) DO UPDATE SET value = excluded.value";
constexpr const char* kLista = "SELECT name, value FROM configuracion ORDER BY name";

struct CierraBase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizaSentencia {
  void operator()(sqlite3_stmt* sentencia) const { sqlite3_finalize(sentencia); }
};
using Base = std::unique_ptr<sqlite3, CierraBase>;
using Sentencia = std::unique_ptr<sqlite3_stmt, FinalizaSentencia>;

// Leaves a prepared statement ready for its next use, however this one ends.
class UsoSentencia {
 public:
  explicit UsoSentencia(sqlite3_stmt* sentencia) : sentencia_(sentencia) {}
  ~UsoSentencia() {
    sqlite3_reset(sentencia_);
    sqlite3_clear_bindings(sentencia_);
  }
  UsoSentencia(const UsoSentencia&) = delete;
  UsoSentencia& operator=(const UsoSentencia&) = delete;

 private:
  sqlite3_stmt* sentencia_;
};

std::string TextoColumna(sqlite3_stmt* sentencia, int columna) {
  const auto* texto = sqlite3_column_text(sentencia, columna);
  if (texto == nullptr) return {};
  return {reinterpret_cast<const char*>(texto), static_cast<std::size_t>(sqlite3_column_bytes(sentencia, columna))};
}

enum class Acceso { Lectura, Escritura };

// One thread's connection to the store file, with the values it has read.
// Reading every value afresh cost a statement per value and a transaction
// per token check (a fifth of a small call's time); the file's data version
// (PRAGMA data_version, a step on a kept statement) changes with every commit
// of any other connection or process, so the values are kept only while it
// stays the same: a change is still seen by the next read. That step is a
// read transaction too (two fcntl locks and 2,500 instructions on every
// token check), so it is taken only when the WAL index header moved since
// the version was last read.
class Almacen {
 public:
  explicit Almacen(const std::filesystem::path& ruta) : ruta_(ruta) {
    sqlite3* db = nullptr;
    const int rc =
        db::AbreArchivoSqlite(ruta_.string(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    base_.reset(db);
    if (rc != SQLITE_OK) Falla(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db, kEsperaOcupadoMs);
    CreaTabla();
    // After that first read this connection holds the index open.
    indice_.emplace(base_.get());
    lee_ = Prepara(kLee);
    guarda_ = Prepara(kGuarda);
    lista_ = Prepara(kLista);
    version_ = Prepara("PRAGMA data_version");
    inicia_ = Prepara("BEGIN");
    termina_ = Prepara("COMMIT");
    // O_PATH: closing it cannot release the POSIX locks that SQLite holds on
    // the file through its own descriptors, as closing a readable one would.
    archivo_ = open(ruta_.c_str(), O_PATH | O_CLOEXEC);
  }
  ~Almacen() {
    if (archivo_ >= 0) close(archivo_);
  }
  Almacen(const Almacen&) = delete;
  Almacen& operator=(const Almacen&) = delete;

  // False once the installation directory changed or the file left its path
  // (deleted, or another file put in its place), so that the thread opens the
  // current file. The file opened keeps no link once it left: an fstat of it
  // tells, where a stat of the path walked every directory of it on every
  // token check (4 % of a small call's CPU). A read asks the file at most
  // once per kLugarLeido; a write, every time, so that no value goes into a
  // file that has left.
  bool Vigente(const std::filesystem::path& ruta, Acceso acceso) {
    if (ruta.native() != ruta_.native()) return false;
    const auto ahora = std::chrono::steady_clock::now();
    if (acceso == Acceso::Lectura && ahora - lugarVisto_ < kLugarLeido) return true;
    struct stat datos {};
    if (archivo_ < 0 || fstat(archivo_, &datos) != 0 || datos.st_nlink == 0) return false;
    lugarVisto_ = ahora;
    return true;
  }

  // Several values as of one moment of the file. Nothing but the index
  // header when every value is kept and the file has not changed; the data
  // version (one step) when it may have; otherwise one read transaction, in
  // which the version is checked again and only the values not kept are read.
  // Into `valores`, whose strings keep their room for the next read.
  void Lee(std::span<const std::string> nombres, std::vector<std::string>& valores) {
    if (const auto cabecera = indice_->Lee(); !cabecera || cabecera != cabeceraLeida_) CompruebaVersion();
    if (Guardados(nombres, valores)) return;
    Paso(inicia_.get());
    try {
      // Here the step also starts the transaction's snapshot, which the
      // values read next must share with those kept.
      CompruebaVersion();
      for (const auto& nombre : nombres)
        if (!leidos_.contains(nombre)) leidos_.emplace(nombre, LeeDelArchivo(nombre));
    } catch (...) {
      sqlite3_exec(base_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    Paso(termina_.get());
    Guardados(nombres, valores);
  }

  // The data version does not count this connection's own commits.
  void Guarda(const std::string& nombre, const std::string& valor) {
    leidos_.erase(nombre);
    UsoSentencia uso(guarda_.get());
    Vincula(guarda_.get(), 1, nombre);
    Vincula(guarda_.get(), 2, valor);
    if (sqlite3_step(guarda_.get()) != SQLITE_DONE) Falla();
  }

  std::vector<std::pair<std::string, std::string>> Lista() {
    UsoSentencia uso(lista_.get());
    std::vector<std::pair<std::string, std::string>> datos;
    int rc;
    while ((rc = sqlite3_step(lista_.get())) == SQLITE_ROW) {
      datos.emplace_back(TextoColumna(lista_.get(), 0), TextoColumna(lista_.get(), 1));
    }
    if (rc != SQLITE_DONE) Falla();
    return datos;
  }

 private:
  [[noreturn]] void Falla() const { Falla(sqlite3_errmsg(base_.get())); }
  [[noreturn]] void Falla(const char* mensaje) const {
    throw ErrorRegistro("Configuración " + ruta_.string() + ": " + mensaje);
  }

  // Every statement waits for the file's locks but the change to WAL, which
  // needs the file to itself and fails at once while another connection
  // opens it: threads opening a new store together saw "database is locked".
  // The batch can run again, so it does, within the same wait.
  void CreaTabla() {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEsperaOcupadoMs);
    auto pausa = std::chrono::milliseconds(1);
    for (int rc; (rc = sqlite3_exec(base_.get(), kCreaTabla, nullptr, nullptr, nullptr)) != SQLITE_OK;) {
      if ((rc & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() + pausa > limite) Falla();
      std::this_thread::sleep_for(pausa);
      pausa = std::min(2 * pausa, std::chrono::milliseconds(50));
    }
  }

  std::string LeeDelArchivo(const std::string& nombre) {
    UsoSentencia uso(lee_.get());
    Vincula(lee_.get(), 1, nombre);
    const int rc = sqlite3_step(lee_.get());
    if (rc == SQLITE_ROW) return TextoColumna(lee_.get(), 0);
    if (rc != SQLITE_DONE) Falla();
    return {};
  }

  // Drops the values kept once the file changed since they were read. The
  // header is read before the version: a commit in between then only makes
  // the next check take this path again.
  void CompruebaVersion() {
    const auto cabecera = indice_->Lee();
    if (const auto version = DataVersion(); version != versionLeida_) {
      leidos_.clear();
      versionLeida_ = version;
    }
    cabeceraLeida_ = cabecera;
  }

  // The values kept into `valores`, when all are.
  bool Guardados(std::span<const std::string> nombres, std::vector<std::string>& valores) const {
    valores.resize(nombres.size());
    for (std::size_t i = 0; i < nombres.size(); ++i) {
      const auto it = leidos_.find(nombres[i]);
      if (it == leidos_.end()) return false;
      valores[i].assign(it->second);
    }
    return true;
  }

  std::int64_t DataVersion() {
    UsoSentencia uso(version_.get());
    if (sqlite3_step(version_.get()) != SQLITE_ROW) Falla();
    return sqlite3_column_int64(version_.get(), 0);
  }

  void Paso(sqlite3_stmt* sentencia) {
    UsoSentencia uso(sentencia);
    if (sqlite3_step(sentencia) != SQLITE_DONE) Falla();
  }

  Sentencia Prepara(const char* sql) {
    sqlite3_stmt* sentencia = nullptr;
    if (sqlite3_prepare_v3(base_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &sentencia, nullptr) != SQLITE_OK) Falla();
    return Sentencia(sentencia);
  }

  void Vincula(sqlite3_stmt* sentencia, int posicion, const std::string& texto) {
    if (sqlite3_bind_text64(sentencia, posicion, texto.data(), texto.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK) {
      Falla();
    }
  }

  std::filesystem::path ruta_;
  Base base_;
  Sentencia lee_, guarda_, lista_, version_, inicia_, termina_;
  int archivo_ = -1;  // the file base_ opened, for Vigente
  std::chrono::steady_clock::time_point lugarVisto_ = std::chrono::steady_clock::now();  // still at ruta_ then
  std::unordered_map<std::string, std::string> leidos_;   // a missing value as empty text
  std::optional<std::int64_t> versionLeida_;              // of leidos_
  std::optional<db::IndiceWal> indice_;                   // after base_, whose mapping it reads: goes first
  std::optional<db::IndiceWal::Cabecera> cabeceraLeida_;  // read just before versionLeida_ was
};

thread_local std::unique_ptr<Almacen> tAlmacen;

// Runs an operation on this thread's connection; after a failure the
// connection is dropped so that the next access starts from a fresh one.
// Kept per thread while the installation directory stays: joining the path
// on every read cost more than the read itself.
const std::filesystem::path& RutaAlmacen() {
  thread_local std::filesystem::path directorio;
  thread_local std::filesystem::path ruta;
  if (ruta.empty() || directorio != DirectorioPrograma()) {
    directorio = DirectorioPrograma();
    ruta = directorio / kArchivoConfiguracion;
  }
  return ruta;
}

template <typename Operacion>
auto ConAlmacen(Acceso acceso, Operacion operacion, const std::filesystem::path& ruta = RutaAlmacen()) {
  try {
    if (!tAlmacen || !tAlmacen->Vigente(ruta, acceso)) {
      tAlmacen.reset();
      tAlmacen = std::make_unique<Almacen>(ruta);
    }
    return operacion(*tAlmacen);
  } catch (const ErrorRegistro&) {
    tAlmacen.reset();
    throw;
  }
}

// Values waiting to be written by GuardaDatoRegestryDiferido's thread. Each
// stays readable here until the file holds it.
class Diferidos {
 public:
  static Diferidos& Instancia() {
    static Diferidos diferidos;
    return diferidos;
  }

  void Guarda(const std::string& nombre, const std::string& valor) {
    Clave clave{RutaAlmacen(), nombre};
    std::lock_guard bloqueo(mutex_);
    pendientes_[std::move(clave)] = valor;
    alguno_.store(true, std::memory_order_release);
    if (!hilo_.joinable()) hilo_ = std::jthread([this](std::stop_token alto) { Corre(alto); });
    hay_.notify_one();
  }

  // Whether any value waits: the usual answer, no, takes no lock.
  bool HayPendientes() const { return alguno_.load(std::memory_order_acquire); }

  // Goes through the few values waiting, without building a key: each log
  // line leaves one waiting for a second, and with the detail log on, every
  // token check looked up its six values by copying the store's path for
  // each (10,000 instructions a check under callgrind).
  std::optional<std::string> Busca(const std::string& nombre) {
    std::lock_guard bloqueo(mutex_);
    if (pendientes_.empty()) return std::nullopt;  // the usual case
    const std::filesystem::path& ruta = RutaAlmacen();
    for (const auto& [clave, valor] : pendientes_)
      if (clave.second == nombre && clave.first == ruta) return valor;
    return std::nullopt;
  }

  // A value written at once is newer than one still waiting.
  void Olvida(const std::string& nombre) {
    std::lock_guard bloqueo(mutex_);
    if (!pendientes_.empty()) pendientes_.erase(Clave{RutaAlmacen(), nombre});
    alguno_.store(!pendientes_.empty(), std::memory_order_release);
  }

 private:
  static constexpr auto kIntervalo = std::chrono::seconds(1);

  void Corre(std::stop_token alto) {
    std::unique_lock bloqueo(mutex_);
    for (;;) {
      hay_.wait(bloqueo, alto, [this] { return !pendientes_.empty(); });
      const bool parar = alto.stop_requested();
      const auto lote = pendientes_;
      bloqueo.unlock();
      for (const auto& pendiente : lote) {
        // Not a structured binding: clang 14 cannot capture one in the lambda.
        const auto& clave = pendiente.first;
        try {
          ConAlmacen(
              Acceso::Escritura, [&](Almacen& almacen) { almacen.Guarda(clave.second, pendiente.second); },
              clave.first);
        } catch (const ErrorRegistro&) {
          // Dropped: the next value written brings it up to date.
        }
      }
      bloqueo.lock();
      for (const auto& [clave, valor] : lote) {
        const auto it = pendientes_.find(clave);
        if (it != pendientes_.end() && it->second == valor) pendientes_.erase(it);
      }
      alguno_.store(!pendientes_.empty(), std::memory_order_release);
      if (parar) return;
      // One commit per interval, however many values came meanwhile.
      hay_.wait_for(bloqueo, alto, kIntervalo, [] { return false; });
    }
  }

  // The store file (installations may change, in tests) and the value's name.
  using Clave = std::pair<std::filesystem::path, std::string>;

  std::mutex mutex_;
  std::condition_variable_any hay_;
  std::map<Clave, std::string> pendientes_;
  std::atomic<bool> alguno_{false};  // !pendientes_.empty(), set under mutex_
  std::jthread hilo_;                // last: stopped and joined, writing what is pending, before the rest goes
};

std::mutex gMutexPregunta;
ManejadorPregunta gManejadorPregunta;

void PideDato(const std::string& pLlave) {
  ManejadorPregunta manejador;
  {
    std::lock_guard bloqueo(gMutexPregunta);
    manejador = gManejadorPregunta;
  }
  if (!manejador) {
    Bitacora("Falta el valor de configuración \"" + pLlave + "\"");
    return;
  }
  const auto respuesta = manejador(pLlave);
  if (respuesta && !respuesta->empty()) GuardaDatoRegestry(pLlave, *respuesta);
}

}  // namespace

std::string LeeDatoRegestry(const std::string& pLlave, bool pPideDato) {
  std::vector<std::string> leido;
  LeeDatosRegestry({&pLlave, 1}, leido);
  std::string valor = std::move(leido.front());
  // Callers that prompt read the value again; this call answers what it read.
  if (valor.empty() && pPideDato) PideDato(pLlave);
  return valor;
}

std::vector<std::string> LeeDatosRegestry(std::span<const std::string> pLlaves) {
  std::vector<std::string> valores;
  LeeDatosRegestry(pLlaves, valores);
  return valores;
}

void LeeDatosRegestry(std::span<const std::string> pLlaves, std::vector<std::string>& pValores) {
  // The values waiting are taken before the file is read: one written to the
  // file and dropped from them in between is then read from the file.
  std::vector<std::optional<std::string>> pendientes;
  if (Diferidos::Instancia().HayPendientes())
    for (const auto& llave : pLlaves) pendientes.push_back(Diferidos::Instancia().Busca(llave));
  ConAlmacen(Acceso::Lectura, [&](Almacen& almacen) { almacen.Lee(pLlaves, pValores); });
  for (std::size_t i = 0; i < pendientes.size(); ++i)
    if (pendientes[i]) pValores[i] = *std::move(pendientes[i]);
}

void GuardaDatoRegestry(const std::string& pLlave, const std::string& pValor) {
  Diferidos::Instancia().Olvida(pLlave);
  ConAlmacen(Acceso::Escritura, [&](Almacen& almacen) { almacen.Guarda(pLlave, pValor); });
}

void GuardaDatoRegestryDiferido(const std::string& pLlave, const std::string& pValor) {
  try {
    Diferidos::Instancia().Guarda(pLlave, pValor);
  } catch (...) {
    // A value that cannot even be queued (no memory, no thread) is lost, as a log line would be.
  }
}

std::vector<std::pair<std::string, std::string>> ListaDatosRegestry() {
  return ConAlmacen(Acceso::Lectura, [](Almacen& almacen) { return almacen.Lista(); });
}

void FijaManejadorPregunta(ManejadorPregunta manejador) {
  std::lock_guard bloqueo(gMutexPregunta);
  gManejadorPregunta = std::move(manejador);
}

}  // namespace quorvex
