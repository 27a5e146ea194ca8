// Reference data a caller reads before writing documents: agents,
// warehouses, the last folio of a concept and series, and the concepts.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Utiles.h"
#include "core/SyncServermethods.h"
#include "queries/Listado.h"

namespace quorvex {

namespace {

// AdminPAQ's shortened column names are aliased to the full names of kAgentesComercial, so every
// family's agents come back under one set of column names.
constexpr const char* kAgentesAdminpaq =
    "Select CIDAGENTE, CCODIGOA01 CCODIGOAGENTE, CNOMBREA01 CNOMBREAGENTE, CTIPOAGE01 CTIPOAGENTE, "
    "CCOMISIO01 CCOMISIONVENTAAGENTE, CCOMISIO02 CCOMISIONCOBROAGENTE, CIDVALOR01 CIDVALORCLASIFICACION1, "
    "CIDVALOR02 CIDVALORCLASIFICACION2, CIDVALOR03 CIDVALORCLASIFICACION3, CIDVALOR04 CIDVALORCLASIFICACION4, "
    "CIDVALOR05 CIDVALORCLASIFICACION5, CTEXTOEX01 CTEXTOEXTRA1, CTEXTOEX02 CTEXTOEXTRA2, CTEXTOEX03 CTEXTOEXTRA3"
    " from MGW10001";
constexpr const char* kAgentesComercial =
    "Select CIDAGENTE, CCODIGOAGENTE, CNOMBREAGENTE, CTIPOAGENTE, CCOMISIONVENTAAGENTE, CCOMISIONCOBROAGENTE, "
    "CIDVALORCLASIFICACION1, CIDVALORCLASIFICACION2, CIDVALORCLASIFICACION3, CIDVALORCLASIFICACION4, "
    "CIDVALORCLASIFICACION5, CTEXTOEXTRA1, CTEXTOEXTRA2, CTEXTOEXTRA3"
    " from admAgentes ";
// SAP sales employees.
constexpr const char* kAgentesSap =
    "Select SlpCode CIDAGENTE, SlpCode CCODIGOAGENTE, SlpName CNOMBREAGENTE, 1 CTIPOAGENTE, "
    "Commission CCOMISIONVENTAAGENTE, Commission CCOMISIONCOBROAGENTE, 2 CIDVALORCLASIFICACION1, "
    "2 CIDVALORCLASIFICACION2, 2 CIDVALORCLASIFICACION3, 2 CIDVALORCLASIFICACION4, 2 CIDVALORCLASIFICACION5, "
    "GroupCode CTEXTOEXTRA1, Locked CTEXTOEXTRA2, EmpID CTEXTOEXTRA3"
    " from oslp ";
// Only employees with SalesPosition=1 in business entity 1 are listed; the commission and
// classification columns have no counterpart here and come back as 0 or empty text.
constexpr const char* kAgentesPro =
    R"(Select ContactID CIDAGENTE, EmployeeNumber CCODIGOAGENTE, Employee CNOMBREAGENTE, 0 CTIPOAGENTE, )"
    R"(0 CCOMISIONVENTAAGENTE, 0 CCOMISIONCOBROAGENTE, "" CIDVALORCLASIFICACION1, "" CIDVALORCLASIFICACION2, )"
    R"("" CIDVALORCLASIFICACION3, "" CIDVALORCLASIFICACION4, "" CIDVALORCLASIFICACION5, "" CTEXTOEXTRA1, )"
    R"("" CTEXTOEXTRA2, "" CTEXTOEXTRA3)"
    " FROM vwLBSEmployeeList "
    "WHERE SalesPosition=1 AND OwnedBusinessEntityID=1";

// Same aliasing as for the agents: the shortened names take kAlmacenesComercial's full names.
constexpr const char* kAlmacenesAdminpaq =
    "Select CIDALMACEN, CCODIGOA01 CCODIGOALMACEN, CNOMBREA01 CNOMBREALMACEN, CIDVALOR01 CIDVALORCLASIFICACION1, "
    "CIDVALOR02 CIDVALORCLASIFICACION2, CIDVALOR03 CIDVALORCLASIFICACION3, CIDVALOR04 CIDVALORCLASIFICACION4, "
    "CIDVALOR05 CIDVALORCLASIFICACION5, CTEXTOEX01 CTEXTOEXTRA1, CTEXTOEX02 CTEXTOEXTRA2, CTEXTOEX03 CTEXTOEXTRA3"
    " from MGW10003";
constexpr const char* kAlmacenesComercial =
    "Select CIDALMACEN, CCODIGOALMACEN, CNOMBREALMACEN, CIDVALORCLASIFICACION1, CIDVALORCLASIFICACION2, "
    "CIDVALORCLASIFICACION3, CIDVALORCLASIFICACION4, CIDVALORCLASIFICACION5, CTEXTOEXTRA1, CTEXTOEXTRA2, "
    "CTEXTOEXTRA3"
    " from admAlmacenes";
// The inner join lists only warehouses that already have an Ids001 row, which is why GetAlmacenes
// runs kIdsAlmacenesSap first.
constexpr const char* kAlmacenesSap =
    "Select Ids001.Id CIDALMACEN, OWHS.WhsCode CCODIGOALMACEN, OWHS.WhsName CNOMBREALMACEN, "
    "2 CIDVALORCLASIFICACION1, 2 CIDVALORCLASIFICACION2, 2 CIDVALORCLASIFICACION3, 2 CIDVALORCLASIFICACION4, "
    "2 CIDVALORCLASIFICACION5, OWHS.Street CTEXTOEXTRA1, OWHS.Block CTEXTOEXTRA2, OWHS.ZipCode CTEXTOEXTRA3"
    " from OWHS inner join Ids001 on (Ids001.Codigo = OWHS.WhsCode)";
// SAP warehouse codes are texts; Ids001 gives each new one the whole-number id
// that callers use as CIDALMACEN (Ids001.Id numbers itself).
constexpr const char* kIdsAlmacenesSap =
    "Insert into Ids001 (Codigo, Tabla)\n"
    "Select WhsCode, 'Almacenes' \n"
    "from OWHS \n"
    "where WhsCode not in (select Codigo from Ids001 where Tabla = 'Almacenes')";
// Comercial Pro keeps the depots of every business entity in one table; the
// company's own are those of its entity, 1, as for its sales employees.
constexpr const char* kAlmacenesPro =
    "Select DepotID CIDALMACEN, DepotID CCODIGOALMACEN, DepotName CNOMBREALMACEN, 0 CIDVALORCLASIFICACION1, "
    "0 CIDVALORCLASIFICACION2, 0 CIDVALORCLASIFICACION3, 0 CIDVALORCLASIFICACION4, 0 CIDVALORCLASIFICACION5, "
    "DepotType CTEXTOEXTRA1, StateProvince CTEXTOEXTRA2, City CTEXTOEXTRA3"
    " FROM vwLBSDepotList "
    "WHERE OwnedBusinessEntityID=1";

// Every family here has both an agents statement and a warehouses statement.
constexpr PorFamilia<const char*> kAgentes{.adminpaq = kAgentesAdminpaq,
                                           .comercial = kAgentesComercial,
                                           .sap = kAgentesSap,
                                           .comercialPro = kAgentesPro};
constexpr PorFamilia<const char*> kAlmacenes{.adminpaq = kAlmacenesAdminpaq,
                                             .comercial = kAlmacenesComercial,
                                             .sap = kAlmacenesSap,
                                             .comercialPro = kAlmacenesPro};

// The highest folio already used by a concept and series.
constexpr const char* kUltimoFolio =
    "select max(CSERIEDOCUMENTO) cserie, max(cfolio) cfolio\n"
    "from admdocumentos\n"
    "where CIDCONCEPTODOCUMENTO= :Tipo\n"
    "  and CSERIEDOCUMENTO = :CSERIE";

constexpr auto kNumero = TipoFiltro::Numero;

// The concepts of one system type; the filters take the document kind and
// the concept id, in that order.
const Listado kConceptosAdminpaq{
    "Select CIDCONCE01 IdTipoDocumento, CCODIGOC01 CCODIGOCONCEPTO, CNOMBREC01 CNOMBRECONCEPTO,  CIDDOCUM01 "
    "CIDDOCUMENTODE",
    "from MGW10006  ", "", "", {{"CIDDOCUM01", kNumero}, {"CIDCONCE01", kNumero}}};
// With no base condition, the bound filters alone narrow the concepts.
const Listado kConceptosComercial{
    "Select CIDCONCEPTODOCUMENTO IdTipoDocumento, CCODIGOCONCEPTO, CNOMBRECONCEPTO, CIDDOCUMENTODE ",
    "from admConceptos ", "", "", {{"CIDDOCUMENTODE", kNumero}, {"CIDCONCEPTODOCUMENTO", kNumero}}};
// Comercial Pro's sales module.
const Listado kConceptosPro{
    "Select ModuleID IdTipoDocumento, ModuleID CCODIGOCONCEPTO, DocumentTypeID, ModuleName CNOMBRECONCEPTO, "
    "DocRecipient CIDDOCUMENTODE",
    "from vwLBSModuleDocumentTypeName", " where ModuleID = 155", "", {{"DocRecipient", kNumero}, {"ModuleID", kNumero}}};
// SAP companies have no concepts.
constexpr PorFamilia<const Listado*> kConceptos{
    .adminpaq = &kConceptosAdminpaq, .comercial = &kConceptosComercial, .comercialPro = &kConceptosPro};

// The list "2,3" written back from its integers; false when an element is
// not an integer.
bool ListaDeEnteros(std::string_view lista, std::string& normalizada) {
  // Cleared first so the output holds this list alone; after a false return it may still hold the
  // elements read before the bad one, which the caller does not use.
  normalizada.clear();
  while (true) {
    // With no comma left, npos makes substr take the rest of the list as the last element.
    const auto coma = lista.find(',');
    const std::string_view elemento = Recorta(lista.substr(0, coma), " ");
    std::int64_t numero = 0;
    const char* fin = elemento.data() + elemento.size();
    const auto r = std::from_chars(elemento.data(), fin, numero);
    // An empty element fails, as from "", "2,,3" or a trailing comma. So do text after the digits
    // ("3x"), a leading '+' and a value beyond int64, which from_chars reports as out of range.
    if (elemento.empty() || r.ec != std::errc{} || r.ptr != fin) return false;
    // The list is rebuilt from the parsed numbers, so only digits, minus signs and commas reach
    // the statement; "2,007" becomes "2,7".
    normalizada += (normalizada.empty() ? "" : ",") + std::to_string(numero);
    // Reached after the last element, so a single number such as "5" gives "5".
    if (coma == std::string_view::npos) return true;
    lista.remove_prefix(coma + 1);
  }
}

// cfolio read as an integer, as the folio field of the document: no document yet is 0.
std::int32_t FolioLeido(db::Cursor& filas) {
  // No row at all answers 0, as when no document exists.
  if (!filas.Siguiente()) return 0;
  switch (filas.Tipo(1)) {
    // MAX over no matching documents is null, which is read as folio 0.
    case db::TipoDato::Nulo:
      return 0;
    case db::TipoDato::Entero:
      return static_cast<std::int32_t>(filas.Entero(1));
    default:
      // Any other column type is read as a double and rounded to the nearest whole number, with
      // halves going away from zero: 41.5 gives 42.
      return static_cast<std::int32_t>(std::llround(filas.Doble(1)));
  }
}

}  // namespace

DataSet TServerMethodsSync::GetAgentes(const std::string& Token) {
  if (!ValidaToken(Token)) return nullptr;
  // Agents come from the fixed statement of the company's family; no caller value enters it.
  const char* consulta = kAgentes.De(empresa_.Tipo());
  return consulta == nullptr ? nullptr : EjecutaConsultaRecordable(empresa_, consulta);
}

DataSet TServerMethodsSync::GetAlmacenes(const std::string& Token) {
  if (!ValidaToken(Token)) return nullptr;
  const char* consulta = kAlmacenes.De(empresa_.Tipo());
  // Checked before the SAP insert, so a type without a statement runs nothing at all.
  if (consulta == nullptr) return nullptr;
  // A failed insert is logged; the warehouses already mapped are still listed.
  if (empresa_.Tipo() == TipoSistema::Sap) EjecutaQuery(empresa_, kIdsAlmacenesSap);
  // Runs after the insert, so SAP warehouses added since the last call already have an Ids001 id
  // and pass the inner join.
  return EjecutaConsultaRecordable(empresa_, consulta);
}

std::int32_t TServerMethodsSync::GetSiguienteFolio(const std::string& Token, std::int32_t pCIDCONCEPTODOCUMENTO,
                                                   const std::string& pCSERIE) {
  // Comercial only. An invalid token, another system type, and a concept and series with no
  // document all answer 0 alike.
  if (!ValidaToken(Token) || empresa_.Tipo() != TipoSistema::Comercial) return 0;
  auto consulta = empresa_.Prepara(kUltimoFolio);
  // The concept id is widened to int64 for binding and the series goes in as text; neither is
  // written into the statement.
  consulta->Asigna("Tipo", std::int64_t{pCIDCONCEPTODOCUMENTO});
  consulta->Asigna("CSERIE", pCSERIE);
  // FolioLeido reads the single result row of the cursor that Abre returns.
  return FolioLeido(consulta->Abre());
}

DataSet TServerMethodsSync::DameIdTipoDocumentos(const std::string& Token, const std::string& pIdsDocumentoModelo,
                                                 const std::string& pIdDocumentoModelo,
                                                 const std::string& pCIDCONCEPTODOCUMENTO) {
  if (!ValidaToken(Token)) return nullptr;
  const Listado* conceptos = kConceptos.De(empresa_.Tipo());
  // A SAP company stops here with nullptr.
  if (conceptos == nullptr) return nullptr;
  // pIdsDocumentoModelo is kept out of this array and handled below; the two values fill the
  // document-kind and concept-id slots.
  const std::string valores[] = {pIdDocumentoModelo, pCIDCONCEPTODOCUMENTO};
  Filtros filtros = AplicaFiltros(*conceptos, valores);
  // An empty list adds nothing. A non-empty one narrows by a set of document kinds on top of any
  // single kind given in pIdDocumentoModelo.
  if (!pIdsDocumentoModelo.empty()) {
    // filtros[0] must stay the document-kind column in every kConceptos listing, because the list
    // is matched against it.
    const std::string_view documentoDe = conceptos->filtros[0].columna;
    std::string lista;
    // For Comercial, a valid list such as "2,3" is written into the text as "CIDDOCUMENTODE in
    // (2,3)"; only its rebuilt numbers go in.
    if (ListaDeEnteros(pIdsDocumentoModelo, lista))
      filtros.AgregaCondicion(std::string(documentoDe) + " in (" + lista + ")");
    else  // never written into the statement: the filter keeps it as a non-number, answered with "Error"
      filtros.AgregaWhereL(documentoDe, kNumero, "in", pIdsDocumentoModelo);
  }
  // Runs the extended filters directly, since EjecutaListado would rebuild them from the two
  // values and lose the list condition.
  return EjecutaConsulta(empresa_, TextoListado(*conceptos, filtros), filtros);
}

}  // namespace quorvex
