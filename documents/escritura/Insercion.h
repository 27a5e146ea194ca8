#pragma once
// INSERT and UPDATE statements written from a list of columns and their
// values, so that the column list and the named parameters cannot drift apart.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/Conexion.h"

namespace quorvex {

class Empresa;

using ValoresColumnas = std::vector<std::pair<std::string, db::Valor>>;

// "insert into pTabla (c1, c2, ...) values (:c1, :c2, ...)" prepared on the
// instance's connection with every value bound. Throws db::Error.
std::unique_ptr<db::Sentencia> PreparaInsercion(const Empresa& pEmpresa, const std::string& pTabla,
                                                const ValoresColumnas& pValores);

// "update pTabla set c1 = :c1, c2 = :c2, ... where pCondicion" prepared with
// every value bound; pCondicion names its own parameters, bound from
// pParametrosCondicion (names distinct from the columns set). Throws db::Error.
std::unique_ptr<db::Sentencia> PreparaActualizacion(const Empresa& pEmpresa, const std::string& pTabla,
                                                    const ValoresColumnas& pValores, const std::string& pCondicion,
                                                    const ValoresColumnas& pParametrosCondicion);

}  // namespace quorvex
