#pragma once
// The daily operation log "BitacoraSync" + YYYYMMDD + ".txt" in the
// installation directory, and its trace variant. A day's file is bounded:
// past the limit its last line counts what was left out instead.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace quorvex {

// Bytes a day's file may reach before lines are left out.
inline constexpr std::uintmax_t kLimiteBitacora = 32ull * 1024 * 1024;
// Longer texts are cut there, with a note of how much was left out.
inline constexpr std::size_t kLargoMaximoLinea = 16 * 1024;

// Appends "date-time remote-address text" to today's file and hands the line
// to the installed copy (the configuration value "Ultimo error "). Once the
// file would pass its limit, the line is not written; the file's last line,
// written when the limit is reached and updated with each line left out,
// says how many lines and bytes were left out that day. Never throws.
void Bitacora(const std::string& pDato);
// Bitacora when the trace is switched on; otherwise nothing.
void BitacoraM(const std::string& pDato);
// Records the caller address written into log lines; empty text is ignored.
void ActualziaRemoteIP(const std::string& pIP);

// Where each line goes besides the file, installed at start (core/Arranque.h):
// the log stays below the configuration store, which logs missing values.
// Called under the log's lock, so it must not log; an exception it throws is
// swallowed.
void FijaCopiaBitacora(std::function<void(const std::string& linea)> copia);

// The address of the caller whose call runs on this thread, for the lines
// that name it (refused tokens): set for the guard's lifetime; empty outside
// a call.
class LlamadorEnCurso {
 public:
  explicit LlamadorEnCurso(std::string pIP);
  ~LlamadorEnCurso();
  LlamadorEnCurso(const LlamadorEnCurso&) = delete;
  LlamadorEnCurso& operator=(const LlamadorEnCurso&) = delete;
};
const std::string& LlamadorActual();

// The limit of a day's file; for the lines that follow. Safe from any thread.
void FijaLimiteBitacora(std::uintmax_t bytes);

// Log lines of one kind (refused tokens, refused connections) at a bounded
// rate, so that a flood leaves a trail without filling the disk: at most
// `porIntervalo` lines per interval; the first line written after some were
// left out says how many. Thread-safe.
class BitacoraLimitada {
 public:
  using Reloj = std::function<std::chrono::steady_clock::time_point()>;
  BitacoraLimitada(std::size_t porIntervalo, std::chrono::steady_clock::duration intervalo,
                   Reloj reloj = &std::chrono::steady_clock::now);
  void Escribe(const std::string& pDato);

 private:
  std::size_t porIntervalo_;
  std::chrono::steady_clock::duration intervalo_;
  Reloj reloj_;
  std::mutex mutex_;
  std::optional<std::chrono::steady_clock::time_point> inicio_;  // of the current interval
  std::size_t escritas_ = 0;                                     // in the current interval
  std::uint64_t omitidas_ = 0;                                   // since the last line written
};

void FijaBitacoraMActiva(bool activa);
bool BitacoraMActiva();

// Today's log file name, for instance "BitacoraSync20240131.txt".
std::string NombreArchivoBitacora(std::chrono::system_clock::time_point dia);

namespace detalle {
// Bitacora with an explicit clock, for the day-rotation rules.
void Bitacora(const std::string& pDato, std::chrono::system_clock::time_point ahora);
}  // namespace detalle

}  // namespace quorvex
