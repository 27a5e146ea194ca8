/*
 * Builds once the table of remote methods that the REST transport looks up by name, each entry
 * binding a name to a member of TServerMethodsSync. Enlaza takes the member pointer and the
 * parameter names. Deduction on the member's signature gives each parameter's TipoParametro and
 * the TipoResultado, and Enlazado adds an invoker that hands a span of converted Argumento values
 * to the member and wraps its answer in Resultado. A parameter or result type outside the
 * supported ones stops compilation. Catalogo keeps the vector for the program's life, and
 * BuscaMetodo searches it.
 */
#include "hosting/rest/Catalogo.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "core/SyncServermethods.h"

namespace quorvex {

namespace {

// False whatever the type: a static_assert on it fails only in the branch taken.
template <typename>
inline constexpr bool kSinConversion [[maybe_unused]] = false;

// The catalogue type of a member's parameter: the REST front converts path
// segments and JSON values into these C++ types only.
template <typename P>
constexpr TipoParametro TipoDeParametro() {
  using Tipo = std::remove_cvref_t<P>;
  // The type is chosen at compile time for each parameter. remove_cvref_t lets a member take const
  // std::string& or const double and still map as the plain type would.
  if constexpr (std::is_same_v<Tipo, std::string>)
    return TipoParametro::Texto;
  else if constexpr (std::is_same_v<Tipo, std::int32_t>)
    return TipoParametro::Entero;
  else if constexpr (std::is_same_v<Tipo, double>)
    return TipoParametro::Doble;
  else if constexpr (std::is_same_v<Tipo, bool>)
    return TipoParametro::Booleano;
  else if constexpr (std::is_same_v<Tipo, db::FechaHora>)
    return TipoParametro::FechaHora;
  else
    static_assert(kSinConversion<Tipo>,
                  "a remote method takes std::string, std::int32_t, double, bool or db::FechaHora");
}

// The catalogue type of a member's result: the values the REST front writes as JSON.
template <typename R>
constexpr TipoResultado TipoDeResultado() {
  // Unlike TipoDeParametro, the return type is compared as written. A member returning const
  // std::string& or a DataSet reference matches no branch and fails the static_assert.
  if constexpr (std::is_same_v<R, std::string>)
    return TipoResultado::Texto;
  else if constexpr (std::is_same_v<R, std::int32_t>)
    return TipoResultado::Entero;
  else if constexpr (std::is_same_v<R, double>)
    return TipoResultado::Doble;
  else if constexpr (std::is_same_v<R, bool>)
    return TipoResultado::Booleano;
  else if constexpr (std::is_same_v<R, DataSet>)
    return TipoResultado::ConjuntoDatos;
  else
    static_assert(kSinConversion<R>, "a remote method answers std::string, std::int32_t, double, bool or DataSet");
}

// Each converted argument is handed over as the member's parameter type.
template <typename R, typename... Params, std::size_t... Posicion>
MetodoRemoto Enlazado(std::string_view nombre, [[maybe_unused]] const char* const* nombres,
                      R (TServerMethodsSync::*metodo)(Params...), std::index_sequence<Posicion...>) {
  // The pack expansion pairs each name with its parameter by position. For {"Token",
  // "pIdcliente"}, Posicion runs 0 then 1, giving Parametro{"Token", type of parameter 0} and
  // Parametro{"pIdcliente", type of parameter 1}. The lambda captures only the member pointer, so
  // the entry holds no other state.
  return {nombre,
          {Parametro{nombres[Posicion], TipoDeParametro<Params>()}...},
          TipoDeResultado<R>(),
          [metodo](TServerMethodsSync& m, [[maybe_unused]] std::span<const Argumento> a) -> Resultado {
            // Each argument is read by std::get with its parameter's plain type, so a[Posicion]
            // must already hold that alternative, the one the conversion for its TipoParametro
            // produces. The span is indexed without a bounds check, so it needs one argument per
            // parameter. Whatever the member returns is wrapped as Resultado.
            return Resultado((m.*metodo)(std::get<std::remove_cvref_t<Params>>(a[Posicion])...));
          }};
}

// A method bound to the member that does it: the parameter and result types
// come from the member's signature, so only the parameter names are listed,
// in the member's order.
template <std::size_t N, typename R, typename... Params>
MetodoRemoto Enlaza(std::string_view nombre, const char* const (&nombres)[N],
                    R (TServerMethodsSync::*metodo)(Params...)) {
  // Only the count is checked. Names are taken in order and nothing ties a name to its parameter,
  // so swapping two names still compiles.
  static_assert(N == sizeof...(Params), "one name for each parameter of the member");
  return Enlazado(nombre, nombres, metodo, std::index_sequence_for<Params...>{});
}

// A member without parameters.
template <typename R>
MetodoRemoto Enlaza(std::string_view nombre, R (TServerMethodsSync::*metodo)()) {
  // The names pointer is null, but with an empty index sequence Enlazado never reads it, and the
  // entry has no parameters.
  return Enlazado(nombre, nullptr, metodo, std::index_sequence<>{});
}

std::vector<MetodoRemoto> ConstruyeCatalogo() {
  // Twenty-two names for AltaDomicilio. Passed as a named array, Enlaza deduces N from its length,
  // just as it does from a braced list.
  const char* const domicilio[] = {"Token",          "pCIDCATALOGO",     "pCTIPOCATALOGO",   "pCTIPODIRECCION",
                                   "pCNOMBRECALLE",  "pCNUMEROEXTERIOR", "pCNUMEROINTERIOR", "pCCOLONIA",
                                   "pCCODIGOPOSTAL", "pCTELEFONO1",      "pCTELEFONO2",      "pCTELEFONO3",
                                   "pCTELEFONO4",    "pCEMAIL",          "pCDIRECCIONWEB",   "pCPAIS",
                                   "pCESTADO",       "pCCIUDAD",         "pCTEXTOEXTRA",     "pCTIMESTAMP",
                                   "pCMUNICIPIO",    "pCSUCURSAL"};
  // The same followed by the address to rewrite.
  const char* const modificaDomicilio[] = {"Token",          "pCIDCATALOGO",     "pCTIPOCATALOGO",   "pCTIPODIRECCION",
                                           "pCNOMBRECALLE",  "pCNUMEROEXTERIOR", "pCNUMEROINTERIOR", "pCCOLONIA",
                                           "pCCODIGOPOSTAL", "pCTELEFONO1",      "pCTELEFONO2",      "pCTELEFONO3",
                                           "pCTELEFONO4",    "pCEMAIL",          "pCDIRECCIONWEB",   "pCPAIS",
                                           "pCESTADO",       "pCCIUDAD",         "pCTEXTOEXTRA",     "pCTIMESTAMP",
                                           "pCMUNICIPIO",    "pCSUCURSAL",       "pIDDomicilio"};
  // Entries keep this push order, 55 in all, each under its member's own name. BuscaMetodo returns
  // the first entry whose name matches, so a second entry under an existing name would never be
  // found.
  std::vector<MetodoRemoto> c;
  // Nineteen names, so MSfAltaDocumento must take nineteen parameters or the static_assert in
  // Enlaza stops the build.
  c.push_back(Enlaza("MSfAltaDocumento",
                     {"Token", "AFOLIO", "ANUMMONEDA", "ATIPOCAMBIO", "AIMPORTE", "ADESCUENTODOC1", "ADESCUENTODOC2",
                      "ACODCONCEPTO", "ASERIE", "AFECHA", "ACODIGOCTEPROV", "ACODIGOAGENTE", "AREFERENCIA",
                      "ASISTEMAORIGEN", "AAFECTA", "AGASTO1", "AGASTO2", "AGASTO3", "pfSetDDocto"},
                     &TServerMethodsSync::MSfAltaDocumento));
  c.push_back(Enlaza("CancelaDocumento", {"Token", "pIdDocumento", "pCCANCELADO", "pPassCertificado"},
                     &TServerMethodsSync::CancelaDocumento));
  c.push_back(Enlaza("EliminaDocumento", {"Token", "pIdDocumento"}, &TServerMethodsSync::EliminaDocumento));
  // GetExitenciaProducto and GetExitenciaPaquete take the same five names; each list is still
  // checked against its own member.
  c.push_back(Enlaza("GetExitenciaProducto", {"Token", "CIDPRODUCTO", "CIDALMACEN", "CCODIGOPRODUCTO", "ccodaltern"},
                     &TServerMethodsSync::GetExitenciaProducto));
  c.push_back(Enlaza("GetExitenciaPaquete", {"Token", "CIDPRODUCTO", "CIDALMACEN", "CCODIGOPRODUCTO", "ccodaltern"},
                     &TServerMethodsSync::GetExitenciaPaquete));
  // GetExitenciaProductoCapa and GetExitenciaCaracteristica share their first four names and take
  // nine each.
  c.push_back(Enlaza("GetExitenciaProductoCapa",
                     {"Token", "CIDPRODUCTO", "CIDALMACEN", "CCODIGOPRODUCTO", "CNUMEROLOTE", "CPEDIMENTO",
                      "CNUMEROSERIE", "cidcapa", "CIDSERIE"},
                     &TServerMethodsSync::GetExitenciaProductoCapa));
  c.push_back(Enlaza("GetExitenciaCaracteristica",
                     {"Token", "CIDPRODUCTO", "CIDALMACEN", "CCODIGOPRODUCTO", "ccodaltern", "CIDCaracteristica",
                      "pCIDVALORCARACTERISTICA1", "pCIDVALORCARACTERISTICA2", "pCIDVALORCARACTERISTICA3"},
                     &TServerMethodsSync::GetExitenciaCaracteristica));
  c.push_back(Enlaza("ValidaCreditoCliente", {"Token", "pIdcliente"}, &TServerMethodsSync::ValidaCreditoCliente));
  c.push_back(Enlaza("DameIdTipoDocumentos",
                     {"Token", "pIdsDocumentoModelo", "pIdDocumentoModelo", "pCIDCONCEPTODOCUMENTO"},
                     &TServerMethodsSync::DameIdTipoDocumentos));
  // Seventeen names; the first five are those of MSfAltaDocumento.
  c.push_back(Enlaza("AgregaPago",
                     {"Token", "AFOLIO", "ANUMMONEDA", "ATIPOCAMBIO", "AIMPORTE", "ACODCONCEPTO", "ASERIE", "AFECHA",
                      "ACODIGOCTEPROV", "AREFERENCIA", "AMETODOPAG", "pCTEXTOEXTRA1", "pCTEXTOEXTRA2", "pCTEXTOEXTRA3",
                      "pOBSERVACION", "ACANTPARCI", "ANUMPARCI"},
                     &TServerMethodsSync::AgregaPago));
  // Eleven names; BorrarAsociacion below takes the first eight of them.
  c.push_back(Enlaza("SaldaDocumento",
                     {"Token", "Empresa", "aCodigoDoctoaPagar", "aSerieDoctoaPagar", "aFolioDoctoaPagar",
                      "aCodigoDoctoaPago", "aSerieDoctoaPago", "aFolioDoctoaPago", "aImporte", "aIdMoneda", "aFecha"},
                     &TServerMethodsSync::SaldaDocumento));
  c.push_back(Enlaza("BorrarAsociacion",
                     {"Token", "Empresa", "aCodigoDoctoaPagar", "aSerieDoctoaPagar", "aFolioDoctoaPagar",
                      "aCodigoDoctoaPago", "aSerieDoctoaPago", "aFolioDoctoaPago"},
                     &TServerMethodsSync::BorrarAsociacion));
  c.push_back(Enlaza("ActualizaMovimientoOrigen", {"Token", "Empresa", "pIDMovimiento", "pIdMovimientoOrigen"},
                     &TServerMethodsSync::ActualizaMovimientoOrigen));
  c.push_back(Enlaza("ActualizaPendientePedido", {"Token", "Empresa", "pIdMovimiento"},
                     &TServerMethodsSync::ActualizaPendientePedido));
  // AgregaEncabezadoValidaDuplicado takes these three names followed by pDuplicado.
  c.push_back(Enlaza("AgregaEncabezado", {"Token", "ID", "Datos"}, &TServerMethodsSync::AgregaEncabezado));
  c.push_back(Enlaza("AgregaEncabezadoValidaDuplicado", {"Token", "ID", "Datos", "pDuplicado"},
                     &TServerMethodsSync::AgregaEncabezadoValidaDuplicado));
  // Seven names. The next entry adds pDuplicado, and AgregaDetalleUM adds four more after that,
  // twelve in all.
  c.push_back(Enlaza("AgregaDetalle",
                     {"Token", "ID", "pCIDDOCUMENTODE", "pCMOVTOOCULTO", "pCIDMOVTOOWNER", "pCIDMOVTOORIGEN", "Datos"},
                     &TServerMethodsSync::AgregaDetalle));
  c.push_back(Enlaza(
      "AgregaDetalleValidaDuplicado",
      {"Token", "ID", "pCIDDOCUMENTODE", "pCMOVTOOCULTO", "pCIDMOVTOOWNER", "pCIDMOVTOORIGEN", "Datos", "pDuplicado"},
      &TServerMethodsSync::AgregaDetalleValidaDuplicado));
  c.push_back(Enlaza("AgregaDetalleUM",
                     {"Token", "ID", "pCIDDOCUMENTODE", "pCMOVTOOCULTO", "pCIDMOVTOOWNER", "pCIDMOVTOORIGEN", "Datos",
                      "pDuplicado", "pCUNIDADESNC", "pCIDUNIDAD", "pCIDUNIDADNC", "pUNIDADESBASE"},
                     &TServerMethodsSync::AgregaDetalleUM));
  // Fourteen names; AgregaMovimientoCapaUM repeats them and adds pCIDUNIDAD and pUNIDADESBASE.
  c.push_back(
      Enlaza("AgregaMovimientoCapaValidaDuplicado",
             {"Token", "pIdMovimiento", "pCIDCapa", "pCIDSERIE", "pUNIDADES", "pTIPOCAMBIO", "pSERIES", "pPEDIMENTO",
              "pAGENCIA", "pFECHAPEDIMENTO", "pNUMEROLOTE", "pFECHAFABRICACION", "pFECHACADUCIDAD", "pDuplicado"},
             &TServerMethodsSync::AgregaMovimientoCapaValidaDuplicado));
  c.push_back(Enlaza("AgregaMovimientoCapaUM",
                     {"Token", "pIdMovimiento", "pCIDCapa", "pCIDSERIE", "pUNIDADES", "pTIPOCAMBIO", "pSERIES",
                      "pPEDIMENTO", "pAGENCIA", "pFECHAPEDIMENTO", "pNUMEROLOTE", "pFECHAFABRICACION",
                      "pFECHACADUCIDAD", "pDuplicado", "pCIDUNIDAD", "pUNIDADESBASE"},
                     &TServerMethodsSync::AgregaMovimientoCapaUM));
  // Ten names; AgregaMovimientoCaracteristicaUM repeats them and adds pUNIDADESBASE.
  c.push_back(Enlaza(
      "AgregaMovimientoCaracteristicaValidaDuplicado",
      {"Token", "pIdMovimiento", "pCIDVALORCARACTERISTICA1", "pCIDVALORCARACTERISTICA2", "pCIDVALORCARACTERISTICA3",
       "pUNIDADES", "pAVALORCARACTERISTICA1", "pAVALORCARACTERISTICA2", "pAVALORCARACTERISTICA3", "pDuplicado"},
      &TServerMethodsSync::AgregaMovimientoCaracteristicaValidaDuplicado));
  c.push_back(Enlaza("AgregaMovimientoCaracteristicaUM",
                     {"Token", "pIdMovimiento", "pCIDVALORCARACTERISTICA1", "pCIDVALORCARACTERISTICA2",
                      "pCIDVALORCARACTERISTICA3", "pUNIDADES", "pAVALORCARACTERISTICA1", "pAVALORCARACTERISTICA2",
                      "pAVALORCARACTERISTICA3", "pDuplicado", "pUNIDADESBASE"},
                     &TServerMethodsSync::AgregaMovimientoCaracteristicaUM));
  c.push_back(Enlaza("AgregaCapa",
                     {"Token", "pIdMovimiento", "pCapa", "pCTIPOCAPA", "pCCODIGOPRODUCTO", "pCFECHA", "pCUNIDADES"},
                     &TServerMethodsSync::AgregaCapa));
  // ModificaCliente takes these two names followed by pCIDCliente.
  c.push_back(Enlaza("AgregaCliente", {"Token", "Datos"}, &TServerMethodsSync::AgregaCliente));
  c.push_back(Enlaza("ModificaCliente", {"Token", "Datos", "pCIDCliente"}, &TServerMethodsSync::ModificaCliente));
  // Twenty-two names, one to a line, in the member's parameter order.
  c.push_back(Enlaza("ModificaClienteDomicilio", {"Token",
                                                  "pIdcliente",
                                                  "pCRAZONSOCIAL",
                                                  "pCRFC",
                                                  "pCDIASCREDITOCLIENTE",
                                                  "pCLIMITECREDITOCLIENTE",
                                                  "pCREPLEGAL",
                                                  "pCEMAIL1",
                                                  "pCEMAIL2",
                                                  "pCEMAIL3",
                                                  "pCTELEFONO1",
                                                  "pCTELEFONO2",
                                                  "pCTELEFONO3",
                                                  "pCPAIS",
                                                  "pCESTADO",
                                                  "pCCIUDAD",
                                                  "pCMUNICIPIO",
                                                  "pCCODIGOPOSTAL",
                                                  "pCCOLONIA",
                                                  "pCNOMBRECALLE",
                                                  "pCNUMEROEXTERIOR",
                                                  "pCNUMEROINTERIOR"},
                     &TServerMethodsSync::ModificaClienteDomicilio));
  c.push_back(Enlaza("AltaDomicilio", domicilio, &TServerMethodsSync::AltaDomicilio));
  // modificaDomicilio is domicilio's list with pIDDomicilio last, twenty-three names.
  c.push_back(Enlaza("ModificaDomicilio", modificaDomicilio, &TServerMethodsSync::ModificaDomicilio));
  c.push_back(Enlaza("LlamaTimbradoComercial", {"Token", "pCodigoConcepto", "pSerie", "pFolio"},
                     &TServerMethodsSync::LlamaTimbradoComercial));
  // A one-name list still goes through the array overload with N equal to 1; only a member without
  // parameters uses the other overload.
  c.push_back(Enlaza("GetAlmacenes", {"Token"}, &TServerMethodsSync::GetAlmacenes));
  c.push_back(Enlaza("DameConsultaSQL", {"Token", "pConsulta", "pGUIDDSL"}, &TServerMethodsSync::DameConsultaSQL));
  c.push_back(Enlaza("GetAgentes", {"Token"}, &TServerMethodsSync::GetAgentes));
  // GetProveedoresCompleto takes these names without Razon.
  c.push_back(Enlaza("GetClientesCompleto", {"Token", "RFC", "IDCliente", "NCliente", "Razon"},
                     &TServerMethodsSync::GetClientesCompleto));
  c.push_back(Enlaza("GetProveedoresCompleto", {"Token", "RFC", "IDCliente", "NCliente"},
                     &TServerMethodsSync::GetProveedoresCompleto));
  // GetCaracteristicasProducto takes these names without CTIPOPRODUCTO.
  c.push_back(Enlaza("GetProductos", {"Token", "IDProducto", "Codigo", "Nombre", "CTIPOPRODUCTO"},
                     &TServerMethodsSync::GetProductos));
  c.push_back(Enlaza("GetUnidadesMedidaPeso", {"Token"}, &TServerMethodsSync::GetUnidadesMedidaPeso));
  c.push_back(Enlaza("GetConversionesUnidad", {"Token"}, &TServerMethodsSync::GetConversionesUnidad));
  c.push_back(Enlaza("GetCaracteristicasProducto", {"Token", "IDProducto", "Codigo", "Nombre"},
                     &TServerMethodsSync::GetCaracteristicasProducto));
  c.push_back(Enlaza("GetCaracteristicas", {"Token", "Nombre"}, &TServerMethodsSync::GetCaracteristicas));
  c.push_back(Enlaza("GetCaracteristicasValores",
                     {"Token", "pIDPADRECARACTERISTICA", "pIDVALORCARACTERISTICA", "pVALORCARACTERISTICA"},
                     &TServerMethodsSync::GetCaracteristicasValores));
  c.push_back(Enlaza("GetSiguienteFolio", {"Token", "pCIDCONCEPTODOCUMENTO", "pCSERIE"},
                     &TServerMethodsSync::GetSiguienteFolio));
  // This entry and the four after it take only Token.
  c.push_back(Enlaza("GetEmpresasComercialPremium", {"Token"}, &TServerMethodsSync::GetEmpresasComercialPremium));
  c.push_back(Enlaza("GetGUIDDSLComercialPremium", {"Token"}, &TServerMethodsSync::GetGUIDDSLComercialPremium));
  c.push_back(Enlaza("GetEmpresasContabilidadyBancos", {"Token"}, &TServerMethodsSync::GetEmpresasContabilidadyBancos));
  c.push_back(Enlaza("GetGUIDDSLContabilidadyBancos", {"Token"}, &TServerMethodsSync::GetGUIDDSLContabilidadyBancos));
  c.push_back(Enlaza("GetEmpresasNomina", {"Token"}, &TServerMethodsSync::GetEmpresasNomina));
  // ValidaToken's one parameter is named pValue, not Token.
  c.push_back(Enlaza("ValidaToken", {"pValue"}, &TServerMethodsSync::ValidaToken));
  c.push_back(Enlaza("VersionSync", {"Token"}, &TServerMethodsSync::VersionSync));
  // This is the parameterless overload: DameToken takes no arguments and its entry lists none.
  c.push_back(Enlaza("DameToken", &TServerMethodsSync::DameToken));
  c.push_back(Enlaza("ValidaIP", {"Token", "pValue"}, &TServerMethodsSync::ValidaIP));
  c.push_back(
      Enlaza("InsertaUUID", {"Token", "pIdDocumento", "pUUID", "pFechaTimbrado"}, &TServerMethodsSync::InsertaUUID));
  // InsertaUUIDTotal is InsertaUUID's four names plus pTotal. InsertaXMLUUID puts pXML before
  // pFechaTimbrado and spells its last name ptotal.
  c.push_back(Enlaza("InsertaUUIDTotal", {"Token", "pIdDocumento", "pUUID", "pFechaTimbrado", "pTotal"},
                     &TServerMethodsSync::InsertaUUIDTotal));
  c.push_back(Enlaza("InsertaXMLUUID", {"Token", "pIdDocumento", "pUUID", "pXML", "pFechaTimbrado", "ptotal"},
                     &TServerMethodsSync::InsertaXMLUUID));
  c.push_back(Enlaza("TerminaAplicacion", {"Token"}, &TServerMethodsSync::TerminaAplicacion));
  return c;
}

}  // namespace

// The function-local static is built on the first call, and the language guarantees a single
// initialization even when first calls overlap. Being const, it never reallocates, so references
// and element pointers stay valid.
const std::vector<MetodoRemoto>& Catalogo() {
  static const std::vector<MetodoRemoto> catalogo = ConstruyeCatalogo();
  return catalogo;
}

// A linear search with exact, case-sensitive comparison, giving nullptr for an unknown name. The
// pointer refers into the static catalogue.
const MetodoRemoto* BuscaMetodo(std::string_view nombre) {
  const auto& c = Catalogo();
  auto it = std::find_if(c.begin(), c.end(), [&](const MetodoRemoto& m) { return m.nombre == nombre; });
  return it == c.end() ? nullptr : &*it;
}

}  // namespace quorvex
