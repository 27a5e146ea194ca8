#include "core/Bitacora.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "core/Programa.h"

namespace quorvex {

namespace {

using Reloj = std::chrono::system_clock;

// A line that cannot be written after these attempts is dropped: the log must
// never hold up the operation that logs.
constexpr int kIntentosEscritura = 3;
constexpr auto kPausaReintento = std::chrono::milliseconds(20);

// One writer at a time in the process, so that the rotation, the line and
// "Ultimo error " stay in step.
std::mutex gMutexBitacora;
std::function<void(const std::string&)> gCopiaBitacora;  // guarded by gMutexBitacora

std::atomic<std::uintmax_t> gLimite{kLimiteBitacora};

// The day whose file reached its limit, where its last line is and what it counts.
struct DiaLleno {
  std::filesystem::path archivo;
  std::string inicio;  // date-time and address of the moment the limit was reached
  off_t posicion = 0;
  std::uint64_t lineas = 0;
  std::uint64_t bytes = 0;
};
std::optional<DiaLleno> gDiaLleno;  // guarded by gMutexBitacora

std::mutex gMutexRemoteAddr;
std::string gRemoteAddr;

std::atomic<bool> gBitacoraMActiva{false};

thread_local std::string tLlamador;

std::tm HoraLocal(Reloj::time_point momento) {
  const std::time_t segundos = Reloj::to_time_t(momento);
  std::tm local{};
  localtime_r(&segundos, &local);
  return local;
}

std::chrono::year_month_day DiaLocal(Reloj::time_point momento) {
  const std::tm local = HoraLocal(momento);
  return std::chrono::year{local.tm_year + 1900} / std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)) /
         std::chrono::day(static_cast<unsigned>(local.tm_mday));
}

std::string NombreDia(std::chrono::year_month_day dia) {
  char nombre[32];
  std::snprintf(nombre, sizeof nombre, "BitacoraSync%04d%02u%02u.txt", static_cast<int>(dia.year()),
                static_cast<unsigned>(dia.month()), static_cast<unsigned>(dia.day()));
  return nombre;
}

std::string FechaHora(Reloj::time_point momento) {
  const std::tm local = HoraLocal(momento);
  char texto[32];
  std::strftime(texto, sizeof texto, "%Y-%m-%d %H:%M:%S", &local);
  return texto;
}

std::string RemoteAddr() {
  std::lock_guard bloqueo(gMutexRemoteAddr);
  return gRemoteAddr;
}

// A text beyond the longest line is cut, saying how much was left out.
std::string Acotado(const std::string& pDato) {
  if (pDato.size() <= kLargoMaximoLinea) return pDato;
  return pDato.substr(0, kLargoMaximoLinea) + "... (" + std::to_string(pDato.size() - kLargoMaximoLinea) +
         " bytes más)";
}

// The counting line of a full day; fixed width, so that each update
// overwrites the previous one exactly.
std::string LineaDescartadas(const DiaLleno& dia, std::uintmax_t limite) {
  char cuenta[160];
  std::snprintf(cuenta, sizeof cuenta,
                "Bitácora del día llena (límite %ju bytes): descartadas %12llu líneas, %15llu bytes", limite,
                static_cast<unsigned long long>(dia.lineas), static_cast<unsigned long long>(dia.bytes));
  return dia.inicio + cuenta + "\n";
}

bool EscribeEn(int fd, const std::string& texto, off_t posicion) {
  ssize_t escritos;
  do {
    escritos =
        posicion < 0 ? ::write(fd, texto.data(), texto.size()) : ::pwrite(fd, texto.data(), texto.size(), posicion);
  } while (escritos < 0 && errno == EINTR);
  return escritos >= 0;
}

