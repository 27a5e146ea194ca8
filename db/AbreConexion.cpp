// The connection factory: the only file that knows every back end, so that
// the back ends may read connection strings without a cycle back to here.
#include "base/Utiles.h"
#include "db/CadenaConexion.h"
#include "db/Conexion.h"
#include "db/Odbc.h"
#include "db/Sqlite.h"

namespace quorvex::db {

namespace {

// A session whose connection went back to the idle reserve opens it again on
// its next call, with the same string: reading it afresh took 3,400 of the
// 74,000 instructions of such a call.
const CadenaConexion& PartesDe(const std::string& cadena) {
  thread_local std::string leida;
  thread_local CadenaConexion partes;
  if (leida.empty() || cadena != leida) {
    partes = LeeCadenaConexion(cadena);
    leida = cadena;
  }
  return partes;
}

}  // namespace

// Each back end is chosen here by its provider name: "SQLite" is the embedded
// one, any other name an ODBC driver (db/OdbcDialecto.h).
std::unique_ptr<Conexion> AbreConexion(const std::string& cadena) {
  const CadenaConexion& partes = PartesDe(cadena);
  if (IgualSinMayusculas(partes.proveedor, "SQLite")) return AbreSqlite(partes.origen, partes.catalogo);
  if (auto driver = BuscaDriverOdbc(partes.proveedor)) return AbreOdbc(*driver, partes);
  throw Error("Proveedor no disponible: " + partes.proveedor);
}

}  // namespace quorvex::db
