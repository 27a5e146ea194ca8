/*
 * Each function turns a ValoresColumnas list into SQL text with one named parameter per column. It
 * then prepares that text on the company's connection and binds each value under its column's
 * name. Column and table names go into the text as given.
 */
#include "documents/escritura/Insercion.h"

#include "core/Empresa.h"

namespace quorvex {

// The texts are appended to in place: joining temporary strings cost a
// movement's insert (67 columns) 48,000 instructions (callgrind).
std::unique_ptr<db::Sentencia> PreparaInsercion(const Empresa& pEmpresa, const std::string& pTabla,
                                                const ValoresColumnas& pValores) {
  // For two columns A and B the result is "insert into T (A, B)\nvalues (:A, :B)".
  std::string sql = "insert into " + pTabla + " (";
  std::string parametros;
  for (const auto& [columna, valor] : pValores) {
    // The separator goes before every entry but the first, in both lists at once.
    if (!parametros.empty()) {
      sql += ", ";
      parametros += ", ";
    }
    sql += columna;
    parametros += ':';
    parametros += columna;
  }
  sql += ")\nvalues (";
  sql += parametros;
  sql += ')';
  auto sentencia = pEmpresa.Prepara(sql);
  for (const auto& [columna, valor] : pValores) sentencia->Asigna(columna, valor);
  return sentencia;
}

std::unique_ptr<db::Sentencia> PreparaActualizacion(const Empresa& pEmpresa, const std::string& pTabla,
                                                    const ValoresColumnas& pValores, const std::string& pCondicion,
                                                    const ValoresColumnas& pParametrosCondicion) {
  std::string sql = "update " + pTabla + " set ";
  // For A and B the result is "update T set A = :A, B = :B\nwhere " followed by pCondicion.
  for (bool primera = true; const auto& [columna, valor] : pValores) {
    if (!primera) sql += ", ";
    primera = false;
    sql += columna;
    sql += " = :";
    sql += columna;
  }
  sql += "\nwhere ";
  sql += pCondicion;
  auto sentencia = pEmpresa.Prepara(sql);
  for (const auto& [columna, valor] : pValores) sentencia->Asigna(columna, valor);
  // The condition's parameters are bound after the columns, so a condition name equal to a column
  // name would overwrite that column's binding.
  for (const auto& [nombre, valor] : pParametrosCondicion) sentencia->Asigna(nombre, valor);
  return sentencia;
}

}  // namespace quorvex