// Counts a line left out and rewrites the day's last line in place.
bool Descarta(const DiaLleno& dia, std::uintmax_t limite) {
  const int fd = ::open(dia.archivo.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool escrito = EscribeEn(fd, LineaDescartadas(dia, limite), dia.posicion);
  ::close(fd);
  return escrito;
}

// One append write per line: lines of other threads and processes then never
// interleave. A short write already left part of the line in the file, so it
// is not repeated. A line that would pass the day's limit starts the count of
// those left out instead.
bool AgregaLinea(const std::filesystem::path& archivo, const std::string& linea, const std::string& inicio) {
  const std::uintmax_t limite = gLimite;
  if (gDiaLleno && gDiaLleno->archivo == archivo) {
    ++gDiaLleno->lineas;
    gDiaLleno->bytes += linea.size();
    return Descarta(*gDiaLleno, limite);
  }
  const int fd = ::open(archivo.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat estado {};
  bool escrito;
  if (::fstat(fd, &estado) == 0 && static_cast<std::uintmax_t>(estado.st_size) + linea.size() > limite) {
    gDiaLleno = DiaLleno{archivo, inicio, estado.st_size, 1, linea.size()};
    escrito = EscribeEn(fd, LineaDescartadas(*gDiaLleno, limite), -1);
  } else {
    escrito = EscribeEn(fd, linea, -1);
  }
  ::close(fd);
  return escrito;
}

void EscribeLinea(const std::filesystem::path& archivo, const std::string& linea, const std::string& inicio) {
  for (int intento = 1; !AgregaLinea(archivo, linea, inicio) && intento < kIntentosEscritura; ++intento) {
    std::this_thread::sleep_for(kPausaReintento);
  }
}

}  // namespace

std::string NombreArchivoBitacora(Reloj::time_point dia) { return NombreDia(DiaLocal(dia)); }

namespace detalle {

void Bitacora(const std::string& pDato, Reloj::time_point ahora) {
  try {
    std::lock_guard bloqueo(gMutexBitacora);
    const auto& directorio = DirectorioPrograma();
    const auto hoy = DiaLocal(ahora);
    const auto archivo = directorio / NombreDia(hoy);
    std::error_code error;
    // Old files go only on a day whose log already exists; the two days
    // before today always stay.
    if (std::filesystem::exists(archivo, error)) {
      for (int dias : {3, 4, 5}) {
        const std::chrono::year_month_day viejo{std::chrono::sys_days(hoy) - std::chrono::days(dias)};
        std::filesystem::remove(directorio / NombreDia(viejo), error);
      }
    }
    const std::string remoto = RemoteAddr();
    const std::string inicio = FechaHora(ahora) + " " + remoto + " ";
    const std::string dato = Acotado(pDato);
    EscribeLinea(archivo, inicio + dato + "\n", inicio);
    if (gCopiaBitacora) gCopiaBitacora(FechaHora(Reloj::now()) + " " + remoto + " " + dato);
  } catch (...) {
    // Logging is best effort: the operation that logs goes on regardless.
  }
}

}  // namespace detalle

void Bitacora(const std::string& pDato) { detalle::Bitacora(pDato, Reloj::now()); }

void BitacoraM(const std::string& pDato) {
  if (BitacoraMActiva()) Bitacora(pDato);
}

void ActualziaRemoteIP(const std::string& pIP) {
  if (pIP.empty()) return;
  std::lock_guard bloqueo(gMutexRemoteAddr);
  gRemoteAddr = pIP;
}

void FijaCopiaBitacora(std::function<void(const std::string&)> copia) {
  std::lock_guard bloqueo(gMutexBitacora);
  gCopiaBitacora = std::move(copia);
}

void FijaLimiteBitacora(std::uintmax_t bytes) { gLimite = bytes; }

LlamadorEnCurso::LlamadorEnCurso(std::string pIP) { tLlamador = std::move(pIP); }
LlamadorEnCurso::~LlamadorEnCurso() { tLlamador.clear(); }
const std::string& LlamadorActual() { return tLlamador; }

BitacoraLimitada::BitacoraLimitada(std::size_t porIntervalo, std::chrono::steady_clock::duration intervalo, Reloj reloj)
    : porIntervalo_(porIntervalo), intervalo_(intervalo), reloj_(std::move(reloj)) {}

void BitacoraLimitada::Escribe(const std::string& pDato) {
  std::uint64_t omitidas;
  {
    std::lock_guard bloqueo(mutex_);
    const auto ahora = reloj_();
    if (!inicio_ || ahora - *inicio_ >= intervalo_) {
      inicio_ = ahora;
      escritas_ = 0;
    }
    if (escritas_ >= porIntervalo_) {
      ++omitidas_;
      return;
    }
    ++escritas_;
    omitidas = std::exchange(omitidas_, 0);
  }
  Bitacora(omitidas == 0
               ? pDato
               : pDato + " (" + std::to_string(omitidas) + " líneas de este tipo omitidas desde la anterior)");
}

void FijaBitacoraMActiva(bool activa) { gBitacoraMActiva = activa; }

bool BitacoraMActiva() { return gBitacoraMActiva; }

}  // namespace quorvex
