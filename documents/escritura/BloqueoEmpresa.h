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

namespace quorvex {

class Empresa;

// The process-wide lock of the database that the company's connection opened
// (db::Conexion::Identidad: one lock for every spelling of its name); held
// until the returned lock is released. A closed connection writes nothing:
// the returned lock then holds no mutex. Only opened databases get a lock, so
// their number is bounded by the databases that exist. Throws db::Error when
// the database cannot tell its identity. Safe from any thread.
std::unique_lock<std::mutex> BloqueaEmpresa(const Empresa& pEmpresa);

// max(pLlave) + 1 over pTabla, 1 for an empty table. Valid only while the
// company lock and a transaction on the company's connection are held; the
// read keeps other processes' writers of the table out until the
// transaction ends (they have their own copy of the lock).
// Throws db::Error.
std::int32_t SiguienteId(const Empresa& pEmpresa, const std::string& pTabla, const std::string& pLlave);

}  // namespace quorvex
