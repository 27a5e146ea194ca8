// The demo company as a Comercial Premium database (adDemo).
#include "demo/Catalogo.h"
#include "demo/DatosDemo.h"

namespace quorvex::demo {
namespace {

// Registration date for warehouses, agents and historical costs, the same one Producto and Cliente
// default to.
constexpr const char* kFechaAlta = "2024-06-03 00:00:00.000";

// Writes each lot or customs layer with its stock and cost.
void AgregaCapas(Escritor& e) {
  for (const Capa& c : CapasDemo())
    e.Inserta("admCapasProducto", {
                                      {"CIDCAPA", c.id},
                                      {"CIDALMACEN", c.almacen},
                                      {"CIDPRODUCTO", c.producto},
                                      {"CFECHA", c.fecha},
                                      {"CTIPOCAPA", c.tipo},
                                      {"CNUMEROLOTE", c.lote},
                                      {"CFECHACADUCIDAD", c.caducidad},
                                      {"CFECHAFABRICACION", c.fabricacion},
                                      {"CPEDIMENTO", c.pedimento},
                                      {"CADUANA", c.aduana},
                                      {"CFECHAPEDIMENTO", c.fechaPedimento},
                                      {"CTIPOCAMBIO", c.tipoCambio},
                                      {"CEXISTENCIA", c.existencia},
                                      {"CCOSTO", c.costo},
                                      {"CNUMADUANA", c.numeroAduana},
                                      {"CCLAVESAT", c.numeroAduana},
                                  });
}

// Writes the serial numbers with their warehouse and cost.
void AgregaSeries(Escritor& e) {
  for (const Serie& s : SeriesDemo())
    e.Inserta("admNumerosSerie", {
                                     {"CIDSERIE", s.id},
                                     {"CIDPRODUCTO", s.producto},
                                     {"CNUMEROSERIE", s.numero},
                                     {"CESTADO", s.estado},
                                     {"CESTADOANTERIOR", s.estado == 1 ? 0 : 1},
                                     {"CIDALMACEN", s.almacen},
                                     {"CCOSTO", s.costo},
                                 });
}

void AgregaPromociones(Escritor& e) {
  // A promotion's clasificacionProducto, which must be 1 to 6, picks the one column that holds its
  // value: 3 writes p.valor to CIDVALORCLASIFPRODUCTO3.
  static constexpr const char* kColumnas[]{"CIDVALORCLASIFPRODUCTO1", "CIDVALORCLASIFPRODUCTO2",
                                           "CIDVALORCLASIFPRODUCTO3", "CIDVALORCLASIFPRODUCTO4",
                                           "CIDVALORCLASIFPRODUCTO5", "CIDVALORCLASIFPRODUCTO6"};
  for (const Promocion& p : PromocionesDemo())
    e.Inserta("admPromociones", {
                                    {"CIDPROMOCION", p.id},
                                    {"CCODIGOPROMOCION", p.codigo},
                                    {"CNOMBREPROMOCION", p.nombre},
                                    {"CFECHAINICIO", p.inicio},
                                    {"CFECHAFIN", p.fin},
                                    {"CPORCENTAJEDESCUENTO", p.descuento},
                                    {kColumnas[p.clasificacionProducto - 1], p.valor},
                                    {"CSTATUS", p.estatus},
                                });
}

}  // namespace

// Writes the catalogs every Comercial Premium database of the demo shares: parameters, document
// kinds, concepts, units, conversions, classifications, characteristics, warehouses and agents.
void LlenaCatalogosComercial(Escritor& e) {
  // A single parameter row identifies the company, with fixed version and GUID strings.
  e.Inserta("admParametros", {
                                 {"CIDEMPRESA", 1},
                                 {"CNOMBREEMPRESA", kNombreEmpresa},
                                 {"CRFCEMPRESA", kRfcEmpresa},
                                 {"CVERSIONACTUAL", "1100"},
                                 {"CGUIDDSL", "8E6B3C1A-52D4-4F7B-9C0E-1A2B3C4D5E6F"},
                             });
  // Document kinds come first because each concept below looks up its own through Modelo.
  for (const DocumentoModelo& m : DocumentosModelo())
    e.Inserta("admDocumentosModelo", {
                                         {"CIDDOCUMENTODE", m.id},
                                         {"CDESCRIPCION", m.descripcion},
                                         {"CNATURALEZA", m.naturaleza},
                                         {"CAFECTAEXISTENCIA", m.afectaExistencia},
                                     });
  for (const Concepto& c : ConceptosDemo()) {
    const DocumentoModelo& m = Modelo(c.documentoDe);
    // Nature and CFDI flag are copied from the document kind, so a concept always agrees with its
    // kind.
    e.Inserta("admConceptos", {
                                  {"CIDCONCEPTODOCUMENTO", c.id},
                                  {"CCODIGOCONCEPTO", c.codigo},
                                  {"CNOMBRECONCEPTO", c.nombre},
                                  {"CIDDOCUMENTODE", c.documentoDe},
                                  {"CNATURALEZA", m.naturaleza},
                                  {"CESCFD", m.cfdi ? 1 : 0},
                                  {"CSERIEPOROMISION", c.serie},
                                  {"CIDALMACENCONSIGNACION", c.almacenConsignacion},
                              });
  }
  for (const Unidad& u : UnidadesDemo())
    e.Inserta("admUnidadesMedidaPeso", {
                                           {"CIDUNIDAD", u.id},
                                           {"CNOMBREUNIDAD", u.nombre},
                                           {"CABREVIATURA", u.abreviatura},
                                           {"CDESPLIEGUE", u.despliegue},
                                           {"CCLAVEINT", u.claveInt},
                                           {"CCLAVESAT", u.claveSat},
                                       });
  // Each conversion links units c.de and c.a by their ids with its factor, so the units must exist
  // first.
  for (const Conversion& c : ConversionesDemo())
    e.Inserta("admConversionesUnidad", {
                                           {"CIDAUTOINCSQL", c.id},
                                           {"CIDUNIDAD1", c.de},
                                           {"CIDUNIDAD2", c.a},
                                           {"CFACTORCONVERSION", c.factor},
                                       });
  for (const Clasificacion& c : ClasificacionesDemo())
    e.Inserta("admClasificaciones", {{"CIDCLASIFICACION", c.id}, {"CNOMBRECLASIFICACION", c.nombre}});
  for (const ValorClasificacion& v : ValoresClasificacionDemo())
    e.Inserta("admClasificacionesValores", {
                                               {"CIDVALORCLASIFICACION", v.id},
                                               {"CVALORCLASIFICACION", v.valor},
                                               {"CIDCLASIFICACION", v.clasificacion},
                                               {"CCODIGOVALORCLASIFICACION", v.codigo},
                                           });
  // Characteristics precede their values, which point back to them through CIDPADRECARACTERISTICA.
  for (const Caracteristica& c : CaracteristicasDemo())
    e.Inserta("admCaracteristicas", {{"CIDPADRECARACTERISTICA", c.id}, {"CNOMBRECARACTERISTICA", c.nombre}});
  for (const ValorCaracteristica& v : ValoresCaracteristicaDemo())
    e.Inserta("admCaracteristicasValores", {
                                               {"CIDVALORCARACTERISTICA", v.id},
                                               {"CIDPADRECARACTERISTICA", v.caracteristica},
                                               {"CVALORCARACTERISTICA", v.valor},
                                               {"CNEMOCARACTERISTICA", v.nemo},
                                           });
  for (const Almacen& a : AlmacenesDemo())
    e.Inserta("admAlmacenes", {
                                  {"CIDALMACEN", a.id},
                                  {"CCODIGOALMACEN", a.codigo},
                                  {"CNOMBREALMACEN", a.nombre},
                                  {"CFECHAALTAALMACEN", kFechaAlta},
                              });
  for (const Agente& a : AgentesDemo())
    e.Inserta("admAgentes", {
                                {"CIDAGENTE", a.id},
                                {"CCODIGOAGENTE", a.codigo},
                                {"CNOMBREAGENTE", a.nombre},
                                {"CFECHAALTAAGENTE", kFechaAlta},
                                {"CTIPOAGENTE", a.tipo},
                                {"CCOMISIONVENTAAGENTE", a.comisionVenta},
                                {"CCOMISIONCOBROAGENTE", a.comisionCobro},
                            });
}

// Each product's cost since the company's start, company-wide (warehouse 0)
// and per warehouse: the cost history new movements read and carry forward.
void AgregaCostosHistoricos(Escritor& e) {
  // Ids run across all rows: a costed product writes one company-wide row, then one per warehouse,
  // so with two warehouses the first costed product takes ids 1 to 3 and the next 4 to 6.
  int id = 1;
  for (const Producto& p : ProductosDemo()) {
    // A product with zero cost gets no history rows at all.
    if (p.costo == 0) continue;
    e.Inserta("admCostosHistoricos", {{"CIDCOSTOH", id++},
                                      {"CIDPRODUCTO", p.id},
                                      {"CIDALMACEN", 0},
                                      {"CFECHACOSTOH", kFechaAlta},
                                      {"CCOSTOH", p.costo},
                                      {"CULTIMOCOSTOH", p.costo}});
    for (const Almacen& a : AlmacenesDemo())
      e.Inserta("admCostosHistoricos", {{"CIDCOSTOH", id++},
                                        {"CIDPRODUCTO", p.id},
                                        {"CIDALMACEN", a.id},
                                        {"CFECHACOSTOH", kFechaAlta},
                                        {"CCOSTOH", p.costo},
                                        {"CULTIMOCOSTOH", p.costo}});
  }
}

// Fills adDemo: shared catalogs first, then products, variants, packages, customers, promotions,
// layers, serials and costs, and documents last, since movements refer to all of these.
void LlenaDemoComercial(Escritor& e) {
  LlenaCatalogosComercial(e);
  for (const Producto& p : ProductosDemo()) AgregaProducto(e, p);
  // Variant rows hang from their parent product with up to three characteristic values; their ids
  // are what a movement's Variante::producto refers to.
  for (const VarianteProducto& v : VariantesDemo())
    e.Inserta("admProductosDetalles", {
                                          {"CIDPRODUCTO", v.id},
                                          {"CIDPRODUCTOPADRE", v.padre},
                                          {"CIDVALORCARACTERISTICA1", v.valores[0]},
                                          {"CIDVALORCARACTERISTICA2", v.valores[1]},
                                          {"CIDVALORCARACTERISTICA3", v.valores[2]},
                                      });
  // Each row tells how many units of a product a package holds.
  for (const Componente& c : ComponentesDemo())
    e.Inserta("admComponentesPaquete",
              {{"CIDPAQUETE", c.paquete}, {"CIDPRODUCTO", c.producto}, {"CCANTIDADPRODUCTO", c.cantidad}});
  for (const Cliente& c : ClientesDemo()) AgregaCliente(e, c);
  AgregaPromociones(e);
  AgregaCapas(e);
  AgregaSeries(e);
  AgregaCostosHistoricos(e);
  // Movement ids start at 1 and run across documents: AgregaDocumento returns the next free id, so
  // if the first document uses ids 1 to 3 the second starts at 4.
  int movimiento = 1;
  for (const Documento& d : DocumentosDemo()) movimiento = AgregaDocumento(e, d, movimiento);
}

}  // namespace quorvex::demo
