/*
 * Turns a result code into its Spanish text by a linear scan of a fixed table of code and text
 * pairs, built once on first use; a code with no row gets a text that names its number.
 */
#include "sdk/libreria/CodigosSdk.h"

#include <array>
#include <utility>

namespace quorvex::sdk {

std::string TextoCodigo(int pCodigo) {
  // The table has a row for every CodigoSdk value from kExito to kFolioExiste; a code added to the
  // enum without a row here falls to the unknown-code text below.
  static const std::array<std::pair<int, const char*>, 26> kTextos{{
      {kExito, "Sin error"},
      {kSistemaNoSoportado, "Esta librería sólo atiende a CONTPAQ I COMERCIAL"},
      {kSinEmpresa, "No hay una empresa abierta"},
      {kEmpresaNoAbre, "No se pudo abrir la base de datos de la empresa"},
      {kNoEsComercial, "La base de datos no es de una empresa de CONTPAQi Comercial"},
      {kConceptoNoExiste, "El concepto de documento no existe"},
      {kClienteNoExiste, "El cliente o proveedor no existe"},
      {kAgenteNoExiste, "El agente no existe"},
      {kProductoNoExiste, "El producto no existe"},
      {kAlmacenNoExiste, "El almacén no existe"},
      {kDocumentoNoExiste, "El documento no existe"},
      {kMovimientoNoExiste, "El movimiento no existe"},
      {kCampoNoExiste, "El campo no existe"},
      {kValorNoValido, "El valor no es válido para el campo"},
      {kSinDocumento, "No hay un documento activo"},
      {kSinMovimiento, "No hay un movimiento activo"},
      {kFechaNoValida, "La fecha no es válida"},
      {kErrorBaseDatos, "Error al leer o escribir la base de datos de la empresa"},
      {kNoSoportado, "Operación no disponible en esta librería"},
      {kDocumentoCancelado, "El documento está cancelado"},
      {kDocumentoConPagos, "El documento tiene pagos o cargos asociados"},
      {kImporteNoValido, "El importe no es válido o excede el pendiente del documento"},
      {kAsociacionNoExiste, "Los documentos no están asociados"},
      {kSinExistencia, "No hay existencia del lote, pedimento o serie"},
      {kErrorInterno, "Error interno de la librería"},
      {kFolioExiste, "Ya existe un documento del concepto con esa serie y folio"},
  }};
  // Linear search over the 26 rows; the first row with the code wins.
  for (const auto& [codigo, texto] : kTextos)
    if (codigo == pCodigo) return texto;
  // For example, 99 gives "Código de error desconocido 99".
  return "Código de error desconocido " + std::to_string(pCodigo);
}

}  // namespace quorvex::sdk
