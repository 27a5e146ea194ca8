// Stock on hand per product and warehouse, per lot or serial number, per
// characteristic combination and per package. Comercial Premium keeps no
// stored balance that could be stale: its stock is summed from the inventory
// movements of the documents that are not cancelled.
#include <string>

#include "core/SyncServermethods.h"
#include "queries/Listado.h"

namespace quorvex {

namespace {

// A movement adds its units when it enters stock (1) and subtracts them when
// it leaves (2).
const std::string kCantidadConSigno =
    "SUM(CASE WHEN cAfectaExistencia = 1 THEN cUnidades WHEN cAfectaExistencia = 2 THEN 0 - cUnidades ELSE 0 END)";

// Shorthand for the two filter kinds used below; the Comercial Pro layer listing notes that a
// non-numeric id in a kNumero filter is an error.
constexpr auto kNumero = TipoFiltro::Numero;
constexpr auto kTexto = TipoFiltro::Texto;

// The GetExitenciaProducto statements take CIDPRODUCTO, CIDALMACEN,
// CCODIGOPRODUCTO and ccodaltern in that order.

// The Comercial Pro kardex of documents neither cancelled nor deleted, of
// products that are kept in stock (type 4 is a service). What is still to be
// delivered to customers is taken from the available quantity, or given back
// in a consignment depot (type 8); internal documents add what they hold.
const std::string kFromKardex =
    "from dbo.orgProductKardex left outer join dbo.orgDepot on dbo.orgProductKardex.DepotID = dbo.orgDepot.DepotID "
    "inner join dbo.orgProduct on dbo.orgProductKardex.ProductID = dbo.orgProduct.ProductID "
    "inner join dbo.docDocument on dbo.orgProductKardex.DocumentID = dbo.docDocument.DocumentID "
    "inner join dbo.docDocumentItem on dbo.orgProductKardex.DocumentItemID = dbo.docDocumentItem.DocumentItemID";
// Only documents of OwnedBusinessEntityID 1 count. A kardex row drops out if the row itself is
// cancelled, if its document is cancelled or deleted, or if its document item is deleted.
const std::string kWhereKardex =
    " WHERE dbo.docDocument.OwnedBusinessEntityID= 1 AND (dbo.orgProductKardex.Cancelled = 0) AND "
    "(dbo.docDocument.DeletedOn IS NULL) AND (dbo.docDocument.CancelledOn IS NULL) AND "
    "(dbo.docDocumentItem.DeletedOn IS NULL) AND (dbo.orgProduct.ProductTypeID <> 4) ";
// DepotTypeID has to be in the group key because kDisponibleKardex tests it outside any SUM. The
// ISNULL depot name is grouped as selected, so kardex rows with no matching depot from the left
// join fall together under "Sin sucursal". ClaveUnidad is grouped but not selected, so a product
// with two unit keys gives two rows for one depot.
const std::string kAgrupaKardex =
    " GROUP BY dbo.docDocument.OwnedBusinessEntityID, dbo.orgProductKardex.ProductID, "
    "ISNULL(dbo.orgDepot.DepotName, \"Sin sucursal\"), dbo.orgProduct.ProductKey, dbo.orgProduct.ProductName, "
    "dbo.orgProductKardex.DepotID, dbo.orgDepot.DepotTypeID, dbo.orgProduct.ClaveUnidad";
// Multiplication binds before the minus and plus. Example: quantities summing to 10, recipient-1
// pending summing to -3 (ABS gives 3), and recipient above 2 pending of 2. An ordinary depot gives
// 10 - 3*1 + 2 = 9. A depot of type 8 gives 10 - 3*(-1) + 2 = 15.
const std::string kDisponibleKardex =
    "SUM(dbo.orgProductKardex.Quantity) - ABS(SUM(CASE WHEN dbo.orgProductKardex.DocRecipientID = 1 THEN "
    "dbo.orgProductKardex.QuantityToBeDelivered ELSE 0 END)) * CASE WHEN dbo.orgDepot.DepotTypeID = 8 THEN -1 ELSE 1 "
    "END + SUM(CASE WHEN dbo.orgProductKardex.DocRecipientID > 2 THEN dbo.orgProductKardex.QuantityToBeDelivered "
    "ELSE 0 END)";

// Stock is centrada13 minus csalidas13 of the mgw10030 rows with ctipoexi01 = 1. The tables are
// joined in the WHERE clause, so a row is kept only if its warehouse, its cidejerc01 and its
// product each find a match.
const Listado kExistenciaAdminpaq{
    "Select mgw10030.cIdprodu01 CIDPRODUCTO, MGW10003.CIDALMACEN CIDALMACEN, MGW10003.CCODIGOA01 CCODIGOALMACEN, "
    "MGW10003.CNOMBREA01 CNOMBREALMACEN, centrada13 - csalidas13 Exitencia, CCODIGOP01 codigoproducto, "
    "CNOMBREP01 descripcion",
    "from mgw10030, MGW10003, MGW10000, MGW10005",
    "where mgw10030.cIdAlmacen =  MGW10003.cIdAlmacen  and mgw10030.cidejerc01 = MGW10000.cidejerc01  and "
    "mgw10030.cIdprodu01 = mgw10005.cIdprodu01  and ctipoexi01 = 1 ",
    "",
    {{"mgw10030.cIdprodu01", kNumero},
     {"mgw10030.cIdAlmacen", kNumero},
     {"mgw10005.CCODIGOP01"},
     {"mgw10005.ccodaltern"}},
};

// Movements with cAfectaExistencia 1 or 2 and CAFECTADOINVENTARIO = 1 are summed with
// kCantidadConSigno, leaving out every movement of a cancelled document. Example: entries of 5 and
// 3 and an exit of 2 give 6. Rows come out per product and warehouse, and ccodaltern filters on
// the product's own ccodaltern column.
const Listado kExistenciaComercial{
    "Select admMovimientos.CIDPRODUCTO CIDPRODUCTO, admMovimientos.CIDALMACEN CIDALMACEN, "
    "admAlmacenes.CCODIGOALMACEN CCODIGOALMACEN, admAlmacenes.CNOMBREALMACEN CNOMBREALMACEN, " +
        kCantidadConSigno +
        " Exitencia, admProductos.CCODIGOPRODUCTO codigoproducto, admProductos.CNOMBREPRODUCTO descripcion",
    "from admMovimientos inner join admProductos on admProductos.CIDPRODUCTO = admMovimientos.CIDPRODUCTO "
    "inner join admAlmacenes on admAlmacenes.CIDALMACEN = admMovimientos.CIDALMACEN",
    " Where (admMovimientos.cAfectaExistencia in (1,2)) and CAFECTADOINVENTARIO = 1 and CIDDOCUMENTO not in "
    "(Select CIDDOCUMENTO from admDocumentos where admDocumentos.ccancelado = 1)",
    " GROUP BY admMovimientos.CIDPRODUCTO, admMovimientos.CIDALMACEN, admAlmacenes.CCODIGOALMACEN, "
    "admAlmacenes.CNOMBREALMACEN, admProductos.CCODIGOPRODUCTO, admProductos.CNOMBREPRODUCTO",
    {{"admMovimientos.CIDPRODUCTO", kNumero},
     {"admMovimientos.CIDALMACEN", kNumero},
     {"admProductos.CCODIGOPRODUCTO"},
     {"admProductos.ccodaltern"}},
};

// SAP items have no alternative code: ccodaltern is ignored.
const Listado kExistenciaSap{
    "Select OITM.DocEntry CIDPRODUCTO, Ids001.id CIDALMACEN, oitw.WhsCode CCODIGOALMACEN, OWHS.WhsName "
    "CNOMBREALMACEN, oitm.OnHand Exitencia, oitm.ItemCode codigoproducto, oitm.ItemName descripcion",
    "from oitm inner join OITW on oitw.ItemCode = oitm.ItemCode inner join OWHS on OWHS.WhsCode = oitw.WhsCode "
    "inner join Ids001 on Ids001.Codigo = OWHS.WhsCode",
    "",
    "",
    {{"OITM.DocEntry", kNumero}, {"Ids001.id", kNumero}, {"oitm.ItemCode"}, {}},
};

// Exitencia is the plain kardex sum and Disponible subtracts pending deliveries (see
// kDisponibleKardex). CCODIGOALMACEN is always empty text, and both the product code and the
// alternative code filter on ProductKey.
const Listado kExistenciaComercialPro{
    "Select dbo.docDocument.OwnedBusinessEntityID OwnedBusinessEntityID, dbo.orgProductKardex.ProductID CIDPRODUCTO, "
    "dbo.orgProductKardex.DepotID CIDALMACEN, \"\" CCODIGOALMACEN, ISNULL(dbo.orgDepot.DepotName, \"Sin sucursal\") "
    "CNOMBREALMACEN, SUM(dbo.orgProductKardex.Quantity) Exitencia, dbo.orgProduct.ProductKey codigoproducto, "
    "dbo.orgProduct.ProductName descripcion, " +
        kDisponibleKardex + " Disponible",
    kFromKardex,
    kWhereKardex,
    kAgrupaKardex,
    {{"dbo.orgProductKardex.ProductID", kNumero},
     {"dbo.orgProductKardex.DepotID", kNumero},
     {"dbo.orgProduct.ProductKey"},
     {"dbo.orgProduct.ProductKey"}},
};

// GetExitenciaProducto picks one of these by the company's system type. Each listing's four
// filters follow the order of the values that method passes.
constexpr PorFamilia<const Listado*> kExistencias{.adminpaq = &kExistenciaAdminpaq,
                                                  .comercial = &kExistenciaComercial,
                                                  .sap = &kExistenciaSap,
                                                  .comercialPro = &kExistenciaComercialPro};

// The filters of GetExitenciaProductoCapa take cidcapa, CIDSERIE,
// CIDPRODUCTO, CIDALMACEN, CCODIGOPRODUCTO, CNUMEROLOTE, CPEDIMENTO and
// CNUMEROSERIE, in that order, in both halves of the Comercial Premium union:
// so each value is bound under one parameter name in both halves, and the
// database binds a name once for all its occurrences. The layer id selects
// admCapasProducto.CIDCAPA and the serial id admNumerosSerie.CIDSERIE.
// Neither table has an id 0, so comparing that id with 0 and then 0 with the
// value empties the half that the value does not belong to; a serial number
// does the same to the lots half by asking for an empty lot equal to an empty
// text.
const std::string kSelectLotes =
    "Select admAlmacenes.CIDALMACEN CIDALMACEN, admProductos.CIDPRODUCTO CIDPRODUCTO, admAlmacenes.CCODIGOALMACEN "
    "CCODIGOALMACEN, admAlmacenes.CNOMBREALMACEN CNOMBREALMACEN, admProductos.CCODIGOPRODUCTO codigoproducto, "
    "admProductos.CNOMBREPRODUCTO descripcion, admCapasProducto.CNUMEROLOTE CNUMEROLOTE, admCapasProducto.CPEDIMENTO "
    "CPEDIMENTO, \"\" CNUMEROSERIE, admCapasProducto.CEXISTENCIA CEXISTENCIA, admCapasProducto.CIDCAPA CIDCAPA, "
    "0 CIDSERIE, admCapasProducto.CTIPOCAPA ctipocapa, admCapasProducto.CFECHA CFECHA, "
    "admCapasProducto.CFECHACADUCIDAD CFECHACADUCIDAD, admCapasProducto.CFECHAFABRICACION CFECHAFABRICACION, "
    "admCapasProducto.CADUANA CADUANA, admCapasProducto.CFECHAPEDIMENTO CFECHAPEDIMENTO, admCapasProducto.CTIPOCAMBIO "
    "CTIPOCAMBIO, admCapasProducto.CCOSTO CCOSTO, admCapasProducto.CNUMADUANA CNUMADUANA, admCapasProducto.CCLAVESAT "
    "CCLAVESAT";
// Only products that have layers in a warehouse appear, since both joins are inner.
const std::string kFromLotes =
    "from admProductos inner join admCapasProducto on admCapasProducto.CIDPRODUCTO = admProductos.CIDPRODUCTO "
    "inner join admAlmacenes on admAlmacenes.CIDALMACEN = admCapasProducto.CIDALMACEN";
// Only layers with CEXISTENCIA above 0 appear. Example: layer id 5 gives CIDCAPA = 5 here, while
// serial id 7 gives CIDCAPA = 0 and 0 = 7, which is false. The select lists the same 22 columns in
// the same order as kSelectSeries, which the UNION matches by position.
const Listado kLotes{kSelectLotes,
                     kFromLotes,
                     "where admCapasProducto.CEXISTENCIA > 0 ",
                     "",
                     {
                         {"admCapasProducto.CIDCAPA", kNumero},
                         {"admCapasProducto.CIDCAPA", kNumero, "= 0 and 0 ="},
                         {"admProductos.CIDPRODUCTO", kNumero},
                         {"admAlmacenes.CIDALMACEN", kNumero},
                         {"admProductos.CCODIGOPRODUCTO"},
                         {"admCapasProducto.CNUMEROLOTE"},
                         {"admCapasProducto.CPEDIMENTO"},
                         {"admCapasProducto.CNUMEROLOTE", kTexto, "= \"\" and \"\" ="},
                     }};

// A serial number is one unit; its expiry date stands for the layer's date.
const std::string kSelectSeries =
    "Select admAlmacenes.CIDALMACEN CIDALMACEN, admProductos.CIDPRODUCTO CIDPRODUCTO, admAlmacenes.CCODIGOALMACEN "
    "CCODIGOALMACEN, admAlmacenes.CNOMBREALMACEN CNOMBREALMACEN, admProductos.CCODIGOPRODUCTO codigoproducto, "
    "admProductos.CNOMBREPRODUCTO descripcion, admNumerosSerie.CNUMEROLOTE CNUMEROLOTE, admNumerosSerie.CPEDIMENTO "
    "CPEDIMENTO, admNumerosSerie.CNUMEROSERIE CNUMEROSERIE, 1 CEXISTENCIA, 0 CIDCAPA, admNumerosSerie.CIDSERIE "
    "CIDSERIE, 1 ctipocapa, admNumerosSerie.CFECHACADUCIDAD CFECHA, admNumerosSerie.CFECHACADUCIDAD CFECHACADUCIDAD, "
    "admNumerosSerie.CFECHAFABRICACION CFECHAFABRICACION, admNumerosSerie.CADUANA CADUANA, "
    "admNumerosSerie.CFECHAPEDIMENTO CFECHAPEDIMENTO, admNumerosSerie.CTIPOCAMBIO CTIPOCAMBIO, admNumerosSerie.CCOSTO "
    "CCOSTO, admNumerosSerie.CNUMADUANA CNUMADUANA, admNumerosSerie.CCLAVESAT CCLAVESAT";
// Serials join to their product and warehouse by inner joins, so a serial without both drops out.
const std::string kFromSeries =
    "from admProductos inner join admNumerosSerie on admNumerosSerie.CIDPRODUCTO = admProductos.CIDPRODUCTO "
    "inner join admAlmacenes on admAlmacenes.CIDALMACEN = admNumerosSerie.CIDALMACEN";
// Only serials with CESTADO = 1 appear. The first two filters mirror kLotes: layer id 5 gives
// CIDSERIE = 0 and 0 = 5, which empties this half, while serial id 7 gives CIDSERIE = 7. Lot and
// customs entry are filtered on the serial's own columns.
const Listado kSeries{kSelectSeries,
                      kFromSeries,
                      "where admNumerosSerie.CESTADO = 1 ",
                      "",
                      {
                          {"admNumerosSerie.CIDSERIE", kNumero, "= 0 and 0 ="},
                          {"admNumerosSerie.CIDSERIE", kNumero},
                          {"admProductos.CIDPRODUCTO", kNumero},
                          {"admAlmacenes.CIDALMACEN", kNumero},
                          {"admProductos.CCODIGOPRODUCTO"},
                          {"admNumerosSerie.CNUMEROLOTE"},
                          {"admNumerosSerie.CPEDIMENTO"},
                          {"admNumerosSerie.CNUMEROSERIE"},
                      }};

// Comercial Pro keeps matrix products per size and colour, with no layers,
// lots, customs entries or serial numbers: those five filters compare the
// value with NULL, so asking for any of them finds nothing (and a layer or
// serial id that is not a number is still an error).
const std::string kSelectMatriz =
    "Select dbo.docDocument.OwnedBusinessEntityID OwnedBusinessEntityID, 0 CIDCaracteristica, "
    "dbo.orgProductKardex.DepotID CIDALMACEN, \"\" CCODIGOALMACEN, ISNULL(dbo.orgDepot.DepotName, \"Sin sucursal\") "
    "CNOMBREALMACEN, SUM(dbo.orgProductKardex.Quantity) Exitencia, dbo.orgProduct.ProductKey codigoproducto, "
    "dbo.orgProduct.ProductName descripcion, " +
    kDisponibleKardex +
    " Disponible, 0 CIDVALORCARACTERISTICA1, 0 CIDVALORCARACTERISTICA2, 0 CIDVALORCARACTERISTICA3, "
    "dbo.docDocumentItem.MatrixKey1 CVALORCARACTERISTICA1, \"\" CNEMOCARACTERISTICA1, dbo.docDocumentItem.MatrixKey2 "
    "CVALORCARACTERISTICA2, \"\" CNEMOCARACTERISTICA2, \"\" CVALORCARACTERISTICA3, \"\" CNEMOCARACTERISTICA3, "
    "dbo.orgProductKardex.ProductID CIDPRODUCTO";
// Same kardex rows as the plain Comercial Pro listing, narrowed to matrix products. Grouping also
// by MatrixKey1 and MatrixKey2 gives one row per product, depot and key pair. The characteristic
// ids are always 0 and the third value is empty, so the columns match those of kCaracteristica.
const Listado kMatriz{kSelectMatriz,
                      kFromKardex,
                      kWhereKardex + " AND orgProduct.ProductIsMatrix=1",
                      kAgrupaKardex + ", dbo.docDocumentItem.MatrixKey1, dbo.docDocumentItem.MatrixKey2",
                      {
                          {"NULL", kNumero},
                          {"NULL", kNumero},
                          {"dbo.orgProductKardex.ProductID", kNumero},
                          {"dbo.orgProductKardex.DepotID", kNumero},
                          {"dbo.orgProduct.ProductKey"},
                          {"NULL"},
                          {"NULL"},
                          {"NULL"},
                      }};

// Detail products (one per combination of characteristic values) move in
// hidden movements owned by the document's visible movement; they leave the
// stock when that owner's document is cancelled.
const std::string kSelectCaracteristica =
    "Select admProductosDetalles.CIDPRODUCTO CIDCaracteristica, admAlmacenes.CIDALMACEN CIDALMACEN, "
    "admAlmacenes.CCODIGOALMACEN CCODIGOALMACEN, admAlmacenes.CNOMBREALMACEN CNOMBREALMACEN, " +
    kCantidadConSigno +
    " Exitencia, admProductos.CCODIGOPRODUCTO codigoproducto, admProductos.CNOMBREPRODUCTO descripcion, "
    "admProductosDetalles.CIDVALORCARACTERISTICA1 CIDVALORCARACTERISTICA1, "
    "admProductosDetalles.CIDVALORCARACTERISTICA2 CIDVALORCARACTERISTICA2, "
    "admProductosDetalles.CIDVALORCARACTERISTICA3 CIDVALORCARACTERISTICA3, "
    "admCaracteristicasValores_1.CVALORCARACTERISTICA CVALORCARACTERISTICA1, "
    "admCaracteristicasValores_1.CNEMOCARACTERISTICA CNEMOCARACTERISTICA1, "
    "admCaracteristicasValores_2.CVALORCARACTERISTICA CVALORCARACTERISTICA2, "
    "admCaracteristicasValores_2.CNEMOCARACTERISTICA CNEMOCARACTERISTICA2, "
    "admCaracteristicasValores_3.CVALORCARACTERISTICA CVALORCARACTERISTICA3, "
    "admCaracteristicasValores_3.CNEMOCARACTERISTICA CNEMOCARACTERISTICA3, admProductos.CIDPRODUCTO CIDPRODUCTO";
// Every join is inner, so a detail product whose parent, warehouse or any of its three value ids
// has no matching row is left out. This includes a value id with no row in
// admCaracteristicasValores.
const std::string kFromCaracteristica =
    "from admProductosDetalles "
    "inner join admMovimientos on admMovimientos.CIDPRODUCTO = admProductosDetalles.CIDPRODUCTO "
    "inner join admAlmacenes on admAlmacenes.CIDALMACEN = admMovimientos.CIDALMACEN "
    "inner join admProductos on admProductosDetalles.CIDPRODUCTOPADRE = admProductos.CIDPRODUCTO "
    "inner join admCaracteristicasValores AS admCaracteristicasValores_1 on "
    "admCaracteristicasValores_1.CIDVALORCARACTERISTICA = admProductosDetalles.CIDVALORCARACTERISTICA1 "
    "inner join admCaracteristicasValores AS admCaracteristicasValores_2 on "
    "admCaracteristicasValores_2.CIDVALORCARACTERISTICA = admProductosDetalles.CIDVALORCARACTERISTICA2 "
    "inner join admCaracteristicasValores AS admCaracteristicasValores_3 on "
    "admCaracteristicasValores_3.CIDVALORCARACTERISTICA = admProductosDetalles.CIDVALORCARACTERISTICA3";
// A hidden movement is dropped when its owner movement belongs to a cancelled document; its own
// document is not checked. CIDPRODUCTOPADRE <> 0 keeps only detail products that have a parent.
const std::string kWhereCaracteristica =
    " WHERE        (admMovimientos.CAFECTAEXISTENCIA IN (1, 2)) AND "
    "(admMovimientos.CIDMOVTOOWNER NOT IN (SELECT        admMovimientos.CIDMOVIMIENTO FROM            "
    "admDocumentos INNER JOIN admMovimientos ON "
    "admMovimientos.CIDDOCUMENTO = admDocumentos.CIDDOCUMENTO WHERE        (admDocumentos.CCANCELADO = 1))) AND "
    "(admProductosDetalles.CIDPRODUCTOPADRE <> 0)";
// Every non-aggregate selected column is grouped, giving one row per detail product and warehouse.
const std::string kAgrupaCaracteristica =
    " GROUP BY admProductosDetalles.CIDPRODUCTO, admAlmacenes.CIDALMACEN, admAlmacenes.CCODIGOALMACEN, "
    "admAlmacenes.CNOMBREALMACEN, admProductos.CCODIGOPRODUCTO, admProductos.CNOMBREPRODUCTO, "
    "admProductosDetalles.CIDVALORCARACTERISTICA1, admProductosDetalles.CIDVALORCARACTERISTICA2, "
    "admProductosDetalles.CIDVALORCARACTERISTICA3, admCaracteristicasValores_1.CVALORCARACTERISTICA, "
    "admCaracteristicasValores_1.CNEMOCARACTERISTICA, admCaracteristicasValores_2.CVALORCARACTERISTICA, "
    "admCaracteristicasValores_2.CNEMOCARACTERISTICA, admCaracteristicasValores_3.CVALORCARACTERISTICA, "
    "admCaracteristicasValores_3.CNEMOCARACTERISTICA, admProductos.CIDPRODUCTO";
// CIDPRODUCTO, CIDALMACEN, CIDCaracteristica, the three value ids, then
// ccodaltern and CCODIGOPRODUCTO, both on the parent's code.
const Listado kCaracteristica{kSelectCaracteristica,
                              kFromCaracteristica,
                              kWhereCaracteristica,
                              kAgrupaCaracteristica,
                              {
                                  {"admProductosDetalles.CIDPRODUCTOPADRE", kNumero},
                                  {"admAlmacenes.CIDALMACEN", kNumero},
                                  {"admProductosDetalles.CIDPRODUCTO", kNumero},
                                  {"admProductosDetalles.CIDVALORCARACTERISTICA1", kNumero},
                                  {"admProductosDetalles.CIDVALORCARACTERISTICA2", kNumero},
                                  {"admProductosDetalles.CIDVALORCARACTERISTICA3", kNumero},
                                  {"admProductos.CCODIGOPRODUCTO"},
                                  {"admProductos.CCODIGOPRODUCTO"},
                              }};

// One row per component and warehouse: how many packages that component alone
// allows. Components that a package holds 0 of are left out, which also keeps
// the division defined.
const std::string kSelectPaquete =
    "Select admProductos.CIDPRODUCTO CIDPRODUCTO, admMovimientos.CIDALMACEN CIDALMACEN, admAlmacenes.CCODIGOALMACEN "
    "CCODIGOALMACEN, admAlmacenes.CNOMBREALMACEN CNOMBREALMACEN, " +
    kCantidadConSigno +
    " / admComponentesPaquete.CCANTIDADPRODUCTO Exitencia, admProductos.CCODIGOPRODUCTO codigoproducto, "
    "admProductos.CNOMBREPRODUCTO descripcion, admProductos_1.CIDPRODUCTO IdComponente, admProductos_1.CCODIGOPRODUCTO "
    "CodigoComponente, admProductos_1.CNOMBREPRODUCTO NombreComponente";
// admProductos is the package and admProductos_1 the component. The movements summed are the
// component's, matched through admComponentesPaquete.CIDPRODUCTO.
const std::string kFromPaquete =
    "from admComponentesPaquete inner join admProductos on admComponentesPaquete.CIDPAQUETE = admProductos.CIDPRODUCTO "
    "inner join (admMovimientos inner join admAlmacenes on admMovimientos.CIDALMACEN = admAlmacenes.CIDALMACEN) "
    "on admComponentesPaquete.CIDPRODUCTO = admMovimientos.CIDPRODUCTO "
    "inner join admProductos AS admProductos_1 on admMovimientos.CIDPRODUCTO = admProductos_1.CIDPRODUCTO";
// Applies the same movement rules as kExistenciaComercial. CCANTIDADPRODUCTO > 0 is the exclusion
// that keeps the division defined.
const std::string kWherePaquete =
    " WHERE        (admMovimientos.CAFECTAEXISTENCIA IN (1, 2)) AND (admMovimientos.CAFECTADOINVENTARIO = 1) AND "
    "(admComponentesPaquete.CCANTIDADPRODUCTO > 0) AND (admMovimientos.CIDDOCUMENTO NOT IN (SELECT        "
    "CIDDOCUMENTO FROM            admDocumentos WHERE        (CCANCELADO = 1)))";
// CCANTIDADPRODUCTO is in the group key, so each group divides its sum by one quantity. Example: a
// component with 12 units net in a warehouse and 4 per package shows 12 / 4 = 3.
const std::string kAgrupaPaquete =
    " GROUP BY admComponentesPaquete.CIDPAQUETE, admMovimientos.CIDALMACEN, admAlmacenes.CCODIGOALMACEN, "
    "admAlmacenes.CNOMBREALMACEN, admProductos.CIDPRODUCTO, admProductos.CCODIGOPRODUCTO, "
    "admProductos.CNOMBREPRODUCTO, admComponentesPaquete.CCANTIDADPRODUCTO, admProductos_1.CIDPRODUCTO, "
    "admProductos_1.CCODIGOPRODUCTO, admProductos_1.CNOMBREPRODUCTO";
// The id and the two codes filter on the package product, not on the component, so asking for a
// package returns one row per component and warehouse.
const Listado kPaquete{kSelectPaquete,
                       kFromPaquete,
                       kWherePaquete,
                       kAgrupaPaquete,
                       {
                           {"admProductos.CIDPRODUCTO", kNumero},
                           {"admMovimientos.CIDALMACEN", kNumero},
                           {"admProductos.CCODIGOPRODUCTO"},
                           {"admProductos.ccodaltern"},
                       }};

}  // namespace

// Stock per product and warehouse, from whichever listing matches the company's system.
DataSet TServerMethodsSync::GetExitenciaProducto(const std::string& Token, const std::string& CIDPRODUCTO,
                                                 const std::string& CIDALMACEN, const std::string& CCODIGOPRODUCTO,
                                                 const std::string& ccodaltern) {
  // A failed token gets null and no query runs.
  if (!ValidaToken(Token)) return nullptr;
  const Listado* listado = kExistencias.De(empresa_.Tipo());
  // A system with no listing in kExistencias gets null.
  if (listado == nullptr) return nullptr;
  // The order must match each listing's filter order: id, warehouse, code, alternative code.
  const std::string valores[] = {CIDPRODUCTO, CIDALMACEN, CCODIGOPRODUCTO, ccodaltern};
  return EjecutaListado(empresa_, *listado, valores);
}

// Stock per layer and per serial number for Comercial, or per matrix key pair for Comercial Pro.
DataSet TServerMethodsSync::GetExitenciaProductoCapa(const std::string& Token, const std::string& CIDPRODUCTO,
                                                     const std::string& CIDALMACEN, const std::string& CCODIGOPRODUCTO,
                                                     const std::string& CNUMEROLOTE, const std::string& CPEDIMENTO,
                                                     const std::string& CNUMEROSERIE, const std::string& cidcapa,
                                                     const std::string& CIDSERIE) {
  // A failed token gets null before any query is built.
  if (!ValidaToken(Token)) return nullptr;
  // The values are reordered from the parameter list so that cidcapa and CIDSERIE come first,
  // matching the filter order shared by kLotes, kSeries and kMatriz.
  const std::string valores[] = {cidcapa,         CIDSERIE,    CIDPRODUCTO, CIDALMACEN,
                                 CCODIGOPRODUCTO, CNUMEROLOTE, CPEDIMENTO,  CNUMEROSERIE};
  switch (empresa_.Tipo()) {
    // The lots half and the serials half are each filtered with the same eight values.
    case TipoSistema::Comercial: {
      // Both halves hold the same values under the same names (see kLotes).
      const Filtros lotes = AplicaFiltros(kLotes, valores);
      // kSeries pairs the ids the other way round, so the same two values empty the opposite half.
      const Filtros series = AplicaFiltros(kSeries, valores);
      // The halves are joined into one statement so the caller gets a single data set; UNION also
      // drops any row identical in both halves.
      return EjecutaConsulta(empresa_, TextoListado(kLotes, lotes) + " Union " + TextoListado(kSeries, series), lotes);
    }
    // Comercial Pro has no layers or serials, so the matrix listing answers instead.
    case TipoSistema::ComercialPro:
      return EjecutaListado(empresa_, kMatriz, valores);
    // Other systems get null.
    default:
      return nullptr;
  }
}

// Stock per characteristic combination; only Comercial has these tables.
DataSet TServerMethodsSync::GetExitenciaCaracteristica(
    const std::string& Token, const std::string& CIDPRODUCTO, const std::string& CIDALMACEN,
    const std::string& CCODIGOPRODUCTO, const std::string& ccodaltern, const std::string& CIDCaracteristica,
    const std::string& pCIDVALORCARACTERISTICA1, const std::string& pCIDVALORCARACTERISTICA2,
    const std::string& pCIDVALORCARACTERISTICA3) {
  // A failed token or any system other than Comercial gets null.
  if (!ValidaToken(Token) || empresa_.Tipo() != TipoSistema::Comercial) return nullptr;
  // The order follows kCaracteristica's filters. CIDPRODUCTO matches the parent product, and both
  // codes filter the parent's CCODIGOPRODUCTO, so either code narrows the same column.
  const std::string valores[] = {CIDPRODUCTO,
                                 CIDALMACEN,
                                 CIDCaracteristica,
                                 pCIDVALORCARACTERISTICA1,
                                 pCIDVALORCARACTERISTICA2,
                                 pCIDVALORCARACTERISTICA3,
                                 ccodaltern,
                                 CCODIGOPRODUCTO};
  // One row per detail product and warehouse, carrying the three value ids with their values and
  // short names.
  return EjecutaListado(empresa_, kCaracteristica, valores);
}

// How many packages each component's stock allows, per warehouse; Comercial only.
DataSet TServerMethodsSync::GetExitenciaPaquete(const std::string& Token, const std::string& CIDPRODUCTO,
                                                const std::string& CIDALMACEN, const std::string& CCODIGOPRODUCTO,
                                                const std::string& ccodaltern) {
  // A failed token or a system other than Comercial gets null.
  if (!ValidaToken(Token) || empresa_.Tipo() != TipoSistema::Comercial) return nullptr;
  // Same four-value order as GetExitenciaProducto, here applied to the package product.
  const std::string valores[] = {CIDPRODUCTO, CIDALMACEN, CCODIGOPRODUCTO, ccodaltern};
  // Each component of the package gives its own row, so several rows can come back for one package
  // and warehouse.
  return EjecutaListado(empresa_, kPaquete, valores);
}

}  // namespace quorvex
