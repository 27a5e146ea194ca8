// The connection string: five values of any content, each written with
// ValorCadenaConexion, read back exactly; any text either reads or fails with
// db::Error.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "db/CadenaConexion.h"
#include "db/Valor.h"
#include "fuzz/Propiedades.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  using quorvex::db::CadenaConexion;
  using quorvex::db::ValorCadenaConexion;
  FuzzedDataProvider proveedor(datos, largo);
  CadenaConexion partes;
  // Five strings of random length, which may be empty or hold ";", "=" or quotes.
  // ValorCadenaConexion must write each one so that LeeCadenaConexion gives it back unchanged.
  for (auto* parte : {&partes.proveedor, &partes.contrasena, &partes.usuario, &partes.catalogo, &partes.origen})
    *parte = proveedor.ConsumeRandomLengthString();
  // "Persist Security Info" is a key outside the five fields. It sits between the written values,
  // and the read must still return all five exactly.
  const std::string cadena = "Provider=" + ValorCadenaConexion(partes.proveedor) +
                             ";Persist Security Info=True;Password=" + ValorCadenaConexion(partes.contrasena) +
                             ";User ID=" + ValorCadenaConexion(partes.usuario) +
                             ";Initial Catalog=" + ValorCadenaConexion(partes.catalogo) +
                             ";Data Source=" + ValorCadenaConexion(partes.origen);
  // This read is not inside a try. A db::Error thrown for text built this way ends the run as a
  // crash, just as a broken property does.
  const CadenaConexion leida = quorvex::db::LeeCadenaConexion(cadena);
  quorvex::fuzz::Exige(leida.proveedor == partes.proveedor && leida.contrasena == partes.contrasena &&
                           leida.usuario == partes.usuario && leida.catalogo == partes.catalogo &&
                           leida.origen == partes.origen,
                       "every written value reads back exactly");
  try {
    // The rest of the input is read as a raw connection string. Only db::Error counts as an
    // accepted failure; any other exception is a crash.
    quorvex::db::LeeCadenaConexion(proveedor.ConsumeRemainingBytesAsString());
  } catch (const quorvex::db::Error&) {
  }
  return 0;
}
