#pragma once
// Reading a row by column name, for statements that select "*".
#include <string>

#include "base/Utiles.h"
#include "db/Conexion.h"

namespace quorvex::db {

// The first column of that name, compared as the database compares names
// (without regard to case). Throws Error when there is none.
inline int IndiceColumna(const Cursor& fila, const char* nombre) {
  const auto& columnas = fila.Columnas();
  for (std::size_t i = 0; i < columnas.size(); ++i)
    if (IgualSinMayusculas(columnas[i].nombre, nombre)) return static_cast<int>(i);
  throw Error(std::string("Falta la columna ") + nombre);
}

// The number in the column of that name; 0 for NULL (a sum over no rows).
// Throws Error when there is no such column.
inline double NumeroDe(const Cursor& fila, const char* nombre) {
  const int i = IndiceColumna(fila, nombre);
  return fila.Tipo(i) == TipoDato::Nulo ? 0.0 : fila.Doble(i);
}

}  // namespace quorvex::db
