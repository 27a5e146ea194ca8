#pragma once
// The configuration store: named string values in a small SQLite file in the
// installation directory. Every access checks the file for a change (each
// thread keeps the values it read only until the file's next commit), so a
// value changed by the administrator or by the other program is seen at
// once; safe for many threads and for two processes. A file put in the
// store's place (a restored copy) is written at once and read from
// kLugarLeido after.
#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quorvex {

// File name of the store inside the installation directory.
inline constexpr const char* kArchivoConfiguracion = "configuracion.db";

// How long a thread's reads trust that the store file it opened is still the
// one at its path: asking on every read was an fstat on every token check,
// 2.3 of a GetAlmacenes's 56 us of server CPU at 64 connections (perf), where
// a system call costs 1.2 us.
inline constexpr std::chrono::milliseconds kLugarLeido{1};

// Raised when the store cannot be opened, read or written.
class ErrorRegistro : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A missing value reads as empty text. Names are kept exactly, trailing blanks
// included ("Ultimo error "). With pPideDato and an empty value, the installed
// prompt handler is asked and its answer stored; the empty value read before
// the prompt is still what is returned. Without a handler, one log line names
// the missing value.
std::string LeeDatoRegestry(const std::string& pLlave, bool pPideDato = false);
// Several values read at once, in the order named (one lock of the file).
std::vector<std::string> LeeDatosRegestry(std::span<const std::string> pLlaves);
inline std::vector<std::string> LeeDatosRegestry(std::initializer_list<std::string> pLlaves) {
  return LeeDatosRegestry(std::span<const std::string>(pLlaves.begin(), pLlaves.size()));
}
// The same into pValores, whose strings keep their room for the next read:
// the token check reads six values on every call.
void LeeDatosRegestry(std::span<const std::string> pLlaves, std::vector<std::string>& pValores);
// Never logs: the log keeps its last line here while it holds its own lock.
void GuardaDatoRegestry(const std::string& pLlave, const std::string& pValor);
// For a value rewritten far more often than others read it (the log's last
// line, "Ultimo error "): the newest value reaches the file within a second,
// on a thread of its own, one commit for any number of writes. This process
// reads it at once. Never throws and never logs; a write that fails is tried
// again with the next. Pending values are written when the process exits.
void GuardaDatoRegestryDiferido(const std::string& pLlave, const std::string& pValor);
std::vector<std::pair<std::string, std::string>> ListaDatosRegestry();

// Asks the operator for a missing value; nullopt when nothing was answered.
using ManejadorPregunta = std::function<std::optional<std::string>(const std::string& nombre)>;
void FijaManejadorPregunta(ManejadorPregunta manejador);

}  // namespace quorvex
