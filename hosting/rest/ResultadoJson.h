#pragma once
#include <cstddef>

#include "hosting/rest/Catalogo.h"
#include "hosting/rest/Respuesta.h"
#include "hosting/rest/TablaJson.h"

namespace quorvex {

// Status 200 with {"result":[value]}: text, number, true/false, a table
// object, or null for a method that returned no data set. A data set is read
// to its end and released here, so the caller must still hold the session
// whose connection it reads through. A data set whose rows fail to read
// answers the one-row "Error" data set instead (TablaDeFallo).
Respuesta RespuestaResultado(Resultado resultado, std::size_t presupuesto = kPresupuestoTabla);

}  // namespace quorvex
