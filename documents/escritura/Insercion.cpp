#include "documents/escritura/Insercion.h"

#include "core/Empresa.h"

namespace quorvex {

std::unique_ptr<db::Sentencia> PreparaInsercion(const Empresa& pEmpresa, const std::string& pTabla,
                                                const ValoresColumnas& pValores) {
  std::string columnas;
  std::string parametros;
  for (const auto& [columna, valor] : pValores) {
    const char* separador = columnas.empty() ? "" : ", ";
    columnas += separador + columna;
    parametros += separador + (":" + columna);
  }
  auto sentencia = pEmpresa.Prepara("insert into " + pTabla + " (" + columnas + ")\nvalues (" + parametros + ")");
  for (const auto& [columna, valor] : pValores) sentencia->Asigna(columna, valor);
  return sentencia;
}

std::unique_ptr<db::Sentencia> PreparaActualizacion(const Empresa& pEmpresa, const std::string& pTabla,
                                                    const ValoresColumnas& pValores, const std::string& pCondicion,
                                                    const ValoresColumnas& pParametrosCondicion) {
  std::string asignaciones;
  for (const auto& [columna, valor] : pValores)
    asignaciones += (asignaciones.empty() ? "" : ", ") + columna + " = :" + columna;
  auto sentencia = pEmpresa.Prepara("update " + pTabla + " set " + asignaciones + "\nwhere " + pCondicion);
  for (const auto& [columna, valor] : pValores) sentencia->Asigna(columna, valor);
  for (const auto& [nombre, valor] : pParametrosCondicion) sentencia->Asigna(nombre, valor);
  return sentencia;
}

}  // namespace quorvex
