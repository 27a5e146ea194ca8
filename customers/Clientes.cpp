// Customer creation and change for Comercial Premium (admClientes) and
// AdminPAQ (mgw10002), and the remote methods that receive them.
#include "customers/Clientes.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>

#include "core/ConsultasSql.h"
#include "core/SyncServermethods.h"
#include "core/Texto.h"
#include "documents/escritura/EscrituraUnica.h"
#include "documents/escritura/Insercion.h"

namespace quorvex {

namespace {

// Comercial Premium databases after version 924 keep the customer's fiscal regime.
constexpr int kVersionRegimenFiscal = 924;

// Columns that the Comercial Premium insert writes with fixed values instead of their fields.
struct ValorFijo {
  // Index of the field in ValoresCliente and kCampos, the same numbering that CamposInsertados
  // walks.
  std::size_t campo;
  // Written in place of whatever the caller sent for that field.
  std::int64_t valor;
};
// Searched linearly for every field, so a listed field never takes the caller's value in the
// Comercial insert. The AdminPAQ insert does not consult this list.
constexpr ValorFijo kFijosComercial[] = {
    {84, 1},    // CBANCREDITOYCOBRANZA
    {85, 1},    // CBANENVIO
    {86, 1},    // CBANAGENTE
    {87, 1},    // CBANIMPUESTO
    {93, 1},    // CIDMONEDA2
    {97, 1},    // CTIPOENTRE
    {113, -1},  // CIDCOMPLEM
};

// The columns ModificaClienteComercial rewrites, in the statement's order.
// clang-format off
constexpr const char* kColumnasModificadas[] = {
    "CCODIGOCLIENTE", "CRAZONSOCIAL", "CFECHAALTA", "CRFC", "CREPLEGAL", "CIDMONEDA", "CLISTAPRECIOCLIENTE",
    "CDESCUENTODOCTO", "CDESCUENTOMOVTO", "CTIPOCLIENTE", "CESTATUS", "CFECHABAJA", "CDESCUENTOPRONTOPAGO",
    "CINTERESMORATORIO", "CMENSAJERIA", "CCUENTAMENSAJERIA", "CIDALMACEN", "CIDAGENTEVENTA", "CIDAGENTECOBRO",
    "CRESTRICCIONAGENTE", "CIMPUESTO1", "CIMPUESTO2", "CIMPUESTO3", "CRETENCIONCLIENTE1", "CRETENCIONCLIENTE2",
    "CIDVALORCLASIFPROVEEDOR1", "CIDVALORCLASIFPROVEEDOR2", "CIDVALORCLASIFPROVEEDOR3", "CIDVALORCLASIFPROVEEDOR4",
    "CIDVALORCLASIFPROVEEDOR5", "CIDVALORCLASIFPROVEEDOR6", "CTIEMPOENTREGA", "CIMPUESTOPROVEEDOR1",
    "CIMPUESTOPROVEEDOR2", "CIMPUESTOPROVEEDOR3", "CRETENCIONPROVEEDOR1", "CRETENCIONPROVEEDOR2",
    "CBANINTERESMORATORIO", "CCOMVENTAEXCEPCLIENTE", "CCOMCOBROEXCEPCLIENTE", "CBANPRODUCTOCONSIGNACION",
    "CSEGCONTCLIENTE1", "CSEGCONTCLIENTE2", "CSEGCONTCLIENTE3", "CSEGCONTCLIENTE4", "CSEGCONTCLIENTE5",
    "CSEGCONTCLIENTE6", "CSEGCONTCLIENTE7", "CSEGCONTPROVEEDOR1", "CSEGCONTPROVEEDOR2", "CSEGCONTPROVEEDOR3",
    "CSEGCONTPROVEEDOR4", "CSEGCONTPROVEEDOR5", "CSEGCONTPROVEEDOR6", "CSEGCONTPROVEEDOR7", "CTEXTOEXTRA1",
    "CTEXTOEXTRA2", "CTEXTOEXTRA3", "CFECHAEXTRA", "CIMPORTEEXTRA1", "CIMPORTEEXTRA2", "CIMPORTEEXTRA3",
    "CIMPORTEEXTRA4", "CBANPRECIO", "CFACTERC01", "CCOMVENTA", "CCOMCOBRO", "CEMAIL1", "CCONCTEEMA", "CFTOADDEND",
    "CIDCERTCTE", "CENCRIPENT", "CBANCFD", "CTEXTOEXTRA4", "CTEXTOEXTRA5", "CIMPORTEEXTRA5", "CCODPROVCO",
    "CENVACUSE", "CCON1NOM", "CCON1TEL", "CQUITABLAN", "CDESGLOSAI2", "CSITIOFTP", "CUSRFTP", "CNUMCTAPAG",
    "CDENCOMERCIAL"};
// clang-format on
static_assert(std::size(kColumnasModificadas) == 86);

using db::Entero;

// Today's date as the text CTIMESTAMP keeps: "YYYY-MM-DD".
std::string FechaDeHoy() {
  // Uses the local date, so the stamp follows the server's calendar day.
  const std::chrono::year_month_day hoy = HoyLocal();
  char texto[16];
  // Zero-padded, so 7 March 2024 gives "2024-03-07". Sixteen bytes hold the ten characters and the
  // terminator, and snprintf truncates rather than writing past them.
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", static_cast<int>(hoy.year()), static_cast<unsigned>(hoy.month()),
                static_cast<unsigned>(hoy.day()));
  return texto;
}

// Calls pAgrega(field) for the fields 0-119 in the inserts' order: 89 (the
// time stamp) is left out, since both inserts write it after the others.
template <typename Agrega>
void CamposInsertados(Agrega pAgrega) {
  // The loop stops before kCampoRegimenFiscal, so the fiscal regime is never among these fields.
  // The Comercial insert adds it separately, and the AdminPAQ insert does not write it.
  for (std::size_t k = 0; k < kCampoRegimenFiscal; ++k)
    if (k != kCampoTimestamp) pAgrega(k);
}

// A fixed value wins over the caller's: field 113 is written as -1 whatever pCliente holds. Fields
// not in the list pass through unchanged.
db::Valor ValorComercial(const ValoresCliente& pCliente, std::size_t pCampo) {
  for (const ValorFijo& fijo : kFijosComercial)
    if (fijo.campo == pCampo) return fijo.valor;
  return pCliente[pCampo];
}

// Column order is the key, the fields, CTIMESTAMP, then CREGIMFISC when pRegimenFiscal is set.
// Unlike the AdminPAQ values, CTIMESTAMP takes today's date rather than the caller's timestamp
// field.
ValoresColumnas ValoresAltaComercial(std::int32_t pId, const ValoresCliente& pCliente, bool pRegimenFiscal) {
  ValoresColumnas valores{{"CIDCLIENTEPROVEEDOR", Entero(pId)}};
  CamposInsertados([&](std::size_t k) { valores.emplace_back(kCampos[k].columna, ValorComercial(pCliente, k)); });
  valores.emplace_back("CTIMESTAMP", FechaDeHoy());
  if (pRegimenFiscal) valores.emplace_back("CREGIMFISC", pCliente[kCampoRegimenFiscal]);
  return valores;
}

// Uses the AdminPAQ column names of kCampos and the caller's own timestamp field. No fixed values
// apply.
ValoresColumnas ValoresAltaAdmin(std::int32_t pId, const ValoresCliente& pCliente) {
  ValoresColumnas valores{{"cidclien01", Entero(pId)}};
  CamposInsertados([&](std::size_t k) { valores.emplace_back(kCampos[k].columnaAdmin, pCliente[k]); });
  valores.emplace_back("ctimestamp", pCliente[kCampoTimestamp]);
  return valores;
}

// The next key of pTabla and the customer row with it; the key, or 0.
std::int32_t InsertaCliente(const Empresa& pEmpresa, const char* pTabla, const char* pLlave,
                            const std::function<ValoresColumnas(std::int32_t)>& pValores) {
  // The key is drawn and the row inserted inside one EscribeUnaVez call named AgregaCliente.
  // pValores receives that key, so the key column and the returned id agree.
  return EscribeUnaVez<db::Error>(pEmpresa, "AgregaCliente", [&]() -> std::int32_t {
    const std::int32_t id = SiguienteId(pEmpresa, pTabla, pLlave);
    auto insercion = PreparaInsercion(pEmpresa, pTabla, pValores(id));
    // 0 stands for failure, which AgregaCliente passes on. A successful insert returns the key it
    // used.
    return EjecutaSentencia(*insercion) ? id : 0;
  });
}

// The customer's and the main address's statements of one family.
struct CambioDeFamilia {
  const char* tablaCliente;
  // Each condition uses the :IDCLIENTE parameter that ModificaClienteDomicilio binds to the
  // customer id.
  const char* condicionCliente;
  ValoresColumnas cliente;
  const char* tablaDomicilio;
  // Restricts the address update to this customer's rows with catalog type 1 and address type 0.
  const char* condicionDomicilio;
  ValoresColumnas domicilio;
};

// The main address's columns that the change writes, in the statement's order:
// the Comercial Premium and the AdminPAQ name, and the value.
struct ColumnaDomicilioPrincipal {
  const char* comercial;
  const char* adminpaq;
  // Pointer to the CambioClienteDomicilio member that holds the value, so one table serves both
  // families.
  std::string CambioClienteDomicilio::*valor;
};
// Both families write the same twelve values in this order. Only four AdminPAQ column names
// differ: the postal code, the street and the two house numbers.
constexpr ColumnaDomicilioPrincipal kDomicilioPrincipal[] = {
    {"CTELEFONO1", "CTELEFONO1", &CambioClienteDomicilio::pCTELEFONO1},
    {"CTELEFONO2", "CTELEFONO2", &CambioClienteDomicilio::pCTELEFONO2},
    {"CTELEFONO3", "CTELEFONO3", &CambioClienteDomicilio::pCTELEFONO3},
    {"CPAIS", "CPAIS", &CambioClienteDomicilio::pCPAIS},
    {"CESTADO", "CESTADO", &CambioClienteDomicilio::pCESTADO},
    {"CCIUDAD", "CCIUDAD", &CambioClienteDomicilio::pCCIUDAD},
    {"CMUNICIPIO", "CMUNICIPIO", &CambioClienteDomicilio::pCMUNICIPIO},
    {"CCODIGOPOSTAL", "CCODIGOP01", &CambioClienteDomicilio::pCCODIGOPOSTAL},
    {"CCOLONIA", "CCOLONIA", &CambioClienteDomicilio::pCCOLONIA},
    {"CNOMBRECALLE", "CNOMBREC01", &CambioClienteDomicilio::pCNOMBRECALLE},
    {"CNUMEROEXTERIOR", "CNUMEROE01", &CambioClienteDomicilio::pCNUMEROEXTERIOR},
    {"CNUMEROINTERIOR", "CNUMEROI01", &CambioClienteDomicilio::pCNUMEROINTERIOR},
};

// The address values are gathered before the family is known. For any type without a case, they
// are discarded and nullopt is returned.
std::optional<CambioDeFamilia> CambioPara(TipoSistema pTipo, const CambioClienteDomicilio& c) {
  const bool adminpaq = pTipo == TipoSistema::Adminpaq;
  ValoresColumnas domicilio;
  for (const ColumnaDomicilioPrincipal& columna : kDomicilioPrincipal)
    domicilio.emplace_back(adminpaq ? columna.adminpaq : columna.comercial, c.*columna.valor);
  switch (pTipo) {
    case TipoSistema::Adminpaq:
      // AdminPAQ also writes credit days, credit limit and three e-mails. The Comercial change
      // below writes only the business name, RFC and legal representative, and ignores those
      // fields.
      return CambioDeFamilia{"MGW10002",
                             "CIDCLIEN01 = :IDCLIENTE",
                             {{"CRAZONSO01", c.pCRAZONSOCIAL},
                              {"CRFC", c.pCRFC},
                              {"CDIASCRE01", Entero(c.pCDIASCREDITOCLIENTE)},
                              {"CLIMITEC01", c.pCLIMITECREDITOCLIENTE},
                              {"CREPLEGAL", c.pCREPLEGAL},
                              {"CEMAIL1", c.pCEMAIL1},
                              {"CEMAIL2", c.pCEMAIL2},
                              {"CEMAIL3", c.pCEMAIL3}},
                             "MGW10011",
                             "CTIPOCAT01 = 1 and CTIPODIR01 = 0 and CIDCATAL01 = :IDCLIENTE",
                             std::move(domicilio)};
    case TipoSistema::Comercial:
      return CambioDeFamilia{"admClientes",
                             "CIDCLIENTEPROVEEDOR = :IDCLIENTE",
                             {{"CRAZONSOCIAL", c.pCRAZONSOCIAL}, {"CRFC", c.pCRFC}, {"CREPLEGAL", c.pCREPLEGAL}},
                             "admDomicilios",
                             "CTIPOCATALOGO = 1 and CTIPODIRECCION = 0 and CIDCATALOGO = :IDCLIENTE",
                             std::move(domicilio)};
    // Ninguno, Sap, ComercialPro and any other digit land here, so ModificaClienteDomicilio writes
    // nothing and answers false.
    default:
      return std::nullopt;
  }
}

}  // namespace

