// The connection factory: the only file that knows every back end, so that
// the back ends may read connection strings without a cycle back to here.
#include "base/Utiles.h"
#include "db/CadenaConexion.h"
#include "db/Conexion.h"
#include "db/Odbc.h"
#include "db/Sqlite.h"

namespace quorvex::db {

// Each back end is chosen here by its provider name: "SQLite" is the embedded
// one, any other name an ODBC driver (db/OdbcDialecto.h).
std::unique_ptr<Conexion> AbreConexion(const std::string& cadena) {
  const CadenaConexion partes = LeeCadenaConexion(cadena);
  if (IgualSinMayusculas(partes.proveedor, "SQLite")) return AbreSqlite(partes.origen, partes.catalogo);
  if (auto driver = BuscaDriverOdbc(partes.proveedor)) return AbreOdbc(*driver, partes);
  throw Error("Proveedor no disponible: " + partes.proveedor);
}

}  // namespace quorvex::db
