// The customers and suppliers listings: one SELECT per system type, whose
// column aliases are the same words in every schema so that one caller serves
// every product.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/SyncServermethods.h"
#include "queries/Listado.h"

namespace quorvex {

namespace {

// The source of an empty column; EjecutaConsulta turns it into ''.
constexpr const char* kVacio = R"("")";

// A column of the listings: its alias and its source in each system type's
// statement; nullptr where that type's list leaves the column out.
struct Columna {
  // The name the column gets in every system type's statement, so a caller reads one set of column
  // names whatever the product.
  const char* alias;
  // ListaSelect skips a nullptr source entirely, so the column is absent from that product's
  // result rather than empty.
  const char* adminpaq;
  const char* comercial;
  const char* sap;
  const char* pro;  // Comercial Pro
  // Comercial Pro suppliers, where they differ from its customers.
  const char* proProveedor = nullptr;
};

// SAP business-partner properties 1 and 2: the property's name when the
// partner has it.
constexpr const char* kPropiedadSap1 =
    R"(case when OCRD.QryGroup1 = "Y" then (select OCQG.GroupName from OCQG where OCQG.GroupCode = 1) else "" end)";
// Same shape as property 1 but for group code 2; the two fill categoríacliente2 and
// categoríacliente3 in SAP.
constexpr const char* kPropiedadSap2 =
    R"(case when OCRD.QryGroup2 = "Y" then (select OCQG.GroupName from OCQG where OCQG.GroupCode = 2) else "" end)";

// Columns 1 to 29, the same for customers and suppliers.
constexpr Columna kGenerales[] = {
    {"aliascliente", "CDENCOME01", "CDENCOMErcial", "cast(OCRD.AliasName as varchar(200))",
     "vwLBSBusinessEntityList.CommercialName"},
    {"idcliente", "cidclien01", "cidclienteproveedor", "OCRD.DocEntry", "CustomerID", "SupplierID"},
    {"calle", "MGW10011.CNOMBREC01", "MGW10011.CNOMBREcalle", "OCRD.Address", "AddressFiscalStreet"},
    {"categoríacliente1", "cat1.CNOMBREC01", "cat1.CVALORCLASIFICACION", "OCRG.GroupName", "CustomerCategory",
     "orgSupplier.SupplierCategory"},
    {"categoríacliente2", "cat2.CNOMBREC01", "cat2.CVALORCLASIFICACION", kPropiedadSap1, kVacio},
    {"categoríacliente3", "cat3.CNOMBREC01", "cat3.CVALORCLASIFICACION", kPropiedadSap2, kVacio},
    {"categoriaprecio", "CLISTAPR01", "CLISTAPReciocliente", "OCRD.ListNum", kVacio},
    {"ciudad", "CCIUDAD", "CCIUDAD", "OCRD.City", "AddressFiscalMunicipality"},
    {"colonia", "CCOLONIA", "CCOLONIA", "OCRD.Block", "AddressFiscalCity"},
    {"correocontacto", "CEMAIL", "CEMAIL", "OCRD.E_Mail", "BusinessEntityEmail"},
    {"cp", "CCODIGOP01", "CCODIGOPostal", "OCRD.ZipCode", "AddressFiscalZipCode"},
    {"curp", "CCURP", "CCURP", "OCRD.LicTradNum", kVacio},
    {"estatus", "CESTATUS", "CESTATUS", "OCRD.VatStatus", kVacio},
    {"metodopago", "CMETODOPAG", "CMETODOPAG", kVacio, "metodopago"},
    {"municipio", "CMUNICIPIO", "CMUNICIPIO", "OCRD.City", "AddressFiscalCity"},
    {"estado", "CESTADO", "CESTADO", "OCRD.State1", "AddressFiscalStateProvince"},
    {"pais", "CPAIS", "CPAIS", "OCRD.Country", "AddressFiscalCountryName"},
    {"noext", "CNUMEROE01", "CNUMEROExterior", kVacio, "AddressFiscalExtNumber"},
    {"noint", "CNUMEROI01", "CNUMEROInterior", kVacio, "AddressFiscalIntNumber"},
    {"nombrecontacto", "CREPLEGAL", "CREPLEGAL", "OCRD.CntctPrsn", "MainContactName"},
    {"numerocliente", "CCODIGOC01", "CCODIGOCliente", "OCRD.CardCode", "CustomerID", "SupplierID"},
    {"observaciones", "MGW10002.CTEXTOEX01", "MGW10002.CTEXTOEXtra1", kVacio, "orgcustomer.Comments",
     "orgSupplier.Comments"},
    {"razonsocial", "crazonso01", "crazonsocial", "OCRD.CardName", "vwLBSBusinessEntityList.OfficialName"},
    {"referenciadomicilio", "MGW10011.CTEXTOEX01", "MGW10011.CTEXTOEXtra", kVacio, kVacio},
    {"referenciapago", "CNumCtaPag", "CNumCtaPag", kVacio, kVacio},
    {"rfc", "crfc", "crfc", "OCRD.LicTradNum", "OfficialNumber"},
    {"telefono1", "CTELEFONO1", "CTELEFONO1", "OCRD.Phone1", "BusinessEntityPhone"},
    {"telefono2", "CTELEFONO2", "CTELEFONO2", "OCRD.Phone2", kVacio},
    {"telefono3", "CTELEFONO3", "CTELEFONO3", "OCRD.Fax", kVacio},
};

// The customers' columns after the 29 general ones. AdminPAQ joins only three
// classification values, so its categories 4 to 6 repeat the first.
constexpr Columna kClientes[] = {
    {"CDESCUENTODOCTO", "CDESCUEN01", "CDESCUENTODOCTO", nullptr, "orgcustomer.Discount"},
    {"CDESCUENTOMOVT", "CDESCUEN02", nullptr, nullptr, nullptr},
    {"CDESCUENTOMOVTO", nullptr, "CDESCUENTOMOVTO", nullptr, "0"},
    {"categoríacliente4", "cat1.CNOMBREC01", "cat4.CVALORCLASIFICACION", nullptr, kVacio},
    {"categoríacliente5", "cat1.CNOMBREC01", "cat5.CVALORCLASIFICACION", nullptr, kVacio},
    {"categoríacliente6", "cat1.CNOMBREC01", "cat6.CVALORCLASIFICACION", nullptr, kVacio},
    {"CIDVALORclasifcliente1", "mgw10002.CIDVALOR01", "CIDVALORclasifcliente1", nullptr, kVacio},
    {"CIDVALORclasifcliente2", "mgw10002.CIDVALOR02", "CIDVALORclasifcliente2", nullptr, kVacio},
    {"CIDVALORclasifcliente3", "mgw10002.CIDVALOR03", "CIDVALORclasifcliente3", nullptr, kVacio},
    {"CIDVALORclasifcliente4", "mgw10002.CIDVALOR04", "CIDVALORclasifcliente4", nullptr, kVacio},
    {"CIDVALORclasifcliente5", "mgw10002.CIDVALOR05", "CIDVALORclasifcliente5", nullptr, kVacio},
    {"CIDVALORclasifcliente6", "mgw10002.CIDVALOR06", "CIDVALORclasifcliente6", nullptr, kVacio},
    {"CIDAGENTE", "MGW10001.CIDAGENTE", "admAgentes.CIDAGENTE", nullptr, "SalesRepContactID"},
    {"CCODIGOAGENTE", "MGW10001.CCODIGOA01", "admAgentes.CCODIGOAGENTE", nullptr, kVacio},
    {"CNOMBREAGENTE", "MGW10001.CNOMBREA01", "admAgentes.CNOMBREAGENTE", nullptr, "ContactName"},
    {"CIDMONEDA", "CIDMONEDA", "CIDMONEDA", nullptr, "orgcustomer.CurrencyID"},
    {"CIDMONEDA2", "CIDMONEDA2", "CIDMONEDA2", nullptr, kVacio},
    {"lista", "CLISTAPR01", nullptr, nullptr, nullptr},
    {"Lista", nullptr, "CLISTAPRECIOCLIENTE", "OCRD.ListNum", kVacio},
    {"CDIASCREDITOCLIENTE", "CDIASCRE01", "CDIASCREDITOCLIENTE", "0", "0"},
    {"CLIMITECREDITOCLIENTE", "CLIMITEC01", "CLIMITECREDITOCLIENTE", nullptr, "CreditLimit"},
    {"CEMAIL1", "CEMAIL1", "CEMAIL1", nullptr, kVacio},
    {"CEMAIL2", "CEMAIL2", "CEMAIL2", nullptr, kVacio},
    {"CEMAIL3", "CEMAIL3", "CEMAIL3", nullptr, kVacio},
    {"CMETODOPAG", "CMETODOPAG", "CMETODOPAG", nullptr, "FormaPago"},
    {"CUSOCFDI", "CUSOCFDI", "CUSOCFDI", nullptr, "ReceptorUsoCFDI"},
    {"CDESGLOSAIEPS", nullptr, "CDESGLOSAI2", nullptr, nullptr},
};

// Comercial Premium databases after version 924 keep the customer's tax regime.
constexpr int kVersionRegimenFiscal = 924;
// Appended after the whole select list, so it starts with a comma and the column comes last.
constexpr const char* kRegimenFiscal = ", CREGIMFISC CREGIMFISC";

// The suppliers' columns after the 29 general ones; SAP suppliers live in the
// Comercial Premium tables.
constexpr Columna kProveedores[] = {
    {"lista", "CLISTAPR01", nullptr, nullptr, nullptr},
    {"Lista", nullptr, "mgw10002.CLISTAPRECIOCLIENTE", "mgw10002.CLISTAPRECIOCLIENTE", "0"},
    {"CDIASCREDITOCLIENTE", "CDIASCRE01", "CDIASCREDITOCLIENTE", "CDIASCREDITOCLIENTE", "0"},
    {"CDESCUENTODOCTO", "CDESCUEN01", "CDESCUENTODOCTO", nullptr, "orgSupplier.Discount"},
    {"CDESCUENTOMOVT", "CDESCUEN02", nullptr, nullptr, nullptr},
    {"CDESCUENTOMOVTO", nullptr, "CDESCUENTOMOVTO", nullptr, nullptr},
    {"DESCUENTOMOVTO", nullptr, nullptr, nullptr, "0"},
    {"CIDMONEDA", "CIDMONEDA", "CIDMONEDA", nullptr, nullptr},
    {"CIDMONEDA2", "CIDMONEDA2", "CIDMONEDA2", nullptr, nullptr},
};

using Fuente = const char* (*)(const Columna&);
// Each Fuente picks one product's field of a Columna; captureless lambdas convert to plain
// function pointers, which lets them be constexpr.
constexpr Fuente kAdminpaq = [](const Columna& c) { return c.adminpaq; };
constexpr Fuente kComercial = [](const Columna& c) { return c.comercial; };
constexpr Fuente kSap = [](const Columna& c) { return c.sap; };
constexpr Fuente kPro = [](const Columna& c) { return c.pro; };
// For suppliers, idcliente becomes SupplierID while aliascliente, which has no supplier source,
// falls back to vwLBSBusinessEntityList.CommercialName.
constexpr Fuente kProProveedor = [](const Columna& c) { return c.proProveedor ? c.proProveedor : c.pro; };

// "Select source alias, ..." of the general columns and then the others.
std::string ListaSelect(Fuente generales, std::span<const Columna> resto, Fuente fuente) {
  // The first source found gets "Select " and each later one ", ", so the AdminPAQ list starts
  // "Select CDENCOME01 aliascliente".
  std::string lista;
  // A column whose chosen source is nullptr adds nothing, not even a separator.
  auto agrega = [&lista](const Columna& c, Fuente f) {
    if (const char* origen = f(c)) lista += (lista.empty() ? "Select " : ", ") + std::string(origen) + " " + c.alias;
  };
  // The general columns and the rest take separate sources: SAP suppliers read the general ones
  // through kComercial but the rest through kSap.
  for (const Columna& c : kGenerales) agrega(c, generales);
  // With kSap over kProveedores, only Lista and CDIASCREDITOCLIENTE survive, because the other
  // entries have a nullptr SAP source.
  for (const Columna& c : resto) agrega(c, fuente);
  return lista;
}

// " left join <tabla> catN on catN.<llave> = mgw10002.<valor>N" for N = 1..n.
std::string Clasificaciones(const char* tabla, const char* llave, const char* valor, int n) {
  // The aliases cat1..catN are the names the column tables use, such as cat1.CNOMBREC01, so n must
  // cover every catN they reference for that product.
  std::string joins;
  for (int i = 1; i <= n; ++i) {
    const std::string cat = "cat" + std::to_string(i);
    // The number is appended to valor, so the prefix must already end just before the digit.
    joins += std::string(" left join ") + tabla + " " + cat + " on " + cat + "." + llave + " = mgw10002." + valor +
             std::to_string(i);
  }
  // With n = 0 the result is empty, not a broken clause.
  return joins;
}

// Produces " left join MGW10019 cat1 on cat1.CIDCLASI01 = mgw10002.CIDVALOR01" and the same for 2
// and 3.
std::string ClasificacionesAdminpaq() { return Clasificaciones("MGW10019", "CIDCLASI01", "CIDVALOR0", 3); }

// The fiscal address of the partner.
constexpr const char* kDomicilioAdminpaq =
    " left join MGW10011 on CIDCATAL01 = mgw10002.CIDCLIEN01 and CTIPOCAT01 = 1 and CTIPODIR01 = 0";
constexpr const char* kDomicilioComercial =
    " left join admdomicilios MGW10011 on CIDCATALogo = mgw10002.CIDCLIENteproveedor and CTIPOCATalogo = 1 and "
    "CTIPODIReccion = 0";

// Suppliers of SAP companies are read from these Comercial Premium tables too.
std::string FromProveedoresComercial() {
  // Supplier classifications join on CIDVALORCLASIFPROVEEDOR1 to 3, and no agent table is joined.
  return "from admclientes mgw10002" +
         Clasificaciones("admClasificacionesValores", "CIDVALORCLASIFICACION", "CIDVALORCLASIFPROVEEDOR", 3) +
         kDomicilioComercial;
}

// Only the id filter is typed as a number; the others take Filtro's default from a single value.
constexpr auto kNumero = TipoFiltro::Numero;

// The filters take RFC, Razon, IDCliente and NCliente in that order; the id
// is compared as a number, the others as texts.
std::vector<Filtro> FiltrosPartes(std::string_view rfc, std::string_view razon, std::string_view id,
                                  std::string_view codigo) {
  // The slots are positional and must match the valores arrays built in GetClientesCompleto and
  // GetProveedoresCompleto: RFC, Razon, IDCliente, NCliente.
  return {{rfc}, {razon}, {id, kNumero}, {codigo}};
}

// AdminPAQ joins only three classifications. Type 2 appears in both this condition and the
// suppliers' (3,2), so a type-2 partner shows in both listings.
Listado ClientesAdminpaq(Empresa&) {
  return {ListaSelect(kAdminpaq, kClientes, kAdminpaq),
          "from mgw10002 left join MGW10001 on MGW10001.CIDAGENTE = mgw10002.CIDAGENT01" + ClasificacionesAdminpaq() +
              kDomicilioAdminpaq,
          " Where mgw10002.ctipocli01 in (1,2) ", "Order by cidclien01",
          FiltrosPartes("mgw10002.cRFC", "mgw10002.CRAZONSO01", "mgw10002.cidclien01", "mgw10002.CCODIGOC01")};
}

// Comercial joins six classification values and the sales agent as admAgentes, matching the column
// sources of kClientes.
Listado ClientesComercial(Empresa& pEmpresa) {
  std::string select = ListaSelect(kComercial, kClientes, kComercial);
  // The comparison is strict: a database at exactly version 924 gets no CREGIMFISC column.
  if (pEmpresa.VersionBaseDatos() > kVersionRegimenFiscal) select += kRegimenFiscal;
  // The column list comes first and the tax-regime column sits at its end, after every kClientes
  // column.
  return {std::move(select),
          "from admclientes mgw10002"
          " left join admAgentes on admAgentes.CIDAGENTE = mgw10002.CIDAGENTEVENTA" +
              Clasificaciones("admClasificacionesValores", "CIDVALORCLASIFICACION", "CIDVALORclasifcliente", 6) +
              kDomicilioComercial,
          " where mgw10002.CTIPOCLIENTE in (1,2) ", "Order by cidclienteproveedor",
          FiltrosPartes("mgw10002.cRFC", "mgw10002.CRAZONSOCIAL", "mgw10002.cidclienteproveedor",
                        "mgw10002.CCODIGOCliente")};
}

// SAP customers are OCRD rows of card type "C". The empty order clause leaves the row order to the
// database.
Listado ClientesSap(Empresa&) {
  return {ListaSelect(kSap, kClientes, kSap),
          "from OCRD inner join OCRG on OCRG.GroupCode = ocrd.GroupCode left join OSLP on OSLP.SlpCode = "
          "OCRD.SlpCode",
          R"( where OCRD.CardType = "C" )", "",
          FiltrosPartes("OCRD.LicTradNum", "OCRD.CardName", "OCRD.DocEntry", "OCRD.CardCode")};
}

// No WHERE: the filters extend the last inner join's condition.
Listado ClientesComercialPro(Empresa&) {
  // Both the id and the code filters compare against CustomerID, so IDCliente and NCliente test
  // the same column.
  return {ListaSelect(kPro, kClientes, kPro),
          "FROM dbo.orgCustomer"
          " LEFT OUTER JOIN dbo.orgCustomerType"
          " ON orgCustomer.CustomerTypeID = orgCustomerType.CustomerTypeID"
          " LEFT OUTER JOIN dbo.engRefCurrency ON orgCustomer.CurrencyID = engRefCurrency.CurrencyID"
          " LEFT OUTER JOIN dbo.engTaxType ON orgCustomer.TaxTypeID = engTaxType.TaxTypeID"
          " LEFT OUTER JOIN dbo.vwcboCustomerDeliveryType"
          " ON orgCustomer.DeliveryTypeID = vwcboCustomerDeliveryType.DeliveryTypeID"
          " INNER JOIN dbo.vwLBSBusinessEntityList"
          " ON orgCustomer.BusinessEntityID = vwLBSBusinessEntityList.BusinessEntityID"
          " LEFT OUTER JOIN dbo.engPaymentTerm ON orgCustomer.PaymentTermID = engPaymentTerm.PaymentTermID"
          " LEFT OUTER JOIN dbo.vwLBSContactList"
          " ON orgCustomer.SalesRepContactID = vwLBSContactList.ContactID"
          " INNER JOIN orgBusinessEntityMainInfo"
          " ON orgCustomer.BusinessEntityID = orgBusinessEntityMainInfo.BusinessEntityID",
          "  ", "",
          FiltrosPartes("orgBusinessEntityMainInfo.OfficialNumber", "vwLBSBusinessEntityList.OfficialName",
                        "CustomerID", "CustomerID")};
}

using Constructor = Listado (*)(Empresa&);
// Customers are read in the family's own tables.
constexpr PorFamilia<Constructor> kListadoClientes{.adminpaq = ClientesAdminpaq,
                                                   .comercial = ClientesComercial,
                                                   .sap = ClientesSap,
                                                   .comercialPro = ClientesComercialPro};

// Suppliers have no business-name filter.
Listado ProveedoresAdminpaq(Empresa&) {
  // The business-name slot gets an empty column here, and GetProveedoresCompleto passes an empty
  // value in the same slot.
  return {ListaSelect(kAdminpaq, kProveedores, kAdminpaq),
          "from mgw10002" + ClasificacionesAdminpaq() + kDomicilioAdminpaq, " Where mgw10002.ctipocli01 in (3,2)", "",
          FiltrosPartes("mgw10002.cRFC", {}, "mgw10002.cidclien01", "mgw10002.CCODIGOC01")};
}

// Shared by the Comercial and SAP supplier listings; only the source of the non-general columns
// differs between them.
Listado ProveedoresEnComercial(Fuente fuente) {
  // The general columns always come from the Comercial field, because both products read the
  // admclientes tables here.
  return {ListaSelect(kComercial, kProveedores, fuente), FromProveedoresComercial(),
          " where mgw10002.CTIPOCLIENTE in (3,2)", "",
          FiltrosPartes("mgw10002.cRFC", {}, "mgw10002.cidclienteproveedor", "mgw10002.CCODIGOCliente")};
}

// The whole supplier list of business entity 1: the list and its filters
// take SupplierID as the id and code of many suppliers, so the condition does
// not pin it to supplier 1.
Listado ProveedoresComercialPro(Empresa&) {
  // The general columns use the supplier-specific Pro sources; the rest use plain pro, where
  // DESCUENTOMOVTO and Lista become the constant 0 and the CIDMONEDA columns are skipped.
  return {ListaSelect(kProProveedor, kProveedores, kPro),
          "FROM dbo.engTaxType RIGHT OUTER JOIN"
          " (dbo.engRefCurrency RIGHT OUTER JOIN dbo.orgSupplier"
          " ON engRefCurrency.CurrencyID = orgSupplier.CurrencyID)"
          " ON engTaxType.TaxTypeID = orgSupplier.TaxTypeID"
          " INNER JOIN dbo.vwLBSBusinessEntityList"
          " ON orgSupplier.BusinessEntityID = vwLBSBusinessEntityList.BusinessEntityID"
          " INNER JOIN orgBusinessEntityMainInfo"
          " ON orgSupplier.BusinessEntityID = orgBusinessEntityMainInfo.BusinessEntityID",
          " WHERE orgSupplier.OwnedBusinessEntityID=1", "",
          FiltrosPartes("orgBusinessEntityMainInfo.OfficialNumber", {}, "SupplierID", "SupplierID")};
}

// SAP companies keep their suppliers in Comercial Premium tables.
constexpr PorFamilia<Constructor> kListadoProveedores{
    .adminpaq = ProveedoresAdminpaq,
    .comercial = [](Empresa&) { return ProveedoresEnComercial(kComercial); },
    .sap = [](Empresa&) { return ProveedoresEnComercial(kSap); },
    .comercialPro = ProveedoresComercialPro};

}  // namespace

// Returns nullptr both for a token that ValidaToken rejects and for a company type with no
// customer listing.
DataSet TServerMethodsSync::GetClientesCompleto(const std::string& Token, const std::string& RFC,
                                                const std::string& IDCliente, const std::string& NCliente,
                                                const std::string& Razon) {
  if (!ValidaToken(Token)) return nullptr;
  // The constructor is chosen by the company's system type, so one request always reads one
  // product's tables.
  const Constructor construye = kListadoClientes.De(empresa_.Tipo());
  if (construye == nullptr) return nullptr;
  // The order here, not the parameter order, is what pairs each value with its filter column:
  // Razon goes second although it is the method's last parameter.
  const std::string valores[] = {RFC, Razon, IDCliente, NCliente};
  return EjecutaListado(empresa_, construye(empresa_), valores);
}

// Like the customer listing, it yields nullptr for a rejected token or a missing constructor.
DataSet TServerMethodsSync::GetProveedoresCompleto(const std::string& Token, const std::string& RFC,
                                                   const std::string& IDCliente, const std::string& NCliente) {
  if (!ValidaToken(Token)) return nullptr;
  const Constructor construye = kListadoProveedores.De(empresa_.Tipo());
  if (construye == nullptr) return nullptr;
  // The empty second value fills the business-name slot, which every supplier listing leaves
  // without a column.
  const std::string valores[] = {RFC, {}, IDCliente, NCliente};
  // The listing is built on each call, so the SAP and Comercial lambdas create a fresh
  // ProveedoresEnComercial result every time.
  return EjecutaListado(empresa_, construye(empresa_), valores);
}

}  // namespace quorvex