// The fiscal regime column is added only when the database version exceeds 924: a version of 925
// writes CREGIMFISC, while 924 does not.
std::int32_t AltaClienteComercial(Empresa& pEmpresa, const ValoresCliente& pCliente) {
  return InsertaCliente(pEmpresa, "admClientes", "CIDCLIENTEPROVEEDOR", [&](std::int32_t id) {
    return ValoresAltaComercial(id, pCliente, pEmpresa.VersionBaseDatos() > kVersionRegimenFiscal);
  });
}

std::int32_t AltaClienteAdminPaq(const Empresa& pEmpresa, const ValoresCliente& pCliente) {
  return InsertaCliente(pEmpresa, "mgw10002", "cidclien01",
                        [&](std::int32_t id) { return ValoresAltaAdmin(id, pCliente); });
}

// Each of the 86 columns takes the field that CampoDe finds for its name. The statement is built
// and run inside one EscribeUnaVez call, and the result is 1 when EjecutaSentencia succeeds, 0
// otherwise.
std::int32_t ModificaClienteComercial(Empresa& pEmpresa, std::int32_t pIdcliente, const ValoresCliente& pCliente) {
  return EscribeUnaVez<db::Error>(pEmpresa, "ModificaCliente", [&]() -> std::int32_t {
    ValoresColumnas valores;
    for (const char* columna : kColumnasModificadas) valores.emplace_back(columna, pCliente[CampoDe(columna)]);
    // Follows the same version rule as AltaClienteComercial.
    if (pEmpresa.VersionBaseDatos() > kVersionRegimenFiscal)
      valores.emplace_back("CREGIMFISC", pCliente[kCampoRegimenFiscal]);
    // The :CIDCLIENTEPROVEEDOR parameter is bound from pIdcliente, so only that customer's row is
    // addressed.
    auto cambio = PreparaActualizacion(pEmpresa, "admClientes", valores, "CIDCLIENTEPROVEEDOR = :CIDCLIENTEPROVEEDOR",
                                       {{"CIDCLIENTEPROVEEDOR", Entero(pIdcliente)}});
    return EjecutaSentencia(*cambio) ? 1 : 0;
  });
}

