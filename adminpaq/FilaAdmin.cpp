/*
 * Inserts one row under a freshly read key; the transaction opens before the key is read, so the
 * read and the insert commit together, and any exception is logged and becomes 0.
 */
#include "adminpaq/FilaAdmin.h"

#include <exception>

#include "core/Bitacora.h"
#include "core/ConsultasSql.h"
#include "db/Transaccion.h"
#include "documents/escritura/BloqueoEmpresa.h"

namespace quorvex {

std::int32_t InsertaFilaAdmin(const Empresa& pEmpresa, const std::string& pTabla, const std::string& pLlave,
                              const std::function<ValoresColumnas(std::int32_t pId)>& pValores,
                              const std::string& pMetodo) {
  try {
    db::Transaccion transaccion(pEmpresa.ConexionAbierta());
    const std::int32_t id = SiguienteId(pEmpresa, pTabla, pLlave);
    // pValores builds the columns for the key just read, so the row's key column carries that id.
    auto insercion = PreparaInsercion(pEmpresa, pTabla, pValores(id));
    // A refused insert returns before Confirma, leaving the transaction unconfirmed.
    if (!EjecutaSentencia(*insercion)) return 0;
    transaccion.Confirma();
    return id;
  } catch (const std::exception& e) {
    Bitacora(pMetodo + ": " + e.what());
    return 0;
  }
}

}  // namespace quorvex
