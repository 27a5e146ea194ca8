/*
 * Records the serial number, or the lot and customs layer, that one document movement moves,
 * inside a transaction held under the company lock. AltaSeriesCapas reads the movement's product,
 * warehouse, unit, stock direction, date and unit cost. It passes these with the caller's record
 * to Serie when a serial is given, and to Capa otherwise. Each of them checks stock for an
 * outflow, creates the serial or layer for an inflow when it is missing, and inserts a row linking
 * the movement to it. Nothing is confirmed unless every step gets through without throwing.
 */
#include "sdk/libreria/CapasSdk.h"

#include <optional>
#include <string>

#include "db/Transaccion.h"
#include "documents/Capas.h"
#include "documents/escritura/BloqueoEmpresa.h"
#include "documents/escritura/Insercion.h"
#include "sdk/libreria/CodigosSdk.h"
#include "sdk/libreria/ValoresSdk.h"

namespace quorvex::sdk {

namespace {

// Slack for floating-point stock: with 4.9999995 in a layer, 4.9999995 + 0.000001 is not below 5,
// so an outflow of 5 is allowed.
constexpr double kTolerancia = 0.000001;
// Serial-number states.
constexpr std::int64_t kEnExistencia = 1;
// State written for a serial number that leaves stock.
constexpr std::int64_t kVendido = 7;

struct MovimientoCapa {
  std::int64_t producto = 0;
  std::int64_t almacen = 0;
  std::int64_t unidad = 0;
  std::int64_t afecta = 0;  // 1 inflow, 2 outflow
  db::FechaHora fecha{};
  double costoUnitario = 0;
};

MovimientoCapa LeeMovimiento(const Empresa& pEmpresa, std::int32_t pId) {
  // Only movements that belong to a document are found; any other id throws kMovimientoNoExiste.
  auto consulta = pEmpresa.Prepara(
      "Select CIDPRODUCTO, CIDALMACEN, CIDUNIDAD, CAFECTAEXISTENCIA, CFECHA, CCOSTOESPECIFICO, CUNIDADES\n"
      "from admMovimientos where CIDMOVIMIENTO = :id and CIDDOCUMENTO <> 0");
  consulta->Asigna("id", std::int64_t{pId});
  db::Cursor& fila = consulta->Abre();
  if (!fila.Siguiente()) throw ErrorSdk(kMovimientoNoExiste, std::to_string(pId));
  MovimientoCapa m{fila.Entero(0), fila.Entero(1), fila.Entero(2), fila.Entero(3)};
  if (fila.Tipo(4) != db::TipoDato::Nulo) m.fecha = LeeFecha(fila.Texto(4));
  // Unit cost is the movement's specific cost divided by its units, so 150 / 3 = 50; a movement of
  // zero units keeps a cost of 0 instead of dividing.
  if (fila.Doble(6) != 0) m.costoUnitario = fila.Doble(5) / fila.Doble(6);
  return m;
}

// A record date: empty or blank is no date.
db::Valor Fecha(const std::string& pTexto) {
  if (pTexto.empty()) return db::Nulo{};
  return LeeFecha(pTexto);
}

template <std::size_t N>
std::string Campo(const char (&pCampo)[N]) {
  return TextoCampo(pCampo, N);
}

void Serie(const Empresa& pEmpresa, std::int32_t pIdMovimiento, const MovimientoCapa& m, const TSeriesCapas& r) {
  const std::string numero = Campo(r.ASERIES);
  auto busca = pEmpresa.Prepara(
      "Select CIDSERIE, CESTADO, CIDALMACEN from admNumerosSerie where CIDPRODUCTO = :producto and CNUMEROSERIE = "
      ":numero");
  busca->Asigna("producto", m.producto);
  busca->Asigna("numero", numero);
  db::Cursor& fila = busca->Abre();
  std::optional<std::int64_t> id;
  std::int64_t estado = 0, almacen = 0;
  if (fila.Siguiente()) {
    id = fila.Entero(0);
    estado = fila.Entero(1);
    almacen = fila.Entero(2);
  }
  // The lookup statement and its cursor are destroyed before the writes below run on the same
  // connection.
  busca.reset();
  const bool enExistencia = id && estado == kEnExistencia && almacen == m.almacen;
  // An outflow needs the serial in stock in this warehouse, and an inflow refuses a serial that is
  // already in stock in any warehouse.
  if (m.afecta == 2 && !enExistencia) throw ErrorSdk(kSinExistencia, numero);
  if (m.afecta == 1 && id && estado == kEnExistencia) throw ErrorSdk(kValorNoValido, numero);
  if (!id) {
    // Only an inflow may create a serial, so with afecta 0 an unknown serial is also
    // kSinExistencia.
    if (m.afecta != 1) throw ErrorSdk(kSinExistencia, numero);
    id = SiguienteId(pEmpresa, "admNumerosSerie", "CIDSERIE");
    PreparaInsercion(pEmpresa, "admNumerosSerie",
                     {{"CIDSERIE", *id},
                      {"CIDPRODUCTO", m.producto},
                      {"CNUMEROSERIE", numero},
                      {"CESTADO", kEnExistencia},
                      {"CIDALMACEN", m.almacen},
                      {"CNUMEROLOTE", Campo(r.ANUMEROLOTE)},
                      {"CFECHACADUCIDAD", Fecha(Campo(r.AFECHACADUCIDAD))},
                      {"CFECHAFABRICACION", Fecha(Campo(r.AFECHAFABRICACION))},
                      {"CPEDIMENTO", Campo(r.APEDIMENTO)},
                      {"CADUANA", Campo(r.AAGENCIA)},
                      {"CFECHAPEDIMENTO", Fecha(Campo(r.AFECHAPEDIMENTO))},
                      {"CTIPOCAMBIO", r.ATIPOCAMBIO != 0 ? r.ATIPOCAMBIO : 1.0},
                      {"CCOSTO", m.costoUnitario}})
        ->Ejecuta();
  } else if (m.afecta != 0) {
    // An existing serial moved by an inflow or an outflow keeps its old state in CESTADOANTERIOR
    // and takes state 1 or 7 and this movement's warehouse. With afecta 0 it is only linked,
    // unchanged.
    auto cambia = pEmpresa.Prepara(
        "Update admNumerosSerie set CESTADOANTERIOR = CESTADO, CESTADO = :estado, CIDALMACEN = :almacen "
        "where CIDSERIE = :id");
    cambia->Asigna("estado", m.afecta == 1 ? kEnExistencia : kVendido);
    cambia->Asigna("almacen", m.almacen);
    cambia->Asigna("id", *id);
    cambia->Ejecuta();
  }
  // CIDAUTOINCSQL is the database's own counter.
  PreparaInsercion(pEmpresa, "admMovimientosSerie",
                   {{"CIDMOVIMIENTO", std::int64_t{pIdMovimiento}}, {"CIDSERIE", *id}, {"CFECHA", m.fecha}})
      ->Ejecuta();
}

void Capa(const Empresa& pEmpresa, std::int32_t pIdMovimiento, const MovimientoCapa& m, const TSeriesCapas& r) {
  const std::string lote = Campo(r.ANUMEROLOTE);
  const std::string pedimento = Campo(r.APEDIMENTO);
  const std::int64_t tipo = lote.empty() ? 2 : 1;  // a customs entry without a lot
  // A layer is found only when product, warehouse, lot and customs entry all match.
  auto busca = pEmpresa.Prepara(
      "Select CIDCAPA, CEXISTENCIA from admCapasProducto\n"
      "where CIDPRODUCTO = :producto and CIDALMACEN = :almacen and CNUMEROLOTE = :lote and CPEDIMENTO = :pedimento");
  busca->Asigna("producto", m.producto);
  busca->Asigna("almacen", m.almacen);
  busca->Asigna("lote", lote);
  busca->Asigna("pedimento", pedimento);
  db::Cursor& fila = busca->Abre();
  std::optional<std::int64_t> id;
  double existencia = 0;
  if (fila.Siguiente()) {
    id = fila.Entero(0);
    existencia = fila.Doble(1);
  }
  busca.reset();
  // An outflow needs an existing layer that holds at least the units asked, within kTolerancia. An
  // existing layer for an inflow is not updated here, only linked.
  if (m.afecta == 2 && (!id || existencia + kTolerancia < r.AUNIDADES))
    throw ErrorSdk(kSinExistencia, lote + " " + pedimento);
  if (!id) {
    if (m.afecta != 1) throw ErrorSdk(kSinExistencia, lote + " " + pedimento);
    id = SiguienteId(pEmpresa, "admCapasProducto", "CIDCAPA");
    PreparaInsercion(pEmpresa, "admCapasProducto",
                     {{"CIDCAPA", *id},
                      {"CIDALMACEN", m.almacen},
                      {"CIDPRODUCTO", m.producto},
                      {"CFECHA", m.fecha},
                      {"CTIPOCAPA", tipo},
                      {"CNUMEROLOTE", lote},
                      {"CFECHACADUCIDAD", Fecha(Campo(r.AFECHACADUCIDAD))},
                      {"CFECHAFABRICACION", Fecha(Campo(r.AFECHAFABRICACION))},
                      {"CPEDIMENTO", pedimento},
                      {"CADUANA", Campo(r.AAGENCIA)},
                      {"CFECHAPEDIMENTO", Fecha(Campo(r.AFECHAPEDIMENTO))},
                      {"CTIPOCAMBIO", r.ATIPOCAMBIO != 0 ? r.ATIPOCAMBIO : 1.0},
                      {"CCOSTO", m.costoUnitario}})
        ->Ejecuta();
  }
  // Every path that gets here links the movement to the layer with the units and the unit of
  // measure, then passes the layer id to RecalculaCapa inside the same transaction.
  PreparaInsercion(pEmpresa, "admMovimientosCapas",
                   {{"CIDMOVIMIENTO", std::int64_t{pIdMovimiento}},
                    {"CIDCAPA", *id},
                    {"CFECHA", m.fecha},
                    {"CUNIDADES", r.AUNIDADES},
                    {"CTIPOCAPA", tipo},
                    {"CIDUNIDAD", m.unidad}})
      ->Ejecuta();
  RecalculaCapa(pEmpresa, static_cast<std::int32_t>(*id));
}

}  // namespace

void AltaSeriesCapas(SesionSdk& pSesion, std::int32_t pIdMovimiento, const TSeriesCapas& pSeriesCapas) {
  const Empresa& empresa = EmpresaAbierta(pSesion);
  // A record with no serial, no lot and no customs entry is refused before any lock is taken.
  if (Campo(pSeriesCapas.ASERIES).empty() && Campo(pSeriesCapas.ANUMEROLOTE).empty() &&
      Campo(pSeriesCapas.APEDIMENTO).empty())
    throw ErrorSdk(kValorNoValido, "sin serie, lote ni pedimento");
  // The lock is declared before the transaction, so it is released only after the transaction
  // object is destroyed. It is held across SiguienteId and the inserts that use its result.
  const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(empresa);
  db::Transaccion transaccion(empresa.ConexionAbierta());
  const MovimientoCapa movimiento = LeeMovimiento(empresa, pIdMovimiento);
  // A serial takes precedence: lot and customs text only fill a newly created serial row, and no
  // layer is touched.
  if (!Campo(pSeriesCapas.ASERIES).empty())
    Serie(empresa, pIdMovimiento, movimiento, pSeriesCapas);
  else
    Capa(empresa, pIdMovimiento, movimiento, pSeriesCapas);
  transaccion.Confirma();
}

}  // namespace quorvex::sdk