bool ModificaClienteDomicilio(const Empresa& pEmpresa, const CambioClienteDomicilio& pCambio) {
  // The family is settled before any write, so an unsupported type leaves the database untouched.
  const std::optional<CambioDeFamilia> cambio = CambioPara(pEmpresa.Tipo(), pCambio);
  if (!cambio) return false;
  const ValoresColumnas id{{"IDCLIENTE", Entero(pCambio.pIdcliente)}};
  return EscribeUnaVez<db::Error>(pEmpresa, "ModificaClienteDomicilio", [&] {
    auto cliente = PreparaActualizacion(pEmpresa, cambio->tablaCliente, cambio->cliente, cambio->condicionCliente, id);
    // The address is updated only after the customer update succeeds. A failed customer update
    // returns false without touching the address.
    if (!EjecutaSentencia(*cliente)) return false;
    auto domicilio =
        PreparaActualizacion(pEmpresa, cambio->tablaDomicilio, cambio->domicilio, cambio->condicionDomicilio, id);
    return EjecutaSentencia(*domicilio);
  });
}

// Checks run in order: token, system type, then LeeCliente on Datos, and any failure answers 0.
// Only AdminPAQ and Comercial are served, so Comercial Pro, SAP and other types answer 0 before
// Datos is read.
std::int32_t TServerMethodsSync::AgregaCliente(const std::string& Token, const std::string& Datos) {
  if (!ValidaToken(Token)) return 0;
  const TipoSistema tipo = empresa_.Tipo();
  if (tipo != TipoSistema::Adminpaq && tipo != TipoSistema::Comercial) return 0;
  const std::optional<ValoresCliente> cliente = LeeCliente(Datos);
  if (!cliente) return 0;
  return tipo == TipoSistema::Adminpaq ? AltaClienteAdminPaq(empresa_, *cliente)
                                       : AltaClienteComercial(empresa_, *cliente);
}

