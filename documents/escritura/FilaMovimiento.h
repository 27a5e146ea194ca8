#pragma once
// The row of a movement: the same 67 values for Comercial Premium
// (admMovimientos) and AdminPAQ (mgw10010), whose table has the same columns
// in the same order under names cut to about ten characters.
#include <array>
#include <cstdint>

#include "documents/escritura/Insercion.h"
#include "documents/escritura/MovimientoDocumento.h"

namespace quorvex {

// What the lookups of a movement decide; the rest of the row is the movement's own.
struct FilaMovimiento {
  std::int32_t id = 0;
  std::int32_t idDocumentoDe = 0;  // the movement kind
  std::int32_t idProducto = 0;
  std::int32_t idAlmacen = 0;
  std::int32_t idUnidad = 0;
  std::int32_t afectaExistencia = 0;
  double costo = 0;
};

// A family's names of the movement table's columns, in the row's order.
using ColumnasMovimiento = std::array<const char*, 67>;

// The row's values under pColumnas, ready for PreparaInsercion.
ValoresColumnas ValoresMovimiento(const MovimientoDocumento& m, const FilaMovimiento& f,
                                  const ColumnasMovimiento& pColumnas);

}  // namespace quorvex
