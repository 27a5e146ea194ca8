// A movement's product, warehouse, document and concept lookups.

#include "documents/LecturasMovimiento.h"

#include "core/Empresa.h"

namespace quorvex {

using db::Entero;

// Returns a default Producto, all zeros, for an empty code or for a code with no row.
Producto LeeProducto(const Empresa& pEmpresa, const std::string& pCodigo) {
  Producto producto;
  // An empty code returns before any query is prepared.
  if (pCodigo.empty()) return producto;
  auto consulta = pEmpresa.Prepara(
      "Select CIDPRODUCTO, CIDUNIDADBASE, CIMPUESTO1\n"
      "from admProductos\n"
      "Where CCODIGOPRODUCTO= :CCODIGOPRODUCTO");
  consulta->Asigna("CCODIGOPRODUCTO", pCodigo);
  db::Cursor& fila = consulta->Abre();
  if (!fila.Siguiente()) return producto;
  // Columns are read by their position in the SELECT. Adding or reordering a selected column means
  // changing these indexes too.
  producto.CIDPRODUCTO = static_cast<std::int32_t>(fila.Entero(0));
  producto.CIDUNIDADBASE = static_cast<std::int32_t>(fila.Entero(1));
  producto.CIMPUESTO1 = fila.Doble(2);
  return producto;
}

// Returns 0 both for an empty code and for an unknown warehouse, so callers cannot tell the two
// apart.
std::int32_t IdAlmacen(const Empresa& pEmpresa, const std::string& pCodigo) {
  if (pCodigo.empty()) return 0;
  auto consulta = pEmpresa.Prepara(
      "Select CIDALMACEN\n"
      "from admalmacenes\n"
      "where CCODIGOALMACEN = :CCODIGOALMACEN");
  consulta->Asigna("CCODIGOALMACEN", pCodigo);
  db::Cursor& fila = consulta->Abre();
  return fila.Siguiente() ? static_cast<std::int32_t>(fila.Entero(0)) : 0;
}

// The inner joins require both a concept row and a document-model row. A document lacking either
// comes back as zeros, exactly like an unknown document.
DocumentoMovimiento LeeDocumento(const Empresa& pEmpresa, std::int32_t pIdDocumento) {
  auto consulta = pEmpresa.Prepara(
      "Select admDocumentos.CIDCONCEPTODOCUMENTO, admConceptos.CIDDOCUMENTODE, CSERIEDOCUMENTO, CFOLIO,\n"
      "       admDocumentosModelo.CAFECTAEXISTENCIA\n"
      "from admDocumentos\n"
      "inner join admConceptos\n"
      "on  admConceptos.CIDCONCEPTODOCUMENTO = admDocumentos.CIDCONCEPTODOCUMENTO\n"
      "inner join admDocumentosModelo\n"
      "on (admDocumentosModelo.CIDDOCUMENTODE = admConceptos.CIDDOCUMENTODE)\n"
      "Where CIDDOCUMENTO = :CIDDOCUMENTO");
  consulta->Asigna("CIDDOCUMENTO", Entero(pIdDocumento));
  db::Cursor& fila = consulta->Abre();
  DocumentoMovimiento documento;
  if (!fila.Siguiente()) return documento;
  documento.CIDCONCEPTODOCUMENTO = static_cast<std::int32_t>(fila.Entero(0));
  documento.CIDDOCUMENTODE = static_cast<std::int32_t>(fila.Entero(1));
  documento.CSERIEDOCUMENTO = std::string(fila.Texto(2));
  // CFOLIO is read as double, the same type that headers bind for that column.
  documento.CFOLIO = fila.Doble(3);
  // CAFECTAEXISTENCIA comes from the document model, not from the document itself.
  documento.CAFECTAEXISTENCIA = static_cast<std::int32_t>(fila.Entero(4));
  return documento;
}

// admParametros is listed without a join condition, so the concept row is paired with every
// parameters row. Only the first result row is read, and the two decimal counts come from that
// paired parameters row.
CalculoConcepto LeeCalculoConcepto(const Empresa& pEmpresa, std::int32_t pIdConcepto) {
  auto consulta = pEmpresa.Prepara(
      "Select CIDALMACENCONSIGNACION, CPRECIOSCONIVA, CORDENCALCULO, CDECIMALESUNIDADES, CDECIMALESPRECIOVENTA\n"
      "From admConceptos, admParametros\n"
      "where CIDCONCEPTODOCUMENTO = :CIDCONCEPTODOCUMENTO");
  consulta->Asigna("CIDCONCEPTODOCUMENTO", Entero(pIdConcepto));
  db::Cursor& fila = consulta->Abre();
  CalculoConcepto calculo;
  if (!fila.Siguiente()) return calculo;
  calculo.CIDALMACENCONSIGNACION = static_cast<std::int32_t>(fila.Entero(0));
  // The flags and decimal counts keep the full int64 from fila.Entero, while the warehouse id is
  // narrowed to int32.
  calculo.CPRECIOSCONIVA = fila.Entero(1);
  calculo.CORDENCALCULO = fila.Entero(2);
  calculo.CDECIMALESUNIDADES = fila.Entero(3);
  calculo.CDECIMALESPRECIOVENTA = fila.Entero(4);
  return calculo;
}

}  // namespace quorvex