std::int32_t TServerMethodsSync::ModificaCliente(const std::string& Token, const std::string& Datos,
                                                 std::int32_t pCIDCliente) {
  // Only Comercial Premium companies can be changed here. AdminPAQ customers answer 0 from this
  // method.
  if (!ValidaToken(Token) || empresa_.Tipo() != TipoSistema::Comercial) return 0;
  const std::optional<ValoresCliente> cliente = LeeCliente(Datos);
  if (!cliente) return 0;
  return ModificaClienteComercial(empresa_, pCIDCliente, *cliente);
}

bool TServerMethodsSync::ModificaClienteDomicilio(
    const std::string& Token, std::int32_t pIdcliente, const std::string& pCRAZONSOCIAL, const std::string& pCRFC,
    std::int32_t pCDIASCREDITOCLIENTE, double pCLIMITECREDITOCLIENTE, const std::string& pCREPLEGAL,
    const std::string& pCEMAIL1, const std::string& pCEMAIL2, const std::string& pCEMAIL3,
    const std::string& pCTELEFONO1, const std::string& pCTELEFONO2, const std::string& pCTELEFONO3,
    const std::string& pCPAIS, const std::string& pCESTADO, const std::string& pCCIUDAD, const std::string& pCMUNICIPIO,
    const std::string& pCCODIGOPOSTAL, const std::string& pCCOLONIA, const std::string& pCNOMBRECALLE,
    const std::string& pCNUMEROEXTERIOR, const std::string& pCNUMEROINTERIOR) {
  if (!ValidaToken(Token)) return false;
  // This is aggregate initialisation, so the arguments must stay in CambioClienteDomicilio's
  // member order. Many neighbouring members are strings, so swapping two of them would still
  // compile but write values into the wrong columns.
  return quorvex::ModificaClienteDomicilio(empresa_, {pIdcliente,
                                                      pCRAZONSOCIAL,
                                                      pCRFC,
                                                      pCDIASCREDITOCLIENTE,
                                                      pCLIMITECREDITOCLIENTE,
                                                      pCREPLEGAL,
                                                      pCEMAIL1,
                                                      pCEMAIL2,
                                                      pCEMAIL3,
                                                      pCTELEFONO1,
                                                      pCTELEFONO2,
                                                      pCTELEFONO3,
                                                      pCPAIS,
                                                      pCESTADO,
                                                      pCCIUDAD,
                                                      pCMUNICIPIO,
                                                      pCCODIGOPOSTAL,
                                                      pCCOLONIA,
                                                      pCNOMBRECALLE,
                                                      pCNUMEROEXTERIOR,
                                                      pCNUMEROINTERIOR});
}

}  // namespace quorvex
