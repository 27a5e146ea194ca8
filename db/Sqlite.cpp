#include "db/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "db/CacheSentencias.h"
#include "db/CadenaConexion.h"
#include "db/ConfinaSqlite.h"
#include "db/DialectoSqlite.h"
#include "db/FuncionesSql.h"
#include "db/Interrupcion.h"
#include "db/ReservaSqlite.h"
#include "db/WalAgrupado.h"

namespace quorvex::db {
namespace {

// Several sessions write the same company file; a writer waits this long for
// another one's lock before the statement fails.
constexpr int kEsperaBloqueoMs = 10'000;

[[noreturn]] void Falla(sqlite3* db) {
  if (sqlite3_errcode(db) == SQLITE_INTERRUPT) throw Error(MotivoCorte());
  throw Error(sqlite3_errmsg(db));
}

// SQLite asks every so many virtual-machine steps whether to go on: a
// statement past its time limit, or of a server that stops, ends there.
constexpr int kPasosEntreConsultas = 1000;
int ConsultaCorte(void*) { return DebeCortarse() ? 1 : 0; }

// Write-ahead log pages after which a commit copies the log into the file:
// SQLite's own default, which its commit hook would apply and ours replaces.
constexpr int kPaginasPuntoControl = 1000;

// Syncs the write-ahead log of database `base` of db: every transaction
// committed to it so far is then durable.
int SincronizaWal(sqlite3* db, const char* base) {
  sqlite3_file* wal = nullptr;
  if (sqlite3_file_control(db, base, SQLITE_FCNTL_JOURNAL_POINTER, &wal) != SQLITE_OK || wal == nullptr ||
      wal->pMethods == nullptr)
    return SQLITE_IOERR_FSYNC;
  return wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
}

// The declared type of a column, by the fragments its name contains; the
// first fragment that matches decides, integers first as SQLite does.
TipoDato TipoDeclarado(const char* declarado) {
  if (declarado == nullptr) return TipoDato::Nulo;
  std::string nombre(declarado);
  std::transform(nombre.begin(), nombre.end(), nombre.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // CHAR covers VARCHAR and NCHAR, TEXT covers NTEXT.
  static constexpr std::array<std::pair<const char*, TipoDato>, 16> kFragmentos{{
      {"INT", TipoDato::Entero},
      {"CHAR", TipoDato::Texto},
      {"TEXT", TipoDato::Texto},
      {"CLOB", TipoDato::Texto},
      {"BLOB", TipoDato::Binario},
      {"BINARY", TipoDato::Binario},
      {"REAL", TipoDato::Doble},
      {"FLOA", TipoDato::Doble},
      {"DOUB", TipoDato::Doble},
      {"NUMERIC", TipoDato::Doble},
      {"DECIMAL", TipoDato::Doble},
      {"MONEY", TipoDato::Doble},
      {"DATE", TipoDato::FechaHora},
      {"TIME", TipoDato::FechaHora},
      {"BOOL", TipoDato::Booleano},
      {"BIT", TipoDato::Booleano},
  }};
  for (const auto& [fragmento, tipo] : kFragmentos)
    if (nombre.find(fragmento) != std::string::npos) return tipo;
  return TipoDato::Nulo;  // a type we cannot name: the rows tell
}

// Every query asks again for the same few declarations: a thread reads each
// once (matching them cost 7 % of GetAlmacenes's instructions).
TipoDato TipoDeclaradoConocido(const char* declarado) {
  if (declarado == nullptr) return TipoDato::Nulo;
  constexpr std::size_t kMaxConocidos = 256;
  thread_local std::unordered_map<std::string, TipoDato> conocidos;
  std::string clave(declarado);
  if (const auto it = conocidos.find(clave); it != conocidos.end()) return it->second;
  if (conocidos.size() >= kMaxConocidos) conocidos.clear();
  const TipoDato tipo = TipoDeclarado(declarado);
  conocidos.emplace(std::move(clave), tipo);
  return tipo;
}

// SQLite stores date-times as text and flags as integers; for those the
// declaration says what a value is.
TipoDato TipoDeFila(int tipoSqlite, TipoDato declarado) {
  if (tipoSqlite == SQLITE_NULL) return TipoDato::Nulo;
  if (tipoSqlite == SQLITE_BLOB) return TipoDato::Binario;
  if (declarado == TipoDato::FechaHora || declarado == TipoDato::Booleano) return declarado;
  if (tipoSqlite == SQLITE_INTEGER) return TipoDato::Entero;
  return tipoSqlite == SQLITE_FLOAT ? TipoDato::Doble : TipoDato::Texto;
}

class CursorSqlite final : public Cursor {
 public:
  // `columnas` as read in preparation `preparacion` of the statement (-1: not read).
  CursorSqlite(sqlite3_stmt* sentencia, std::vector<Columna> columnas, int preparacion)
      : s_(sentencia), columnas_(std::move(columnas)), preparacion_(preparacion) {}

  // Runs the statement from its start and fetches the first row, so that a
  // failing query fails here and not while its rows are being sent.
  void Inicia() {
    Cierra();
    IniciaSentencia();
    const bool fila = Paso();
    // After the first step: a kept statement that SQLite prepared again for a
    // changed schema ("SELECT *" over a new column) tells its columns only
    // then. They are read once per preparation: reading them on every run
    // cost 5 % of a write call's instructions (callgrind).
    if (const int preparacion = sqlite3_stmt_status(s_, SQLITE_STMTSTATUS_REPREPARE, 0); preparacion != preparacion_) {
      columnas_.clear();
      for (int i = 0, n = sqlite3_column_count(s_); i < n; ++i)
        columnas_.push_back({sqlite3_column_name(s_, i), TipoDeclaradoConocido(sqlite3_column_decltype(s_, i))});
      preparacion_ = preparacion;
    }
    estado_ = fila ? Estado::Pendiente : Estado::Fin;
  }

  // The columns and their preparation, for the statement's next user.
  std::vector<Columna> SueltaColumnas() { return std::move(columnas_); }
  int Preparacion() const { return preparacion_; }

  // Every assignment closes the cursor: only a statement stopped between rows
  // is reset (the last step reset one run to its end or failure), and a
  // movement's insert assigns 67 values.
  void Cierra() {
    if (estado_ == Estado::Pendiente || estado_ == Estado::EnFila)
      sqlite3_reset(s_);  // its result repeats the last step's, already reported
    estado_ = Estado::Cerrado;
  }

  // One step: true on a row, false at the end. The statement is reset at the
  // end or on failure so that it holds no lock on the file.
  bool Paso() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    sqlite3_reset(s_);
    if (rc == SQLITE_DONE) return false;
    Falla(sqlite3_db_handle(s_));
  }

  const std::vector<Columna>& Columnas() const override { return columnas_; }

  bool Siguiente() override {
    if (estado_ == Estado::Pendiente) {
      estado_ = Estado::EnFila;
    } else if (estado_ == Estado::EnFila) {
      estado_ = Estado::Fin;  // also when the step fails
      if (Paso()) estado_ = Estado::EnFila;
    }
    // The types are taken before any accessor converts a value.
    valores_.clear();
    if (estado_ != Estado::EnFila) return false;
    valores_.reserve(columnas_.size());  // once: growing it was four allocations a call
    // The row's values are read through their handles: each sqlite3_column_*
    // call locates the value again and checks for errors on its way out,
    // 22 % of stepping through 100,000 products and reading every value
    // (perf, bench_serializacion). The handles serve only this thread, as
    // the connection does, and only until the next step.
    for (std::size_t i = 0; i < columnas_.size(); ++i) {
      sqlite3_value* v = sqlite3_column_value(s_, static_cast<int>(i));
      valores_.push_back({v, TipoDeFila(sqlite3_value_type(v), columnas_[i].tipo)});
    }
    return true;
  }

  TipoDato Tipo(int columna) const override { return Valor(columna).tipo; }
  std::int64_t Entero(int columna) const override { return sqlite3_value_int64(Valor(columna).valor); }
  double Doble(int columna) const override { return sqlite3_value_double(Valor(columna).valor); }
  std::string_view Texto(int columna) const override {
    sqlite3_value* v = Valor(columna).valor;
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (texto == nullptr) return {};
    return {texto, static_cast<std::size_t>(sqlite3_value_bytes(v))};
  }

 private:
  enum class Estado { Cerrado, Pendiente, EnFila, Fin };

  struct ValorFila {
    sqlite3_value* valor;
    TipoDato tipo;
  };

  const ValorFila& Valor(int columna) const {
    if (estado_ != Estado::EnFila) throw Error("No hay fila actual");
    if (columna < 0 || static_cast<std::size_t>(columna) >= valores_.size())
      throw Error("Columna fuera de rango: " + std::to_string(columna));
    return valores_[static_cast<std::size_t>(columna)];
  }

  sqlite3_stmt* s_;
  std::vector<Columna> columnas_;
  int preparacion_;
  std::vector<ValorFila> valores_;  // the current row's
  Estado estado_ = Estado::Cerrado;
};

// Binds one Valor; date-times travel as their text.
struct Enlaza {
  sqlite3_stmt* s;
  int i;
  int operator()(Nulo) const { return sqlite3_bind_null(s, i); }
  int operator()(std::int64_t v) const { return sqlite3_bind_int64(s, i, v); }
  int operator()(double v) const { return sqlite3_bind_double(s, i, v); }
  int operator()(const std::string& v) const {
    return sqlite3_bind_text64(s, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  int operator()(FechaHora v) const { return (*this)(TextoFechaHora(v)); }
};

class SentenciaSqlite final : public Sentencia {
 public:
  // `cache`: where the statement goes back to when done, if the connection
  // is still open; without it, it is finalized.
  SentenciaSqlite(CacheSentencias::Guardada guardada, std::string texto, std::weak_ptr<CacheSentencias> cache)
      : s_(guardada.sentencia),
        parametros_(std::move(guardada.parametros)),
        texto_(std::move(texto)),
        cursor_(s_, std::move(guardada.columnas), guardada.preparacion),
        cache_(std::move(cache)),
        recuerdo_(std::move(guardada.recuerdo)) {}
  ~SentenciaSqlite() override {
    if (const auto cache = cache_.lock()) {
      const int preparacion = cursor_.Preparacion();
      cache->Devuelve(std::move(texto_),
                      {s_, std::move(parametros_), cursor_.SueltaColumnas(), preparacion, std::move(recuerdo_)});
    } else {
      sqlite3_finalize(s_);
    }
  }
  SentenciaSqlite(const SentenciaSqlite&) = delete;
  SentenciaSqlite& operator=(const SentenciaSqlite&) = delete;

  void Asigna(std::string_view nombre, const Valor& valor) override {
    cursor_.Cierra();  // a statement takes new values only between runs
    const int i = IndiceParametro(nombre);
    if (i == 0) throw Error("Parámetro desconocido: " + std::string(nombre));
    if (std::visit(Enlaza{s_, i}, valor) != SQLITE_OK) Falla(sqlite3_db_handle(s_));
  }

  Cursor& Abre() override {
    if (sqlite3_column_count(s_) == 0) {
      Ejecuta();  // run all the same, as callers expect of a statement opened by mistake
      throw Error("La sentencia no devolvió un conjunto de datos");
    }
    // Read before the rows: a commit while they are read moves it, and then
    // no rendering of them is kept.
    abierta_ = CabeceraRecordable();
    cursor_.Inicia();
    return cursor_;
  }

  std::shared_ptr<const std::string> Recordado() override {
    if (!recuerdo_.texto) return nullptr;
    const auto cabecera = CabeceraRecordable();
    return cabecera && *cabecera == recuerdo_.cabecera ? recuerdo_.texto : nullptr;
  }

  void Recuerda(std::shared_ptr<const std::string> texto) override {
    if (abierta_ && CabeceraRecordable() == abierta_) recuerdo_ = {std::move(texto), *abierta_};
    abierta_.reset();
  }

  std::int64_t Ejecuta() override {
    cursor_.Cierra();
    IniciaSentencia();
    sqlite3* db = sqlite3_db_handle(s_);
    const auto antes = sqlite3_total_changes64(db);
    while (cursor_.Paso()) {
    }
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE;
    // when nothing changed, this statement was not one or changed no row.
    return sqlite3_total_changes64(db) == antes ? 0 : sqlite3_changes64(db);
  }

  const std::string& Texto() const override { return texto_; }

 private:
  // The header of the file's WAL index when this statement's rows may be
  // kept against it or a kept rendering checked: no parameters (the rows
  // would depend on their values), no transaction open on the connection
  // (its own changes move the header only at the commit), and the
  // connection still open.
  std::optional<IndiceWal::Cabecera> CabeceraRecordable() {
    sqlite3* db = sqlite3_db_handle(s_);
    if (sqlite3_bind_parameter_count(s_) != 0 || sqlite3_get_autocommit(db) == 0) return std::nullopt;
    const auto cache = cache_.lock();
    return cache ? cache->CabeceraIndice() : std::nullopt;
  }

  // The parameter after the last one assigned is tried first, then the
  // others: a movement's insert names 67 columns in the order it assigns
  // them, and SQLite's own search by name goes through every name, which cost
  // 95,000 of the 635,000 instructions of a write call (callgrind). The names
  // are looked up once per prepared statement and kept with it. Zero when no
  // parameter has the name.
  int IndiceParametro(std::string_view nombre) {
    if (nombre.empty()) return 0;  // the unnamed parameters' entries below are empty
    if (parametros_.empty()) {
      const int cantidad = sqlite3_bind_parameter_count(s_);
      parametros_.reserve(static_cast<std::size_t>(cantidad));
      for (int i = 1; i <= cantidad; ++i) {
        const char* marca = sqlite3_bind_parameter_name(s_, i);
        // "?" and "@x" parameters are never found by a name, as with SQLite's search for ":name".
        parametros_.emplace_back(marca != nullptr && marca[0] == ':' ? marca + 1 : "");
      }
    }
    const auto siguiente = static_cast<std::size_t>(ultimoParametro_);
    if (siguiente < parametros_.size() && parametros_[siguiente] == nombre) return ++ultimoParametro_;
    const auto it = std::find(parametros_.begin(), parametros_.end(), nombre);
    if (it == parametros_.end()) return 0;
    return ultimoParametro_ = static_cast<int>(it - parametros_.begin()) + 1;
  }

  sqlite3_stmt* s_;
  std::vector<std::string> parametros_;
  std::string texto_;
  CursorSqlite cursor_;
  std::weak_ptr<CacheSentencias> cache_;
  CacheSentencias::Recuerdo recuerdo_;
  std::optional<IndiceWal::Cabecera> abierta_;  // as the last Abre began, when its rows may be kept
  int ultimoParametro_ = 0;
};

}  // namespace

ConexionSqlite::ConexionSqlite(const std::string& archivo, IdentidadArchivo identidad)
    : archivo_(archivo), identidad_(identidad) {
  ConexionOciosa ociosa = TomaConexionSqlite(archivo_, identidad_);
  db_ = ociosa.db;
  cache_ = db_ != nullptr ? std::move(ociosa.cache) : std::make_shared<CacheSentencias>();
  if (db_ != nullptr) {
    sqlite3_wal_hook(db_, &TrasConfirmar, this);
    return;
  }
  const int rc = AbreArchivoSqlite(archivo, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, true);
  if (rc == SQLITE_OK) {
    // Before the first read: another session committing its transaction holds
    // the file for a moment, and the read below must wait for it, not fail.
    sqlite3_busy_timeout(db_, kEsperaBloqueoMs);
    // The grouped log's condition (db/WalAgrupado.h): no page reaches the log
    // before its commit. A company's write transactions are small.
    sqlite3_exec(db_, "PRAGMA cache_spill=OFF", nullptr, nullptr, nullptr);
  }
  // Opening is lazy: reading the schema proves the file is a database.
  if (rc != SQLITE_OK ||
      sqlite3_exec(db_, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string mensaje = "No se pudo abrir la base de datos " + archivo + ": " +
                                (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_close(db_);
    throw Error(mensaje);
  }
  // Write-ahead logging: readers and the one writer do not block each other,
  // and a commit syncs once instead of journal and database alike. The mode
  // stays with the file; while another connection holds the file in the old
  // mode the change fails and the file keeps working as it is.
  // In that mode a commit syncs the log itself (synchronous=FULL) while it
  // still holds the database's write lock, so writers' syncs come one after
  // the other. Here our commit hook syncs it instead, once that lock is
  // released, or leaves it to EsperaDisco: still before the commit is
  // answered, but the next writer need not wait for this one's disk. The
  // file is as safe: NORMAL keeps the syncs of checkpoints and log resets.
  if (ModoDiario(db_, "PRAGMA journal_mode=WAL") == "wal") {
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // A read in that mode maps the log's index, which the renderings kept
    // with statements are checked against (CacheSentencias).
    sqlite3_exec(db_, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    cache_->AbreIndice(db_);
  }
  // The schema's pages were read to parse it and are not read again while it
  // stays the same: 43 KB of the page cache of a company connection, each of
  // the thousand that sessions may keep.
  sqlite3_db_release_memory(db_);
  sqlite3_wal_hook(db_, &TrasConfirmar, this);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_FKEY, 0, nullptr);
  sqlite3_progress_handler(db_, kPasosEntreConsultas, &ConsultaCorte, nullptr);
  try {
    RegistraFuncionesTSql(db_);
    ConfinaSqlite(db_);
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

// The kept statements go with the connection; a statement still in use
// makes the reserve close it instead. Whatever this connection confirmed is
// on disk before another user gets it, and a statement that outlives it
// commits with a sync of its own.
ConexionSqlite::~ConexionSqlite() {
  sqlite3_wal_hook(db_, &TrasConfirmar, nullptr);
  if (pendiente_) SincronizaWal(db_, "main");
  DevuelveConexionSqlite(archivo_, identidad_, {db_, std::move(cache_)});
}

int ConexionSqlite::TrasConfirmar(void* datos, sqlite3* db, const char* base, int paginas) {
  auto* conexion = static_cast<ConexionSqlite*>(datos);
  int rc = SQLITE_OK;
  if (conexion != nullptr && conexion->difiereDisco_) {
    if (!conexion->sincronia_) conexion->sincronia_ = SincroniaGrupalDe(conexion->identidad_);
    conexion->pendiente_ = conexion->sincronia_->Escrita();
  } else {
    rc = SincronizaWal(db, base);
  }
  // As SQLite's own hook: a failed checkpoint is tried again at the next commit.
  if (paginas >= kPaginasPuntoControl) sqlite3_wal_checkpoint(db, base);
  return rc;
}

void ConexionSqlite::DifiereDisco(bool difiere) { difiereDisco_ = difiere; }

void ConexionSqlite::EsperaDisco() {
  if (pendiente_ == 0) return;
  if (const int rc = sincronia_->Asegura(pendiente_, [this] { return SincronizaWal(db_, "main"); }); rc != SQLITE_OK)
    throw Error(std::string("No se pudo asegurar en disco la base de datos ") + archivo_ + ": " + sqlite3_errstr(rc));
  pendiente_ = 0;
  sincronia_.reset();
}

std::unique_ptr<Sentencia> ConexionSqlite::Prepara(std::string_view sql) {
  std::string texto(sql);
  if (CacheSentencias::Guardada guardada = cache_->Toma(texto); guardada.sentencia != nullptr)
    return std::make_unique<SentenciaSqlite>(std::move(guardada), std::move(texto), cache_);
  return PreparaNueva(std::move(texto), cache_);
}

// Not kept: a caller's text may be any text, and it is rare.
std::unique_ptr<Sentencia> ConexionSqlite::PreparaTextoLibre(std::string_view sql) {
  cache_->SinRecuerdos();
  return PreparaNueva(std::string(sql), {});
}

std::unique_ptr<Sentencia> ConexionSqlite::PreparaNueva(std::string sql, std::weak_ptr<CacheSentencias> cache) {
  // The statements are T-SQL; the original text stays for messages.
  const std::string traducida = TraduceTSqlASqlite(sql);
  sqlite3_stmt* sentencia = nullptr;
  const char* resto = nullptr;
  if (sqlite3_prepare_v2(db_, traducida.data(), static_cast<int>(traducida.size()), &sentencia, &resto) != SQLITE_OK)
    Falla(db_);
  if (sentencia == nullptr) throw Error("La sentencia está vacía");
  // What follows may only be blanks, semicolons and comments, which prepare
  // to no statement. A text refused is never kept, so it is refused each time.
  const char* fin = traducida.data() + traducida.size();
  sqlite3_stmt* otra = nullptr;
  const int rc = sqlite3_prepare_v2(db_, resto, static_cast<int>(fin - resto), &otra, nullptr);
  sqlite3_finalize(otra);
  if (rc != SQLITE_OK || otra != nullptr) {
    sqlite3_finalize(sentencia);
    throw Error("El texto contiene más de una sentencia: " + sql);
  }
  return std::make_unique<SentenciaSqlite>(CacheSentencias::Guardada{sentencia}, std::move(sql), std::move(cache));
}

std::string ConexionSqlite::Identidad() {
  return std::to_string(identidad_.dispositivo) + ":" + std::to_string(identidad_.inodo);
}

// Kept prepared like any other text: sqlite3_exec parsed "BEGIN IMMEDIATE"
// and "COMMIT" afresh each time. A write call went from 363,600 to 358,100
// instructions (callgrind, bench/documentos.lua).
void ConexionSqlite::Ejecuta(const char* sql) { Prepara(sql)->Ejecuta(); }

// IMMEDIATE takes the write lock at once: a transaction that reads a key and
// then inserts cannot be overtaken by another writer in between.
void ConexionSqlite::IniciaTransaccion() { Ejecuta("BEGIN IMMEDIATE"); }
void ConexionSqlite::ConfirmaTransaccion() { Ejecuta("COMMIT"); }
// After a failure SQLite may already have rolled back on its own.

void ConexionSqlite::RevierteTransaccion() {
  if (sqlite3_get_autocommit(db_) == 0) Ejecuta("ROLLBACK");
}

std::string ModoDiario(sqlite3* db, const char* pragma) {
  std::string modo;
  sqlite3_exec(
      db, pragma,
      [](void* destino, int columnas, char** valores, char**) {
        if (columnas > 0 && valores[0] != nullptr) *static_cast<std::string*>(destino) = valores[0];
        return 0;
      },
      &modo, nullptr);
  return modo;
}

int AbreArchivoSqlite(const std::string& archivo, sqlite3** db, int opciones, bool walAgrupado) {
  // Memory statistics off: with them on, every allocation and free of every
  // connection takes one process-wide mutex (200 a write call, 3 % of its
  // instructions under callgrind), and all threads' statements queue on it.
  // Only possible before SQLite starts; refused after, and then harmless.
  // And no page cache allocated in bulk: each connection would take room for
  // 20 pages at its first read and hold it until it closes (35 KB of the
  // 190 KB that a company connection took after one GetAlmacenes), and
  // sessions keep a thousand connections open.
  static const int memoria = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) |
                             sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
  static_cast<void>(memoria);
  return sqlite3_open_v2(archivo.c_str(), db, opciones, walAgrupado ? VfsWalAgrupado() : nullptr);
}

std::unique_ptr<Conexion> AbreSqlite(const std::string& carpeta, const std::string& base) {
  const ArchivoBase archivo = ArchivoBaseDatos(carpeta, base);
  return std::make_unique<ConexionSqlite>(archivo.ruta, archivo.identidad);
}

}  // namespace quorvex::db
