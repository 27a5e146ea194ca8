#include "documents/escritura/BloqueoEmpresa.h"

#include <map>

#include "core/Empresa.h"

namespace quorvex {

std::unique_lock<std::mutex> BloqueaEmpresa(const Empresa& pEmpresa) {
  if (pEmpresa.Conexion() == nullptr) return {};
  const std::string identidad = pEmpresa.Conexion()->Identidad();
  static std::mutex guardaMapa;
  // A node map: a company's mutex keeps its address while others are added.
  // The databases of one installation are few, so entries are never removed.
  static std::map<std::string, std::mutex> bloqueos;
  std::mutex* bloqueo = nullptr;
  {
    std::lock_guard<std::mutex> guarda(guardaMapa);
    bloqueo = &bloqueos[identidad];
  }
  return std::unique_lock<std::mutex>(*bloqueo);
}

std::int32_t SiguienteId(const Empresa& pEmpresa, const std::string& pTabla, const std::string& pLlave) {
  // The lock above orders this process's writers only; another program that
  // writes the company (our SDK library, loaded into the bridge's process
  // with its own copy of that lock) is kept out by the transaction: the
  // hints hold the read range on SQL Server until it ends (SQLite's write
  // transaction already holds the whole database).
  auto consulta = pEmpresa.Prepara("Select ISNULL(max(" + pLlave + "), 0) + 1 as " + pLlave + " from " + pTabla +
                                   " WITH (UPDLOCK, HOLDLOCK)");
  db::Cursor& fila = consulta->Abre();
  if (!fila.Siguiente()) throw db::Error("Sin resultado al leer el siguiente " + pLlave + " de " + pTabla);
  return static_cast<std::int32_t>(fila.Entero(0));
}

}  // namespace quorvex
