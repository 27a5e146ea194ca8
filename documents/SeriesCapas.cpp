// Lots, customs layers and serial numbers of a movement: the link rows, the
// serial numbers' states, the layer copy of a consignment partner, and the
// movement's quantities recomputed from what is attached to it.
#include "documents/SeriesCapas.h"

#include <chrono>
#include <optional>
#include <set>
#include <string>

#include "core/Bitacora.h"
#include "core/SyncServermethods.h"
#include "db/Columnas.h"
#include "documents/Capas.h"
#include "documents/RutaSdk.h"
#include "documents/Totales.h"
#include "documents/escritura/EscrituraUnica.h"
#include "sdk/MetodosSDKContpaq.h"

namespace quorvex {

namespace {

using db::Entero;

// A serial number's state once attached: on consignment (kind 3), sold (kind
// 4), in stock (any other kind).
std::int64_t EstadoSerie(std::int32_t pDocumentoDe) {
  // Only the kind chooses the state: kind 3 gives 8, kind 4 gives 7, and every other kind gives 1.
  // That includes 0, the kind of a movement that LeeMovimiento does not find.
  switch (pDocumentoDe) {
    case 3:
      return 8;
    case 4:
      return 7;
    default:
      return 1;
  }
}

// Holds the columns of a movement row that this file needs. documentoDe stays 0 when LeeSocio
// fills the struct, since that query does not read it.
struct Movimiento {
  std::int32_t id = 0;
  std::int32_t almacen = 0;
  std::int32_t producto = 0;
  std::int32_t documentoDe = 0;
};

// The movement; zeros when it does not exist.
Movimiento LeeMovimiento(const Empresa& e, std::int32_t m) {
  auto consulta = e.Prepara(
      "Select CIDMOVIMIENTO, CIDALMACEN, CIDPRODUCTO, CIDDOCUMENTODE from admMovimientos where CIDMOVIMIENTO = "
      ":CIDMOVIMIENTO");
  consulta->Asigna("CIDMOVIMIENTO", Entero(m));
  db::Cursor& fila = consulta->Abre();
  if (!fila.Siguiente()) return {};
  return {static_cast<std::int32_t>(fila.Entero(0)), static_cast<std::int32_t>(fila.Entero(1)),
          static_cast<std::int32_t>(fila.Entero(2)), static_cast<std::int32_t>(fila.Entero(3))};
}

// The hidden movement that movement m owns, if any.
std::optional<Movimiento> LeeSocio(const Empresa& e, std::int32_t m) {
  // A movement is a partner when its CIDMOVTOOWNER holds m. Only the first row the cursor gives is
  // read.
  auto consulta = e.Prepara(
      "Select CIDMOVIMIENTO, CIDALMACEN, CIDPRODUCTO from admMovimientos where CIDMOVTOOWNER = :CIDMOVIMIENTO");
  consulta->Asigna("CIDMOVIMIENTO", Entero(m));
  db::Cursor& fila = consulta->Abre();
  if (!fila.Siguiente()) return std::nullopt;
  return Movimiento{static_cast<std::int32_t>(fila.Entero(0)), static_cast<std::int32_t>(fila.Entero(1)),
                    static_cast<std::int32_t>(fila.Entero(2)), 0};
}

// Holds the layer fields the attachment needs: its type, which the link row copies; the lot and
// customs text used for matching; and its product's base unit, used for links sent without a unit.
struct Capa {
  std::int32_t CTIPOCAPA = 0;
  std::string CNUMEROLOTE;
  std::string CPEDIMENTO;
  std::int32_t CIDUNIDADBASE = 0;  // of the layer's product
};

// Joins with admProductos to get the base unit. Returns none when the layer id matches no row.
std::optional<Capa> LeeCapa(const Empresa& e, std::int32_t pCIDCAPA) {
  auto consulta = e.Prepara(
      "Select admCapasProducto.CTIPOCAPA, admCapasProducto.CNUMEROLOTE, admCapasProducto.CPEDIMENTO, "
      "admProductos.CIDUNIDADBASE\n"
      "FROM admCapasProducto INNER JOIN admProductos ON admCapasProducto.CIDPRODUCTO = admProductos.CIDPRODUCTO\n"
      "WHERE cidcapa = :cidcapa");
  consulta->Asigna("cidcapa", Entero(pCIDCAPA));
  db::Cursor& fila = consulta->Abre();
  if (!fila.Siguiente()) return std::nullopt;
  return Capa{static_cast<std::int32_t>(fila.Entero(0)), std::string(fila.Texto(1)), std::string(fila.Texto(2)),
              static_cast<std::int32_t>(fila.Entero(3))};
}

// The layer of a product and warehouse with that lot number and customs document; 0 when there is none.
std::int32_t BuscaCapa(const Empresa& e, const Movimiento& pSocio, const Capa& pCapa) {
  // Matches the text exactly, on the partner's product and warehouse, so a layer copied there once
  // is found on every later attachment of the same lot.
  auto consulta = e.Prepara(
      "SELECT admCapasProducto.CIDCAPA\n"
      "FROM   admCapasProducto\n"
      "WHERE admCapasProducto.CIDPRODUCTO = :CIDPRODUCTO\n"
      " and     admCapasProducto.CIDALMACEN = :CIDALMACEN\n"
      " and     admCapasProducto.CNUMEROLOTE = :CNUMEROLOTE\n"
      " and     admCapasProducto.CPEDIMENTO = :CPEDIMENTO");
  consulta->Asigna("CIDPRODUCTO", Entero(pSocio.producto));
  consulta->Asigna("CIDALMACEN", Entero(pSocio.almacen));
  consulta->Asigna("CNUMEROLOTE", pCapa.CNUMEROLOTE);
  consulta->Asigna("CPEDIMENTO", pCapa.CPEDIMENTO);
  db::Cursor& fila = consulta->Abre();
  return fila.Siguiente() ? static_cast<std::int32_t>(fila.Entero(0)) : 0;
}

// A copy of layer pOrigen for the partner's product and warehouse, which
// remembers its origin; its new CIDCAPA. Throws db::Error.
std::int32_t CopiaCapa(const Empresa& e, std::int32_t pOrigen, const Movimiento& pSocio) {
  // The id is taken before the insert, within the caller's transaction. The INSERT ... SELECT
  // copies the source row's columns, replaces the id, warehouse and product, and writes the
  // source's CIDCAPA into CIDCAPAORIGEN. CEXISTENCIA and CCOSTO are copied as they are.
  const std::int32_t id = SiguienteId(e, "admCapasProducto", "CIDCAPA");
  auto copia = e.Prepara(
      "INSERT INTO admCapasProducto (CIDCAPA, CIDALMACEN, CIDPRODUCTO, CFECHA, CTIPOCAPA, CNUMEROLOTE, "
      "CFECHACADUCIDAD, CFECHAFABRICACION, CPEDIMENTO, CADUANA, CFECHAPEDIMENTO, CTIPOCAMBIO, CEXISTENCIA, CCOSTO, "
      "CIDCAPAORIGEN, CTIMESTAMP, CNUMADUANA, CCLAVESAT)\n"
      "SELECT :CIDCAPA, :CIDALMACEN, :CIDPRODUCTO, CFECHA, CTIPOCAPA, CNUMEROLOTE, CFECHACADUCIDAD, "
      "CFECHAFABRICACION, CPEDIMENTO, CADUANA, CFECHAPEDIMENTO, CTIPOCAMBIO, CEXISTENCIA, CCOSTO, CIDCAPA, CTIMESTAMP, "
      "CNUMADUANA, CCLAVESAT\n"
      "FROM admCapasProducto WHERE CIDCAPA = :ORIGEN");
  copia->Asigna("CIDCAPA", Entero(id));
  copia->Asigna("CIDALMACEN", Entero(pSocio.almacen));
  copia->Asigna("CIDPRODUCTO", Entero(pSocio.producto));
  copia->Asigna("ORIGEN", Entero(pOrigen));
  copia->Ejecuta();
  return id;
}

// The CIDAUTOINCSQL of the movement's link to the layer (with the lot number
// and customs document the caller sent) or to the serial number; 0 when there is none.
std::int32_t BuscaVinculo(const Empresa& e, std::int32_t m, const CapaMovimiento& c) {
  // The first branch finds a layer link by movement, layer id and the layer's lot and customs
  // text. The second finds a serial link by movement and by the serial's lot, customs and serial
  // text. Each branch needs its own parameter names for the same values, hence the names ending in
  // 1. Column 2 is CIDAUTOINCSQL, and only the first row is read.
  auto consulta = e.Prepara(
      "SELECT        admMovimientosCapas.CIDCAPA AS ID, admMovimientosCapas.CIDMOVIMIENTO, "
      "admMovimientosCapas.CIDAUTOINCSQL\n"
      "FROM            admMovimientosCapas INNER JOIN\n"
      "                         admCapasProducto ON admMovimientosCapas.CIDCAPA = admCapasProducto.CIDCAPA\n"
      "WHERE        (admMovimientosCapas.CIDMOVIMIENTO = :CIDMOVIMIENTO) AND (admCapasProducto.CPEDIMENTO = "
      ":CPEDIMENTO and admCapasProducto.CNUMEROLOTE = :CNUMEROLOTE) and admMovimientosCapas.CIDCAPA = :CIDCAPA\n"
      "\n"
      "union\n"
      "\n"
      "SELECT admMovimientosSerie.CIDSERIE ID,\n"
      "  admMovimientosSerie.CIDMOVIMIENTO,\n"
      "  admMovimientosSerie.CIDAUTOINCSQL\n"
      "FROM admMovimientosSerie INNER JOIN\n"
      "                         admNumerosSerie ON admMovimientosSerie.CIDSERIE = admNumerosSerie.CIDSERIE\n"
      "WHERE        (admMovimientosSerie.CIDMOVIMIENTO = :CIDMOVIMIENTO1) AND (admNumerosSerie.CPEDIMENTO = "
      ":CPEDIMENTO1 and admNumerosSerie.CNUMEROLOTE = :CNUMEROLOTE1 and admNumerosSerie.CNUMEROSERIE = :CNUMEROSERIE)");
  consulta->Asigna("CIDMOVIMIENTO", Entero(m));
  consulta->Asigna("CPEDIMENTO", c.pPEDIMENTO);
  consulta->Asigna("CNUMEROLOTE", c.pNUMEROLOTE);
  consulta->Asigna("CIDCAPA", Entero(c.pCIDCapa));
  consulta->Asigna("CIDMOVIMIENTO1", Entero(m));
  consulta->Asigna("CPEDIMENTO1", c.pPEDIMENTO);
  consulta->Asigna("CNUMEROLOTE1", c.pNUMEROLOTE);
  consulta->Asigna("CNUMEROSERIE", c.pSERIES);
  db::Cursor& fila = consulta->Abre();
  return fila.Siguiente() ? static_cast<std::int32_t>(fila.Entero(2)) : 0;
}

// Movement m's units from what is attached to it: one per serial number, or
// the sum of its lots (captured in each link's unit); the same on its hidden
// partner; then its document's totals. Throws db::Error.
void ActualizaMovimientoSeriesCapas(const Empresa& e, const std::string& pNombreEmpresa, std::int32_t m, bool pSerie) {
  BitacoraM("ActualizaMovimientoSeriesCapas " + pNombreEmpresa + " " + std::to_string(m));
  // With pSerie, both columns count the serial links. Otherwise CUNIDADES sums the links' units,
  // and CUNIDADESCAPTURADAS sums units times the factor from the base unit to the link's unit. The
  // LEFT JOIN leaves the product NULL where no conversion exists, and SUM skips it. Example: links
  // of 5 and 3 units, both with factor 2, give 8 and 16. Grouping is by the single movement's
  // document, so one row comes back.
  auto consulta = e.Prepara(
      pSerie ? "SELECT        COUNT(*) AS CUNIDADES, COUNT(*) AS CUNIDADESCAPTURADAS, admMovimientos.CIDDOCUMENTO FROM "
               "admMovimientosSerie INNER JOIN admMovimientos ON admMovimientosSerie.CIDMOVIMIENTO = "
               "admMovimientos.CIDMOVIMIENTO WHERE        admMovimientosSerie.CIDMOVIMIENTO = :CIDMOVIMIENTO GROUP BY "
               "admMovimientos.CIDDOCUMENTO"
             : "SELECT        admMovimientos.CIDDOCUMENTO, SUM(admMovimientosCapas.CUNIDADES) AS CUNIDADES, "
               "SUM(admMovimientosCapas.CUNIDADES * admConversionesUnidad.CFACTORCONVERSION) AS CUNIDADESCAPTURADAS "
               "FROM            admMovimientosCapas INNER JOIN                   admMovimientos ON "
               "admMovimientosCapas.CIDMOVIMIENTO = admMovimientos.CIDMOVIMIENTO INNER JOIN                   "
               "admProductos ON admMovimientos.CIDPRODUCTO = admProductos.CIDPRODUCTO Left JOIN                   "
               "admConversionesUnidad ON admProductos.CIDUNIDADBASE = admConversionesUnidad.CIDUNIDAD1 AND "
               "admMovimientosCapas.CIDUNIDAD = admConversionesUnidad.CIDUNIDAD2 WHERE        "
               "admMovimientosCapas.CIDMOVIMIENTO = :CIDMOVIMIENTO GROUP BY admMovimientos.CIDDOCUMENTO");
  consulta->Asigna("CIDMOVIMIENTO", Entero(m));
  db::Cursor& fila = consulta->Abre();
  // No link rows means no result row, so the movement, its partner and the document stay as they
  // were.
  if (!fila.Siguiente()) {
    BitacoraM("No se encontraron datos " + pNombreEmpresa + " " + std::to_string(m));
    return;
  }
  const double unidades = db::NumeroDe(fila, "CUNIDADES");
  const double convertidas = db::NumeroDe(fila, "CUNIDADESCAPTURADAS");
  const auto documento = static_cast<std::int32_t>(fila.Entero(db::IndiceColumna(fila, "CIDDOCUMENTO")));
  // A total of zero or less also leaves everything unchanged, since it returns before any update.
  if (unidades <= 0) return;
  // Links without a unit conversion count in the base unit.
  const double capturadas = convertidas != 0 ? convertidas : unidades;
  // The first pass writes movement m and the second writes every movement whose owner is m, with
  // the same values. Pending units are reset to the captured count.
  for (const char* donde : {"CIDMOVIMIENTO", "CIDMOVTOOWNER"}) {
    auto actualiza = e.Prepara(std::string("Update admMovimientos set CUNIDADES = :CUNIDADES , CUNIDADESCAPTURADAS = "
                                           ":CUNIDADESCAPTURADAS , CUNIDADESPENDIENTES = :CUNIDADESPENDIENTES where ") +
                               donde + " = :CIDMOVIMIENTO");
    actualiza->Asigna("CUNIDADES", unidades);
    actualiza->Asigna("CUNIDADESCAPTURADAS", capturadas);
    actualiza->Asigna("CUNIDADESPENDIENTES", capturadas);
    actualiza->Asigna("CIDMOVIMIENTO", Entero(m));
    actualiza->Ejecuta();
  }
  // The document's totals are refreshed after both movements are written, stamped with the current
  // time to the millisecond.
  const auto ahora = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  ActualizaDocumento(e, documento, 0, 0, 0, 0, 0, 0, 0, ahora);
}

// The SQL route: attaches pCapa to movement m and to its hidden partner
// (once each: pVistos holds the movements done). Throws db::Error.
void AgregaMovimientoSeriesCapas(const Empresa& e, const std::string& pNombreEmpresa, std::int32_t m,
                                 const CapaMovimiento& c, std::set<std::int32_t>& pVistos) {
  BitacoraM("AgregaMovimientoSeriesCapas " + pNombreEmpresa + " " + std::to_string(m));
  // Inserting first also ends the recursion over partners: each movement is handled at most once
  // per call from AgregaMovimientoCapa.
  if (!pVistos.insert(m).second) return;  // owners that point back at each other
  if (c.pCIDSERIE != 0) {
    auto vincula = e.Prepara(
        "INSERT INTO admMovimientosSerie(CIDMOVIMIENTO, CIDSERIE, CFECHA) VALUES (:CIDMOVIMIENTO, :CIDSERIE, "
        "getdate())");
    vincula->Asigna("CIDMOVIMIENTO", Entero(m));
    vincula->Asigna("CIDSERIE", Entero(c.pCIDSERIE));
    vincula->Ejecuta();
    // The movement is read after the link is inserted. Its kind sets the serial's state, and its
    // warehouse is where the serial moves to; the old state is kept in cestadoanterior.
    const Movimiento movimiento = LeeMovimiento(e, m);
    auto estado = e.Prepara(
        "update admNumerosSerie\n"
        "set cestadoanterior = cestado,\n"
        "cestado = :estado,\n"
        "CIDALMACEN = :CIDALMACEN\n"
        "where CIDSERIE = :CIDSERIE");
    estado->Asigna("estado", EstadoSerie(movimiento.documentoDe));
    estado->Asigna("CIDALMACEN", Entero(movimiento.almacen));
    estado->Asigna("CIDSERIE", Entero(c.pCIDSERIE));
    estado->Ejecuta();
    // The partner links the same serial number, with no layer id. Its recursion sets the serial's
    // state and warehouse again from the partner's kind and warehouse, so those are the values
    // that remain.
    if (const std::optional<Movimiento> socio = LeeSocio(e, m)) {
      CapaMovimiento delSocio = c;
      delSocio.pCIDCapa = 0;
      AgregaMovimientoSeriesCapas(e, pNombreEmpresa, socio->id, delSocio, pVistos);
    }
  } else if (const std::optional<Capa> capa = LeeCapa(e, c.pCIDCapa)) {
    auto vincula = e.Prepara(
        "INSERT INTO admMovimientosCapas (CIDMOVIMIENTO, CIDCAPA, CFECHA, CUNIDADES, CTIPOCAPA, CIDUNIDAD) VALUES "
        "(:CIDMOVIMIENTO, :CIDCAPA, getdate(), :CUNIDADES, :CTIPOCAPA, :CIDUNIDAD)");
    vincula->Asigna("CIDMOVIMIENTO", Entero(m));
    vincula->Asigna("CIDCAPA", Entero(c.pCIDCapa));
    vincula->Asigna("CUNIDADES", c.pUNIDADES);
    vincula->Asigna("CTIPOCAPA", Entero(capa->CTIPOCAPA));
    // A unit of 0 in the request stores the base unit of the layer's product.
    vincula->Asigna("CIDUNIDAD", Entero(c.pCIDUNIDAD != 0 ? c.pCIDUNIDAD : capa->CIDUNIDADBASE));
    vincula->Ejecuta();
    try {
      // Only db::Error is caught here; any other exception goes on to the caller's handler.
      RecalculaCapa(e, c.pCIDCapa);
    } catch (const db::Error&) {
      // A layer whose cost cannot be computed keeps its old values.
    }
    if (const std::optional<Movimiento> socio = LeeSocio(e, m)) {
      std::int32_t capaSocio = BuscaCapa(e, *socio, *capa);
      // The partner's layer is looked up by the original layer's lot and customs text, in the
      // partner's product and warehouse. It is copied only when none exists.
      if (capaSocio == 0) capaSocio = CopiaCapa(e, c.pCIDCapa, *socio);
      CapaMovimiento delSocio = c;
      delSocio.pCIDCapa = capaSocio;
      AgregaMovimientoSeriesCapas(e, pNombreEmpresa, socio->id, delSocio, pVistos);
    }
  }
  // This runs after the partner's recursion, whose own recompute has already run. This pass's
  // CIDMOVTOOWNER update then overwrites the partner's quantities with m's sums.
  ActualizaMovimientoSeriesCapas(e, pNombreEmpresa, m, c.pCIDSERIE != 0);
}

// The attachment handed to the SDK, which reads no layer or serial id.
SeriesCapasPremium SeriesCapasSdk(std::int32_t pIdMovimiento, const CapaMovimiento& c) {
  // The braces follow the SDK type's field order. pCIDUNIDAD is not passed either, so the SDK
  // route stores no unit from the caller.
  return {pIdMovimiento, c.pUNIDADES,       c.pTIPOCAMBIO, c.pSERIES,           c.pPEDIMENTO,
          c.pAGENCIA,    c.pFECHAPEDIMENTO, c.pNUMEROLOTE, c.pFECHAFABRICACION, c.pFECHACADUCIDAD};
}

}  // namespace

std::int32_t AgregaMovimientoCapa(const Empresa& pEmpresa, std::int32_t pIdMovimiento, const CapaMovimiento& pCapa,
                                  bool pDuplicado) {
  const auto vincula = [&]() -> std::int32_t {
    // With pDuplicado, an existing link is returned before anything is written.
    if (pDuplicado) {
      if (const std::int32_t existente = BuscaVinculo(pEmpresa, pIdMovimiento, pCapa)) return existente;
    }
    if (UsaRutaSdk()) {
      BitacoraM("AgregaMovimientoSeriesCapas  " + std::to_string(pIdMovimiento));  // no company name
      // The bridge's answer is not read; success is judged by the lookup below.
      FormMetodosSDKContpaq().AgregaMovimientoSeriesCapas(pEmpresa.Directorio(), SeriesCapasSdk(pIdMovimiento, pCapa));
    } else {
      std::set<std::int32_t> vistos;
      AgregaMovimientoSeriesCapas(pEmpresa, "", pIdMovimiento, pCapa, vistos);
    }
    // Looking the link up again gives the caller its CIDAUTOINCSQL. The result is 0 when the
    // lookup finds none, as with an unknown layer.
    return BuscaVinculo(pEmpresa, pIdMovimiento, pCapa);
  };
  if (!UsaRutaSdk()) return EscribeUnaVez(pEmpresa, "AgregaMovimientoCapaUM", vincula);
  // The SDK library writes through its own connection: a transaction of ours
  // would hold the database's write lock against it.
  try {
    // Only the company lock is held on the SDK route. Any exception from the lookups or the bridge
    // is logged and answers 0.
    const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(pEmpresa);
    return vincula();
  } catch (const std::exception& e) {
    Bitacora(std::string("AgregaMovimientoCapaUM: ") + e.what());
    return 0;
  }
}

std::int32_t TServerMethodsSync::AgregaMovimientoCapaValidaDuplicado(
    const std::string& Token, std::int32_t pIdMovimiento, std::int32_t pCIDCapa, std::int32_t pCIDSERIE,
    double pUNIDADES, double pTIPOCAMBIO, const std::string& pSERIES, const std::string& pPEDIMENTO,
    const std::string& pAGENCIA, db::FechaHora pFECHAPEDIMENTO, const std::string& pNUMEROLOTE,
    db::FechaHora pFECHAFABRICACION, db::FechaHora pFECHACADUCIDAD, bool pDuplicado) {
  // Forwards with unit 0, so links take the base unit of the layer's product. pUNIDADES also goes
  // as the base units, which AgregaMovimientoCapaUM does not read.
  return AgregaMovimientoCapaUM(Token, pIdMovimiento, pCIDCapa, pCIDSERIE, pUNIDADES, pTIPOCAMBIO, pSERIES, pPEDIMENTO,
                                pAGENCIA, pFECHAPEDIMENTO, pNUMEROLOTE, pFECHAFABRICACION, pFECHACADUCIDAD, pDuplicado,
                                0, pUNIDADES);
}

std::int32_t TServerMethodsSync::AgregaMovimientoCapaUM(const std::string& Token, std::int32_t pIdMovimiento,
                                                        std::int32_t pCIDCapa, std::int32_t pCIDSERIE, double pUNIDADES,
                                                        double pTIPOCAMBIO, const std::string& pSERIES,
                                                        const std::string& pPEDIMENTO, const std::string& pAGENCIA,
                                                        db::FechaHora pFECHAPEDIMENTO, const std::string& pNUMEROLOTE,
                                                        db::FechaHora pFECHAFABRICACION, db::FechaHora pFECHACADUCIDAD,
                                                        bool pDuplicado, std::int32_t pCIDUNIDAD,
                                                        double /*pUNIDADESBASE: accepted, not used*/) {
  // A bad token or a company of another kind answers 0, the same answer as when no link is found.
  if (!ValidaToken(Token) || empresa_.Tipo() != TipoSistema::Comercial) return 0;
  // The values fill CapaMovimiento in its field order, so a new field must be added at the
  // matching place.
  const CapaMovimiento capa{pCIDCapa, pCIDSERIE,       pUNIDADES,   pTIPOCAMBIO,       pSERIES,         pPEDIMENTO,
                            pAGENCIA, pFECHAPEDIMENTO, pNUMEROLOTE, pFECHAFABRICACION, pFECHACADUCIDAD, pCIDUNIDAD};
  return AgregaMovimientoCapa(empresa_, pIdMovimiento, capa, pDuplicado);
}

}  // namespace quorvex
