// Characteristics of a movement: each combination of values is a hidden
// movement of the variant product owned by the movement, whose quantities
// add up to the parent's.
#include "documents/Caracteristicas.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>

#include "core/Bitacora.h"
#include "core/SyncServermethods.h"
#include "db/Columnas.h"
#include "documents/ColumnasMovimiento.h"
#include "documents/LecturasMovimiento.h"
#include "documents/RutaSdk.h"
#include "documents/Totales.h"
#include "documents/escritura/EscrituraUnica.h"
#include "documents/escritura/Insercion.h"
#include "sdk/MetodosSDKContpaq.h"

namespace quorvex {

namespace {

std::int64_t Entero(std::int32_t v) { return v; }

// The consignment kind, and the concept whose warehouse receives consignments.
constexpr std::int32_t kConsignacion = 3;
constexpr std::int32_t kConceptoConsignacion = 3;
constexpr std::int32_t kTraspasoCaracteristica = 4;

// A date-time column as the back ends read it ("YYYY-MM-DD HH:MM:SS.mmm",
// "T" or a blank between date and time, time optional); the zero value for
// NULL or another text.
db::FechaHora FechaHoraDe(const db::Cursor& fila, int columna) {
  if (fila.Tipo(columna) == db::TipoDato::Nulo) return {};
  const std::string texto(fila.Texto(columna));
  int anio = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, milesimas = 0;
  if (std::sscanf(texto.c_str(), "%d-%d-%d%*c%d:%d:%d.%d", &anio, &mes, &dia, &hora, &minuto, &segundo, &milesimas) < 3)
    return {};
  using namespace std::chrono;
  const year_month_day fecha{year{anio}, month(static_cast<unsigned>(mes)), day(static_cast<unsigned>(dia))};
  if (!fecha.ok()) return {};
  return time_point_cast<milliseconds>(sys_days(fecha)) + hours(hora) + minutes(minuto) + seconds(segundo) +
         milliseconds(milesimas);
}

// The three values as :CIDVALORCARACTERISTICA1 to 3.
void AsignaValores(db::Sentencia& pConsulta, const ValoresCaracteristica& v) {
  pConsulta.Asigna("CIDVALORCARACTERISTICA1", Entero(v[0]));
  pConsulta.Asigna("CIDVALORCARACTERISTICA2", Entero(v[1]));
  pConsulta.Asigna("CIDVALORCARACTERISTICA3", Entero(v[2]));
}

// The parent movement with the variant of its product for the three values.
struct Variante {
  MovimientoDocumento movimiento;  // the hidden movement's own values
  FilaMovimiento fila;             // its lookups: kind, variant, warehouse, unit, stock effect
};

std::optional<Variante> LeeVariante(const Empresa& e, std::int32_t m, const ValoresCaracteristica& v) {
  auto consulta = e.Prepara(
      "SELECT  admMovimientos.CIDMOVIMIENTO, CIDDOCUMENTODE, admProductosDetalles.CIDPRODUCTO, CIDALMACEN, CIDUNIDAD, "
      "CIDUNIDADNC, CAFECTAEXISTENCIA, CAFECTADOINVENTARIO, CFECHA, CFECHAEXTRA\n"
      "FROM admMovimientos\n"
      "INNER JOIN admProductosDetalles\n"
      "  ON admMovimientos.CIDPRODUCTO = admProductosDetalles.CIDPRODUCTOPADRE\n"
      "WHERE admMovimientos.CIDMOVIMIENTO = :CIDMOVIMIENTO\n"
      "  and admProductosDetalles.CIDVALORCARACTERISTICA1 = :CIDVALORCARACTERISTICA1\n"
      "  and admProductosDetalles.CIDVALORCARACTERISTICA2 = :CIDVALORCARACTERISTICA2\n"
      "  and admProductosDetalles.CIDVALORCARACTERISTICA3 = :CIDVALORCARACTERISTICA3");
  consulta->Asigna("CIDMOVIMIENTO", Entero(m));
  AsignaValores(*consulta, v);
  db::Cursor& fila = consulta->Abre();
  if (!fila.Siguiente() || fila.Entero(2) == 0) return std::nullopt;
  Variante variante;
  variante.fila.idDocumentoDe = static_cast<std::int32_t>(fila.Entero(1));
  variante.fila.idProducto = static_cast<std::int32_t>(fila.Entero(2));
  variante.fila.idAlmacen = static_cast<std::int32_t>(fila.Entero(3));
  variante.fila.idUnidad = static_cast<std::int32_t>(fila.Entero(4));
  variante.movimiento.pCIDUNIDADNC = static_cast<std::int32_t>(fila.Entero(5));
  variante.fila.afectaExistencia = static_cast<std::int32_t>(fila.Entero(6));
  variante.movimiento.pCAFECTADOINVENTARIO = static_cast<std::int32_t>(fila.Entero(7));
  variante.movimiento.pCFECHA = FechaHoraDe(fila, 8);
  variante.movimiento.pCFECHAEXTRA = FechaHoraDe(fila, 9);
  // Outside any document, owned by the parent; every amount 0, every text empty.
  variante.movimiento.pCMOVTOOCULTO = 1;
  variante.movimiento.pCIDMOVTOOWNER = m;
  variante.movimiento.pCTIPOTRASPASO = kTraspasoCaracteristica;
  return variante;
}

// The hidden movement of parent m for the three values; 0 when there is none.
std::int32_t BuscaCaracteristica(const Empresa& e, std::int32_t m, const ValoresCaracteristica& v) {
  auto consulta = e.Prepara(
      "SELECT        admMovimientos.CIDMOVIMIENTO\n"
      "FROM            admMovimientos INNER JOIN\n"
      "                         admProductosDetalles ON admMovimientos.CIDPRODUCTO = admProductosDetalles.CIDPRODUCTO\n"
      "WHERE        admMovimientos.CIDMOVTOOWNER = :CIDMOVTOOWNER\n"
      "  and admProductosDetalles.CIDVALORCARACTERISTICA1  = :CIDVALORCARACTERISTICA1\n"
      "  and admProductosDetalles.CIDVALORCARACTERISTICA2 = :CIDVALORCARACTERISTICA2\n"
      "  and admProductosDetalles.CIDVALORCARACTERISTICA3 = :CIDVALORCARACTERISTICA3");
  consulta->Asigna("CIDMOVTOOWNER", Entero(m));
  AsignaValores(*consulta, v);
  db::Cursor& fila = consulta->Abre();
  return fila.Siguiente() ? static_cast<std::int32_t>(fila.Entero(0)) : 0;
}

// The parent's document and captured price, as the SDK re-prices it.
struct Reprecio {
  std::int32_t documento = 0;
  double precioCapturado = 0;
};

// Writes one hidden movement under a new key; the key. Throws db::Error.
std::int32_t InsertaOculto(const Empresa& e, const MovimientoDocumento& pMovimiento, FilaMovimiento pFila) {
  pFila.id = SiguienteId(e, "admMovimientos", "CIDMOVIMIENTO");
  PreparaInsercion(e, "admMovimientos", ValoresMovimiento(pMovimiento, pFila, kColumnasMovimiento))->Ejecuta();
  return pFila.id;
}

// The parent's units, captured and pending units become the sums of its
// hidden movements of the same stock effect; its document's totals follow.
// What the SDK re-prices the parent with; nullopt when the parent is not
// found. Throws db::Error.
std::optional<Reprecio> ActualizaMovimientoCaracteristicas(const Empresa& e, std::int32_t m) {
  BitacoraM("ActualizaMovimientoCaracteristicas " + e.Directorio() + " " + std::to_string(m));
  auto consulta = e.Prepara(
      "SELECT  admMovimientos.CNETO,      admMovimientos.CIDDOCUMENTO, admMovimientos.CPRECIO, "
      "admMovimientos.CPRECIOCAPTURADO, admMovimientos.CPORCENTAJEIMPUESTO1, admMovimientos.CPORCENTAJEIMPUESTO2,      "
      "    admMovimientos.CPORCENTAJEIMPUESTO3, admMovimientos.CPORCENTAJERETENCION1, "
      "admMovimientos.CPORCENTAJERETENCION2, admMovimientos.CPORCENTAJEDESCUENTO1,          "
      "admMovimientos.CPORCENTAJEDESCUENTO2, admMovimientos.CPORCENTAJEDESCUENTO3, "
      "admMovimientos.CPORCENTAJEDESCUENTO4, admMovimientos.CPORCENTAJEDESCUENTO5,          "
      "SUM(admMovimientosOcultos.CUNIDADES) AS CUNIDADES, SUM(admMovimientosOcultos.CUNIDADESCAPTURADAS) AS "
      "CUNIDADESCAPTURADAS FROM            admMovimientos left JOIN admMovimientos admMovimientosOcultos ON "
      "admMovimientos.CIDMOVIMIENTO = admMovimientosOcultos.CIDMOVTOOWNER and admMovimientosOcultos.CAFECTAEXISTENCIA "
      "= admMovimientos.CAFECTAEXISTENCIA  where admMovimientos.CIDMOVIMIENTO = :CIDMOVIMIENTO GROUP BY "
      "admMovimientos.CIDDOCUMENTO, admMovimientos.CPRECIO, admMovimientos.CPRECIOCAPTURADO, "
      "admMovimientos.CPORCENTAJEIMPUESTO1, admMovimientos.CPORCENTAJEIMPUESTO2, admMovimientos.CPORCENTAJEIMPUESTO3, "
      "admMovimientos.CPORCENTAJERETENCION1, admMovimientos.CPORCENTAJERETENCION2, "
      "admMovimientos.CPORCENTAJEDESCUENTO1, admMovimientos.CPORCENTAJEDESCUENTO2, "
      "admMovimientos.CPORCENTAJEDESCUENTO3, admMovimientos.CPORCENTAJEDESCUENTO4, "
      "admMovimientos.CPORCENTAJEDESCUENTO5, admMovimientos.CNETO");
  consulta->Asigna("CIDMOVIMIENTO", Entero(m));
  db::Cursor& fila = consulta->Abre();
  if (!fila.Siguiente()) {
    BitacoraM("No se encontraron datos " + e.Directorio() + " " + std::to_string(m));
    return std::nullopt;
  }
  const auto documento = static_cast<std::int32_t>(fila.Entero(db::IndiceColumna(fila, "CIDDOCUMENTO")));
  const double unidades = db::NumeroDe(fila, "CUNIDADES");
  const double capturadas = db::NumeroDe(fila, "CUNIDADESCAPTURADAS");
  const Reprecio reprecio{documento, db::NumeroDe(fila, "CPRECIOCAPTURADO")};
  auto padre = e.Prepara(
      "Update admMovimientos set CUNIDADES = :CUNIDADES , CUNIDADESCAPTURADAS = :CUNIDADESCAPTURADAS , "
      "CUNIDADESPENDIENTES = :CUNIDADESPENDIENTES where CIDMOVIMIENTO = :CIDMOVIMIENTO");
  padre->Asigna("CUNIDADES", unidades);
  padre->Asigna("CUNIDADESCAPTURADAS", capturadas);
  padre->Asigna("CUNIDADESPENDIENTES", capturadas);
  padre->Asigna("CIDMOVIMIENTO", Entero(m));
  padre->Ejecuta();
  auto ocultos = e.Prepara(
      "Update admMovimientos set CUNIDADESPENDIENTES = :CUNIDADESPENDIENTES where CIDMOVTOOWNER = :CIDMOVIMIENTO");
  ocultos->Asigna("CUNIDADESPENDIENTES", capturadas);
  ocultos->Asigna("CIDMOVIMIENTO", Entero(m));
  ocultos->Ejecuta();
  const auto ahora = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  ActualizaDocumento(e, documento, 0, 0, 0, 0, 0, 0, 0, ahora);
  return reprecio;
}

// The hidden movement (and its consignment twin) of the variant; 0 when the
// variant does not exist. pReprecio: what the SDK is to re-price the parent
// with. Throws db::Error.
std::int32_t AgregaMovimientoCaracteristicas(const Empresa& e, std::int32_t m, const ValoresCaracteristica& v,
                                             double pUNIDADES, double pUNIDADESBASE,
                                             std::optional<Reprecio>& pReprecio) {
  std::optional<Variante> variante = LeeVariante(e, m, v);
  if (!variante) return 0;
  MovimientoDocumento oculto = variante->movimiento;
  oculto.pCUNIDADES = pUNIDADESBASE;
  oculto.pCUNIDADESCAPTURADAS = pUNIDADES;
  oculto.pCUNIDADESPENDIENTES = pUNIDADES;
  const std::int32_t id = InsertaOculto(e, oculto, variante->fila);
  if (variante->fila.idDocumentoDe == kConsignacion) {
    // The same units entering the consignment warehouse.
    FilaMovimiento consignada = variante->fila;
    consignada.idAlmacen = LeeCalculoConcepto(e, kConceptoConsignacion).CIDALMACENCONSIGNACION;
    consignada.afectaExistencia = 1;
    MovimientoDocumento gemelo = oculto;
    gemelo.pCUNIDADES = pUNIDADES;
    InsertaOculto(e, gemelo, consignada);
  }
  pReprecio = ActualizaMovimientoCaracteristicas(e, m);
  return id;
}

}  // namespace

std::int32_t AgregaMovimientoCaracteristica(const Empresa& pEmpresa, std::int32_t pIdMovimiento,
                                            const ValoresCaracteristica& pValores, double pUNIDADES,
                                            double pUNIDADESBASE, bool pDuplicado) {
  std::optional<Reprecio> reprecio;
  const std::int32_t id = EscribeUnaVez(pEmpresa, "AgregaMovimientoCaracteristicaUM", [&]() -> std::int32_t {
    if (pDuplicado) {
      if (const std::int32_t existente = BuscaCaracteristica(pEmpresa, pIdMovimiento, pValores)) return existente;
    }
    // The key just written: a lookup by parent and values could answer an
    // older movement of the same combination.
    return AgregaMovimientoCaracteristicas(pEmpresa, pIdMovimiento, pValores, pUNIDADES, pUNIDADESBASE, reprecio);
  });
  // After the commit: the SDK library writes through its own connection and
  // must see the new units.
  if (id != 0 && reprecio && UsaRutaSdk()) {
    try {
      const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(pEmpresa);
      FormMetodosSDKContpaq().ModificaDetallePremium(pEmpresa.Directorio(), reprecio->documento, pIdMovimiento,
                                                     reprecio->precioCapturado);
    } catch (const std::exception& e) {
      Bitacora(std::string("ModificaDetallePremium: ") + e.what());
    }
  }
  return id;
}

std::int32_t TServerMethodsSync::AgregaMovimientoCaracteristicaValidaDuplicado(
    const std::string& Token, std::int32_t pIdMovimiento, std::int32_t pCIDVALORCARACTERISTICA1,
    std::int32_t pCIDVALORCARACTERISTICA2, std::int32_t pCIDVALORCARACTERISTICA3, double pUNIDADES,
    const std::string& pAVALORCARACTERISTICA1, const std::string& pAVALORCARACTERISTICA2,
    const std::string& pAVALORCARACTERISTICA3, bool pDuplicado) {
  return AgregaMovimientoCaracteristicaUM(Token, pIdMovimiento, pCIDVALORCARACTERISTICA1, pCIDVALORCARACTERISTICA2,
                                          pCIDVALORCARACTERISTICA3, pUNIDADES, pAVALORCARACTERISTICA1,
                                          pAVALORCARACTERISTICA2, pAVALORCARACTERISTICA3, pDuplicado, pUNIDADES);
}

std::int32_t TServerMethodsSync::AgregaMovimientoCaracteristicaUM(
    const std::string& Token, std::int32_t pIdMovimiento, std::int32_t pCIDVALORCARACTERISTICA1,
    std::int32_t pCIDVALORCARACTERISTICA2, std::int32_t pCIDVALORCARACTERISTICA3, double pUNIDADES,
    const std::string& /*pAVALORCARACTERISTICA1*/, const std::string& /*pAVALORCARACTERISTICA2*/,
    const std::string& /*pAVALORCARACTERISTICA3: accepted, not used*/, bool pDuplicado, double pUNIDADESBASE) {
  if (!ValidaToken(Token) || empresa_.Tipo() != TipoSistema::Comercial) return 0;
  return AgregaMovimientoCaracteristica(empresa_, pIdMovimiento,
                                        {pCIDVALORCARACTERISTICA1, pCIDVALORCARACTERISTICA2, pCIDVALORCARACTERISTICA3},
                                        pUNIDADES, pUNIDADESBASE, pDuplicado);
}

}  // namespace quorvex
