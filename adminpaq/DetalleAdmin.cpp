// A movement of an AdminPAQ document: one mgw10010 row, written as sent (no
// rounding, no totals, no stock or cost rows: AdminPAQ keeps those itself).
// The movement's cost is the product's company-wide historical cost (warehouse
// 0, as on the Comercial path) times the units.
#include <array>

#include "adminpaq/CostoHistoricoAdmin.h"
#include "adminpaq/DocumentosAdmin.h"
#include "adminpaq/FilaAdmin.h"
#include "documents/escritura/FilaMovimiento.h"

namespace quorvex {

namespace {

// The kind that always enters stock, whatever the document's model says.
constexpr std::int32_t kConsignacion = 3;

using db::Entero;

// The first row's integer columns; zeros when there is no row. Throws db::Error.
template <std::size_t N>
std::array<std::int32_t, N> LeeEnteros(db::Sentencia& pConsulta) {
  std::array<std::int32_t, N> valores{};
  db::Cursor& fila = pConsulta.Abre();
  if (fila.Siguiente())
    for (std::size_t i = 0; i < N; ++i) valores[i] = static_cast<std::int32_t>(fila.Entero(static_cast<int>(i)));
  return valores;
}

// The columns of mgw10010 in the order of the movement row.
constexpr ColumnasMovimiento kColumnasMovimientoAdmin{
    "cidmovim01", "ciddocum01", "cnumerom01", "ciddocum02", "cidprodu01", "cidalmacen", "cunidades",  "cunidade01",
    "cunidade02", "cidunidad",  "cidunida01", "cprecio",    "cprecioc01", "ccostoca01", "ccostoes01", "cneto",
    "cimpuesto1", "cporcent01", "cimpuesto2", "cporcent02", "cimpuesto3", "cporcent03", "cretenci01", "cporcent04",
    "cretenci02", "cporcent05", "cdescuen01", "cporcent06", "cdescuen02", "cporcent07", "cdescuen03", "cporcent08",
    "cdescuen04", "cporcent09", "cdescuen05", "cporcent10", "ctotal",     "cporcent11", "creferen01", "cobserva01",
    "cafectae01", "cafectad01", "cafectad02", "cfecha",     "cmovtooc01", "cidmovto01", "cidmovto02", "cunidade03",
    "cunidade04", "cunidade05", "cunidade06", "ctipotra01", "cidvalor01", "ctextoex01", "ctextoex02", "ctextoex03",
    "cfechaex01", "cimporte01", "cimporte02", "cimporte03", "cimporte04", "ctimestamp", "cgtomovto",  "cscmovto",
    "ccomventa",  "cidmovdest", "cnumconsol",
};

FilaMovimiento LeeFilaMovimiento(const Empresa& pEmpresa, const MovimientoDocumento& m) {
  FilaMovimiento fila;
  if (!m.Codigo.empty()) {
    auto producto = pEmpresa.Prepara(
        "Select cidprodu01, \n"
        "CIDUNIDA01\n"
        " from mgw10005 where  ccodigop01 = :codigo");
    producto->Asigna("codigo", m.Codigo);
    const auto [idProducto, idUnidad] = LeeEnteros<2>(*producto);
    fila.idProducto = idProducto;
    fila.idUnidad = idUnidad;
    fila.costo = CostoHistoricoAdmin(pEmpresa, fila.idProducto, 0, m.pCFECHA) * m.pCUNIDADES;
  }
  if (!m.Almacen.empty()) {
    auto almacen = pEmpresa.Prepara(
        "Select CIDALMACEN\n"
        "from mgw10003 where  CCODIGOA01 = :codigo");
    almacen->Asigna("codigo", m.Almacen);
    fila.idAlmacen = LeeEnteros<1>(*almacen)[0];
  }
  auto documento = pEmpresa.Prepara(
      "Select MGW10006.CIDDOCUM01 CIDDOCUMENTODE, MGW10007.CAFECTAE01 CAFECTAEXISTENCIA\n"
      "from MGW10008\n"
      "inner join MGW10006\n"
      "on  MGW10006.CIDCONCE01 = MGW10008.CIDCONCE01\n"
      "inner join MGW10007\n"
      "on (MGW10007.CIDDOCUM01 = MGW10006.CIDDOCUM01)\n"
      "Where MGW10008.CIDDOCUM01 = :CIDDOCUMENTO");
  documento->Asigna("CIDDOCUMENTO", Entero(m.pCIDDOCUMENTO));
  const auto [documentoDe, afectaExistencia] = LeeEnteros<2>(*documento);
  // 0 takes the document's kind and its model's stock effect; consignment
  // always enters stock; any other kind asked for stays, without effect.
  if (m.pCIDDOCUMENTODE == 0) {
    fila.idDocumentoDe = documentoDe;
    fila.afectaExistencia = afectaExistencia;
  } else {
    fila.idDocumentoDe = m.pCIDDOCUMENTODE;
    fila.afectaExistencia = m.pCIDDOCUMENTODE == kConsignacion ? 1 : 0;
  }
  return fila;
}

}  // namespace

std::int32_t AltaDetalleDocumentoAdmin(const Empresa& pEmpresa, const MovimientoDocumento& pMovimiento) {
  // The row always takes the product's unit: the movement's NC units and unit
  // are not written.
  MovimientoDocumento movimiento = pMovimiento;
  movimiento.pCUNIDADESNC = 0;
  movimiento.pCIDUNIDADNC = 0;
  FilaMovimiento fila = LeeFilaMovimiento(pEmpresa, movimiento);
  return InsertaFilaAdmin(
      pEmpresa, "mgw10010", "cidmovim01",
      [&](std::int32_t pId) {
        fila.id = pId;
        return ValoresMovimiento(movimiento, fila, kColumnasMovimientoAdmin);
      },
      "AgregaDetalle");
}

}  // namespace quorvex
