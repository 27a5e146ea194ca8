// A customer's credit position: its credit terms and the open balance of its
// uncancelled invoices (Comercial Premium) or its balance (Comercial Pro),
// one SELECT per family. The customer filter's value is bound.
#include "core/Filtros.h"
#include "core/SyncServermethods.h"

namespace quorvex {

namespace {

// The pieces of one family's credit query, joined in order as select, from, the filters' WHERE and
// group; the customer condition compares the cliente column.
struct ConsultaCredito {
  const char* select;
  const char* from;
  const char* where;    // the base condition, or empty
  const char* cliente;  // the column the customer filter compares
  const char* group;
};

// The LEFT JOIN keeps customers with no open invoices, whose Saldo comes out null rather than
// zero. Only uncancelled kind 4 documents with a pending balance count, each converted by its
// exchange rate. Vencidos counts those due before the server's current time.
constexpr ConsultaCredito kCreditoComercial{
    "SELECT admClientes.CCODIGOCLIENTE, admClientes.CRAZONSOCIAL, admClientes.CDIASCREDITOCLIENTE, "
    "admClientes.CBANEXCEDERCREDITO, admClientes.CLIMDOCTOS, admClientes.CBANVENTACREDITO, "
    "admClientes.CLIMITECREDITOCLIENTE, SUM(admDocumentos.CPENDIENTE * admDocumentos.CTIPOCAMBIO) AS Saldo, "
    "SUM(iif(CFECHAVENCIMIENTO < getDate(), 1, 0)) Vencidos",
    "FROM            admClientes left JOIN admDocumentos ON admClientes.CIDCLIENTEPROVEEDOR = "
    "admDocumentos.CIDCLIENTEPROVEEDOR and   (admDocumentos.CIDDOCUMENTODE IN (4)) AND (admDocumentos.CCANCELADO = 0) "
    "AND (admDocumentos.CPENDIENTE > 0) ",
    "", "admClientes.CIDCLIENTEPROVEEDOR ",
    " GROUP BY admClientes.CCODIGOCLIENTE, admClientes.CRAZONSOCIAL, admClientes.CLIMITECREDITOCLIENTE, "
    "admClientes.CDIASCREDITOCLIENTE, admClientes.CBANEXCEDERCREDITO, admClientes.CLIMDOCTOS, "
    "admClientes.CBANVENTACREDITO"};

// The day, flag and document-limit columns are constant 0 under the Premium aliases, so both
// families answer the same names; no Vencidos column is returned.
constexpr ConsultaCredito kCreditoComercialPro{
    "SELECT vwLBSCustomerList.CustomerID AS CCODIGOCLIENTE, vwLBSCustomerList.BusinessEntity CRAZONSOCIAL  , 0 "
    "CDIASCREDITOCLIENTE, 0 CBANEXCEDERCREDITO, 0 CLIMDOCTOS, 0 CBANVENTACREDITO,  vwLBSCustomerList.CreditLimit "
    "CLIMITECREDITOCLIENTE, SUM(Balance) AS Saldo",
    "FROM vwLBSCustomerBalance INNER JOIN vwLBSCustomerList ON vwLBSCustomerBalance.BusinessEntityID = "
    "vwLBSCustomerList.BusinessEntityID ",
    "WHERE vwLBSCustomerBalance.BusinessEntityID =  2", "vwLBSCustomerList.CustomerID ",
    " GROUP BY CustomerID,BusinessEntity,CreditLimit"};

constexpr PorFamilia<const ConsultaCredito*> kCredito{.comercial = &kCreditoComercial,
                                                      .comercialPro = &kCreditoComercialPro};

}  // namespace

DataSet TServerMethodsSync::ValidaCreditoCliente(const std::string& Token, const std::string& pIdcliente) {
  if (!ValidaToken(Token)) return nullptr;
  const ConsultaCredito* consulta = kCredito.De(empresa_.Tipo());
  // A system type without a query answers a null data set, as a bad token does.
  if (consulta == nullptr) return nullptr;
  // The family's base condition seeds the filters, so the customer condition is added to it.
  Filtros filtros(consulta->where);
  // No customer lists every customer.
  filtros.AgregaWhereL(consulta->cliente, TipoFiltro::Numero, "=", pIdcliente);
  // group begins with a space, so it can follow the built WHERE directly.
  return EjecutaConsulta(empresa_,
                         std::string(consulta->select) + " " + consulta->from + " " + filtros.Where() + consulta->group,
                         filtros);
}

}  // namespace quorvex
