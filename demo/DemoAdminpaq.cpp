// The demo company as an AdminPAQ database (apDemo). AdminPAQ keeps stock per
// fiscal year: year 1 is 2024, year 2 (the current one) is 2025 and opens
// with the stock 2024 left.
#include "demo/Catalogo.h"
#include "demo/DatosDemo.h"

namespace quorvex::demo {
namespace {

// Registration date for agents, warehouses and historical costs, the same one Producto and Cliente
// default to.
constexpr const char* kFechaAlta = "2024-06-03 00:00:00.000";
// The six classification-value columns, taken by position 0 to 5 of a clasificaciones array;
// customers (MGW10002) and products (MGW10005) share them.
constexpr const char* kValores[]{"CIDVALOR01", "CIDVALOR02", "CIDVALOR03", "CIDVALOR04", "CIDVALOR05", "CIDVALOR06"};
// Columns for price lists 1 to 10: entry n - 1 holds list n.
constexpr const char* kPrecios[]{"CPRECIO1", "CPRECIO2", "CPRECIO3", "CPRECIO4", "CPRECIO5",
                                 "CPRECIO6", "CPRECIO7", "CPRECIO8", "CPRECIO9", "CPRECIO10"};

// Writes the customer or supplier to MGW10002 and its single fiscal address to MGW10011.
void AgregaClienteAdminpaq(Escritor& e, const Cliente& c) {
  // The table holds one set of six classifications, so a pure supplier (tipo 3) stores its
  // supplier ones, while customers and tipo 2 store the customer ones.
  const auto& valores = c.tipo == 3 ? c.clasificacionesProveedor : c.clasificaciones;
  // The commercial name falls back to the company name when empty.
  std::vector<Campo> campos{
      {"CIDCLIEN01", c.id},
      {"CCODIGOC01", c.codigo},
      {"CRAZONSO01", c.razon},
      {"CFECHAALTA", c.fechaAlta},
      {"CRFC", c.rfc},
      {"CCURP", c.curp},
      {"CDENCOME01", c.comercial.empty() ? c.razon : c.comercial},
      {"CREPLEGAL", c.representante},
      {"CLISTAPR01", c.lista},
      {"CDESCUEN01", c.descuento},
      {"CTIPOCLI01", c.tipo},
      {"CESTATUS", c.estatus},
      {"CIDAGENT01", c.agente},
      {"CLIMITEC01", c.limiteCredito},
      {"CDIASCRE01", c.diasCredito},
      {"CTEXTOEX01", c.observaciones},
      {"CEMAIL1", c.email},
      {"CMETODOPAG", c.metodoPago},
      {"CUSOCFDI", c.usoCfdi},
  };
  for (std::size_t n = 0; n < valores.size(); ++n) campos.push_back({kValores[n], valores[n]});
  e.Inserta("MGW10002", campos);

  const Domicilio& d = c.domicilio;
  // The address is linked to the partner through CIDCATAL01 with catalog type 1 and address type
  // 0.
  e.Inserta("MGW10011", {
                            {"CIDDIREC01", d.id},
                            {"CIDCATAL01", c.id},
                            {"CTIPOCAT01", 1},
                            {"CTIPODIR01", 0},
                            {"CNOMBREC01", d.calle},
                            {"CNUMEROE01", d.exterior},
                            {"CNUMEROI01", d.interior},
                            {"CCOLONIA", d.colonia},
                            {"CCODIGOP01", d.codigoPostal},
                            {"CTELEFONO1", d.telefono},
                            {"CEMAIL", d.email},
                            {"CPAIS", d.pais},
                            {"CESTADO", d.estado},
                            {"CCIUDAD", d.ciudad},
                            {"CMUNICIPIO", d.municipio},
                        });
}

void AgregaProductoAdminpaq(Escritor& e, const Producto& p) {
  std::vector<Campo> campos{
      {"CIDPRODU01", p.id},         {"CCODIGOP01", p.codigo},
      {"CNOMBREP01", p.nombre},     {"CTIPOPRO01", p.tipo},
      {"CFECHAAL01", p.fechaAlta},  {"CSTATUSP01", p.estatus},
      {"CIDUNIDA01", p.unidadBase}, {"CCOSTOES01", p.costo},
      {"CIMPUESTO1", p.iva},        {"CCODALTERN", p.codigoAlterno},
  };
  // Each list's value comes from Precio, so every list derives from the product's single price.
  for (int n = 1; n <= 10; ++n) campos.push_back({kPrecios[n - 1], Precio(p, n)});
  for (std::size_t n = 0; n < p.clasificaciones.size(); ++n) campos.push_back({kValores[n], p.clasificaciones[n]});
  e.Inserta("MGW10005", campos);
}

// Writes stock rows in MGW10030 for fiscal year 1 and year 2; each key holds the product first and
// the warehouse second.
void AgregaExistencias(Escritor& e) {
  auto existencia = [&](int ejercicio, const std::pair<int, int>& clave, const Flujo& f) {
    e.Inserta("MGW10030", {
                              {"CIDEJERC01", ejercicio},
                              {"CIDALMACEN", clave.second},
                              {"CIDPRODU01", clave.first},
                              {"CTIPOEXI01", 1},
                              {"CENTRADA13", f.entradas},
                              {"CSALIDAS13", f.salidas},
                          });
  };
  // Year 2 starts from the flows FlujosDemo returns for the bounds "2025" and "2026".
  auto actual = FlujosDemo("2025", "2026");
  // Each earlier key gets its year-1 row and adds its net stock to year 2's inflow: 10 in and 4
  // out in 2024 put 6 more into 2025's entries, so year 2 opens with what year 1 left.
  for (const auto& [clave, f] : FlujosDemo("", "2025")) {
    existencia(1, clave, f);
    actual[clave].entradas += f.entradas - f.salidas;
  }
  // Written after the loop so the carried-over amounts are included.
  for (const auto& [clave, f] : actual) existencia(2, clave, f);
}

// Each product's company-wide cost since the company's start: the cost that
// new movements read.
void AgregaCostosHistoricosAdminpaq(Escritor& e) {
  // Ids run from 1 over costed products only; warehouse 0 marks the company-wide row.
  int id = 1;
  for (const Producto& p : ProductosDemo())
    if (p.costo != 0)
      e.Inserta("MGW10017", {{"CIDCOSTO01", id++},
                             {"CIDPRODU01", p.id},
                             {"CIDALMACEN", 0},
                             {"CFECHACO01", kFechaAlta},
                             {"CCOSTOH", p.costo},
                             {"CULTIMOC01", p.costo}});
}

}  // namespace

// The company row names fiscal year 2 as current, the year AgregaExistencias opens with year 1's
// remainder.
void LlenaDemoAdminpaq(Escritor& e) {
  e.Inserta("MGW10000", {
                            {"CIDEMPRESA", 1},
                            {"CNOMBREE01", kNombreEmpresa},
                            {"CRFCEMPR01", kRfcEmpresa},
                            {"CIDEJERC01", 2},
                        });
  for (const Agente& a : AgentesDemo())
    e.Inserta("MGW10001", {
                              {"CIDAGENTE", a.id},
                              {"CCODIGOA01", a.codigo},
                              {"CNOMBREA01", a.nombre},
                              {"CFECHAAL01", kFechaAlta},
                              {"CTIPOAGE01", a.tipo},
                              {"CCOMISIO01", a.comisionVenta},
                              {"CCOMISIO02", a.comisionCobro},
                          });
  for (const Almacen& a : AlmacenesDemo())
    e.Inserta("MGW10003", {
                              {"CIDALMACEN", a.id},
                              {"CCODIGOA01", a.codigo},
                              {"CNOMBREA01", a.nombre},
                              {"CFECHAAL01", kFechaAlta},
                          });
  for (const DocumentoModelo& m : DocumentosModelo())
    e.Inserta("MGW10007", {
                              {"CIDDOCUM01", m.id},
                              {"CDESCRIP01", m.descripcion},
                              {"CNATURAL01", m.naturaleza},
                              {"CAFECTAE01", m.afectaExistencia},
                          });
  // A concept takes its nature and CFDI flag from its document kind; Modelo throws
  // std::out_of_range for an unknown kind, which aborts the fill and makes CreaDemo discard the
  // file.
  for (const Concepto& c : ConceptosDemo()) {
    const DocumentoModelo& m = Modelo(c.documentoDe);
    e.Inserta("MGW10006", {
                              {"CIDCONCE01", c.id},
                              {"CCODIGOC01", c.codigo},
                              {"CNOMBREC01", c.nombre},
                              {"CIDDOCUM01", c.documentoDe},
                              {"CNATURAL01", m.naturaleza},
                              {"CESCFD", m.cfdi ? 1 : 0},
                              {"CSERIEPO01", c.serie},
                          });
  }
  for (const Clasificacion& c : ClasificacionesDemo())
    e.Inserta("MGW10019", {{"CIDCLASI01", c.id}, {"CNOMBREC01", c.nombre}});
  for (const ValorClasificacion& v : ValoresClasificacionDemo())
    e.Inserta("MGW10020", {
                              {"CIDVALOR01", v.id},
                              {"CVALORCL01", v.valor},
                              {"CIDCLASI01", v.clasificacion},
                              {"CCODIGOV01", v.codigo},
                          });
  for (const Unidad& u : UnidadesDemo())
    e.Inserta("MGW10026", {
                              {"CIDUNIDAD", u.id},
                              {"CNOMBREU01", u.nombre},
                              {"CABREVIA01", u.abreviatura},
                              {"CDESPLIE01", u.despliegue},
                          });
  // Customers and products come after the agents, classification values and units their rows refer
  // to.
  for (const Cliente& c : ClientesDemo()) AgregaClienteAdminpaq(e, c);
  for (const Producto& p : ProductosDemo()) AgregaProductoAdminpaq(e, p);
  AgregaExistencias(e);
  AgregaCostosHistoricosAdminpaq(e);
}

}  // namespace quorvex::demo
