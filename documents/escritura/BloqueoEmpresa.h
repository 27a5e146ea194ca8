#pragma once
// Writers of one company database take turns. A new row's key is the highest
// key of its table plus one; two sessions that read that maximum at the same
// time would both insert the same key. Holding the company's lock and a write
// transaction from the read of the maximum to the last insert of the
// operation makes the pair atomic: the lock orders this process's sessions
// (a transaction alone does not keep a second reader of the maximum out on
// every database server), the transaction leaves nothing half-written.
#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>

#include "core/Empresa.h"

namespace quorvex {

// The process-wide lock of the database that the company's connection opened
// (db::Conexion::Identidad: one lock for every spelling of its name); held
// until the returned lock is released. A closed connection writes nothing:
// the returned lock then holds no mutex. Only opened databases get a lock, so
// their number is bounded by the databases that exist. Throws db::Error when
// the database cannot tell its identity. Safe from any thread.
std::unique_lock<std::mutex> BloqueaEmpresa(const Empresa& pEmpresa);

// Runs pEscritura (no arguments) under the company's lock, with the
// company's connection confirming without waiting for the disk
// (db::Conexion::DifiereDisco), then releases the lock and waits for the
// disk. Its answer comes only once what it confirmed is durable, as before,
// but the next writer works while this one waits, and writers waiting at
// once share their syncs: sixteen callers wrote 0.94 times the documents a
// second of one when each held the lock through its sync, and 1.57 times
// since (medians of bench/compara.sh). pEscritura must not take the
// lock itself. Throws what pEscritura throws, and db::Error when the disk
// refuses. Use from the session's thread.
template <typename Escritura>
std::invoke_result_t<Escritura> EscribeEnTurno(const Empresa& pEmpresa, Escritura&& pEscritura) {
  db::Conexion* conexion = pEmpresa.Conexion();
  if (conexion == nullptr) return pEscritura();
  struct Difiere {
    explicit Difiere(db::Conexion& c) : conexion(c) { conexion.DifiereDisco(true); }
    ~Difiere() { conexion.DifiereDisco(false); }
    db::Conexion& conexion;
  };
  auto resultado = [&] {
    const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(pEmpresa);
    const Difiere difiere(*conexion);
    return pEscritura();
  }();
  conexion->EsperaDisco();
  return resultado;
}

// max(pLlave) + 1 over pTabla, 1 for an empty table. Valid only while the
// company lock and a transaction on the company's connection are held; the
// read keeps other processes' writers of the table out until the
// transaction ends (they have their own copy of the lock).
// Throws db::Error.
std::int32_t SiguienteId(const Empresa& pEmpresa, const std::string& pTabla, const std::string& pLlave);

}  // namespace quorvex
