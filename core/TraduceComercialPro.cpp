// The Comercial Pro translation of the Comercial Premium queries that callers
// send. The rule texts are matched line by line, every line ending in CR LF
// (the last one too), with all blanks as the callers write them.
#include "core/TraduceComercialPro.h"

#include <span>
#include <string_view>

#include "core/Texto.h"

namespace quorvex {

namespace {

// Found by plain substring search with no line endings, so this query may sit inside a longer
// text. On a match, the caller's whole text is dropped and kUnidadesPro is answered instead.
constexpr std::string_view kUnidades = "Select CNOMBREUNIDAD, CCLAVEINT from admUnidadesMedidaPeso";
// Lists each distinct unit key used by products. It names the unit with Unit or, when Unit is
// null, with Nombre, under the Premium column names CNOMBREUNIDAD and CCLAVEINT.
constexpr std::string_view kUnidadesPro =
    "SELECT DISTINCT CASE WHEN Unit IS NULL THEN  Nombre ELSE Unit END CNOMBREUNIDAD , ClaveUnidad CCLAVEINT FROM "
    "orgProduct inner join  engRefClaveUnidad  on orgProduct.ClaveUnidad=engRefClaveUnidad.Clave";
// Tested after the units query. Like it, this query is matched anywhere in the text and replaced
// whole.
constexpr std::string_view kImpuestos =
    "Select CNOMBREIMPUESTO1, CNOMBREIMPUESTO2, CNOMBREIMPUESTO3, CNOMBRERETENCION1, CNOMBRERETENCION2 from "
    "admParametros";
// Comercial Pro keeps no tax names: the fixed ones (double quotes become
// single quotes when the query runs).
constexpr std::string_view kImpuestosPro =
    R"(Select "I.V.A" CNOMBREIMPUESTO1, "I.E.S.P.S" CNOMBREIMPUESTO2, "Impuesto 3" CNOMBREIMPUESTO3, )"
    R"("Retencion I.S.R" CNOMBRERETENCION1, "Retencion I.V.A" CNOMBRERETENCION2)";

// The stamped invoices of a document: the detector and the search text.
constexpr std::string_view kFacturasTimbradas[] = {
    "SELECT   distinct     admFoliosDigitales.CIDFOLDIG, admFoliosDigitales.CIDDOCTO, admFoliosDigitales.CSERIE, "
    "admFoliosDigitales.CFOLIO, admFoliosDigitales.CUUID, admFoliosDigitales.CFECHAEMI,",
    "                         admFoliosDigitales.CHORAEMI, admDocumentos_1.CIDDOCUMENTODE, "
    "admDocumentos_1.CSERIEDOCUMENTO, admDocumentos_1.CFOLIO AS FolioRem",
    "                    FROM            admFoliosDigitales",
    "                        INNER JOIN admDocumentos ON admFoliosDigitales.CIDDOCTO = admDocumentos.CIDDOCUMENTO",
    "                        INNER JOIN admMovimientos ON (admDocumentos.CIDDOCUMENTO = admMovimientos.CIDDOCUMENTO "
    "and admMovimientos.CAFECTAEXISTENCIA <> 3)",
    "                        INNER JOIN admMovimientos admMovimientos_1  ON (admMovimientos.CIDMOVTOORIGEN = "
    "admMovimientos_1.CIDMOVIMIENTO )",
    "                        INNER JOIN admDocumentos admDocumentos_1 ON admMovimientos_1.CIDDOCUMENTO = "
    "admDocumentos_1.CIDDOCUMENTO",
    "                    where admDocumentos_1.CIDDOCUMENTO =",
};
// Its second form, replaced after the first.
constexpr std::string_view kFacturasTimbradas2[] = {
    "SELECT DISTINCT admFoliosDigitales.CIDFOLDIG, admFoliosDigitales.CIDDOCTO, admFoliosDigitales.CSERIE, "
    "admFoliosDigitales.CFOLIO, admFoliosDigitales.CUUID, admFoliosDigitales.CFECHAEMI,",
    "                                                admFoliosDigitales.CHORAEMI, admDocumentos_1.CIDDOCUMENTODE, "
    "admDocumentos_1.CSERIEDOCUMENTO, admDocumentos_1.CFOLIO AS FolioRem",
    "                    FROM admFoliosDigitales",
    "                        INNER JOIN admDocumentos ON admFoliosDigitales.CIDDOCTO = admDocumentos.CIDDOCUMENTO",
    "                        INNER JOIN admMovimientos ON admDocumentos.CIDDOCUMENTO = admMovimientos.CIDDOCUMENTO AND "
    "admMovimientos.CAFECTAEXISTENCIA = 3",
    "                        INNER JOIN admDocumentos AS admDocumentos_1 ON admMovimientos.CIDMOVTOORIGEN = "
    "admDocumentos_1.CIDDOCUMENTO",
    "                    where admDocumentos_1.CIDDOCUMENTO =",
};
// The pending documents of a customer.
constexpr std::string_view kPendientesDetector[] = {
    "select",
    "                       m.cidmovimiento,",
    "                       CIDCLIENTEPROVEEDOR,",
    "                       dm.CDESCRIPCION,",
    "                       m.CIDALMACEN,",
    "                       a.CNOMBREALMACEN,",
    "                       case d.cnaturaleza when 1 then 'C' when 2 then 'A' end as Tipo,",
    "                       d.cnaturaleza,",
    "                       d.ciddocumento,",
    "                       m.CFECHA,",
    "                       m.CTOTAL",
    "                  from admDocumentos d",
    "                  left join admDocumentosModelo dm on d.CIDDOCUMENTODE = dm.CIDDOCUMENTODE",
    "                  left join admMovimientos m on d.CIDDOCUMENTO = m.CIDDOCUMENTO",
    "                  left join admAlmacenes a on m.CIDALMACEN = a.CIDALMACEN",
    "                  where d.CIDDOCUMENTODE = 4 and d.CPENDIENTE > 0 and d.ccancelado = 0 and d.CIDCLIENTEPROVEEDOR "
    "=",
};
// The addresses of a customer.
constexpr std::string_view kDomicilios[] = {
    "Select * From admDomicilios where CIDCATALOGO =",
};

// The Comercial Pro statements that take their places.
// Both stamped-invoices translations share their select list and their end.
constexpr std::string_view kFacturasPro1 =
    "SELECT  Facturas.DocumentID CIDFOLDIG , Facturas.DocumentID CIDDOCTO, Facturas.FolioPrefix CSERIE, Facturas.Folio "
    "CFOLIO, docDocumentCFD.CFDIFolioFiscal CUUID,";
// CFECHAEMI keeps the first ten characters of the expedition date converted to text, cast back to
// DATETIME. CHORAEMI is the time of that date as hh:mi:ss (style 8).
constexpr std::string_view kFacturasPro2 =
    " CAST(CONVERT(NVARCHAR(10),docDocumentCFD.CFDIFechaExpedicion) AS DATETIME) CFECHAEMI , "
    "CONVERT(NVARCHAR(20),CAST(docDocumentCFD.CFDIFechaExpedicion AS datetime),8) CHORAEMI,";
// R.DocumentID is an extra trailing column that the Premium select list does not have.
constexpr std::string_view kFacturasPro3 =
    " Facturas.DocumentTypeID CIDDOCUMENTODE, R.FolioPrefix CSERIEDOCUMENTO, R.FOLIO  AS FolioRem, R.DocumentID";
// Ends at "=" with no value, like the last Premium line. After replacement, the identifier that
// the caller wrote after the detector's closing CR LF follows on its own line, as in "WHERE
// R.DocumentID=\r\n57".
constexpr std::string_view kFacturasProFin = "WHERE R.DocumentID=";
// First form: invoices of DocumentTypeID 5 that are neither deleted nor cancelled and have a
// SourceDocumentID above 0, joined where that SourceDocumentID is R, the document the caller asks
// about.
constexpr std::string_view kFacturasTimbradasPro[] = {
    kFacturasPro1,
    kFacturasPro2,
    kFacturasPro3,
    "FROM docDocument R inner join (SELECT F.DocumentID,F.SourceDocumentID,F.DocumentTypeID,F.FolioPrefix,F.Folio FROM "
    "docDocument as F where F.DeletedOn IS NULL AND F.CancelledOn IS NULL AND F.DocumentTypeID=5 AND "
    "F.SourceDocumentID>0) Facturas",
    "ON R.DocumentID=Facturas.SourceDocumentID INNER JOIN docDocumentCFD ON "
    "Facturas.DocumentID=docDocumentCFD.DocumentID",
    kFacturasProFin,
};
// Second form: the same invoices, reached through R.DestinationDocumentID and without the
// SourceDocumentID filter.
constexpr std::string_view kFacturasTimbradas2Pro[] = {
    kFacturasPro1,
    kFacturasPro2,
    kFacturasPro3,
    "FROM docDocument R inner join (SELECT F.DocumentID,F.SourceDocumentID,F.DocumentTypeID,F.FolioPrefix,F.Folio FROM "
    "docDocument as F where F.DeletedOn IS NULL AND F.CancelledOn IS NULL AND F.DocumentTypeID=5) Facturas",
    "ON R.DestinationDocumentID=Facturas.DocumentID INNER JOIN docDocumentCFD ON "
    "Facturas.DocumentID=docDocumentCFD.DocumentID",
    kFacturasProFin,
};
// Pending documents are type 4 with a Balance above 0. Tipo and cnaturaleza come from the module's
// FinancialAffectation parameter: '1' gives 'C' and 0, '-1' gives 'A' and 1, and any other value
// gives a NULL Tipo and 0. The last line again ends at "=" for the caller's customer identifier.
constexpr std::string_view kPendientesPro[] = {
    "SELECT     m.DocumentItemID cidmovimiento,",
    "           d.BusinessEntityID   CIDCLIENTEPROVEEDOR,",
    "           dm.ModuleName CDESCRIPCION,",
    "           d. DepotID CIDALMACEN,",
    "           a.DepotName CNOMBREALMACEN,",
    "           case P.Value when '1' then 'C' when '-1' then 'A' end as Tipo,",
    "           case P.Value when '1' then 0 when '-1'  then 1 ELSE 0 end cnaturaleza,",
    "           d.DocumentID ciddocumento,",
    "           d.DateDocument CFECHA,",
    "           m.Total CTOTAL",
    "from docDocument D",
    "INNER JOIN engModule dm  on d.ModuleID= dm.ModuleID",
    "INNER JOIN docDocumentItem m on d.DocumentID=m.DocumentID",
    "LEFT JOIN orgDepot a on d.DepotID= a.DepotID",
    "INNER JOIN engModuleParameter P on d.ModuleID=p.ModuleID",
    "WHERE d.DocumentTypeID=4 AND d.Balance>0 AND d.CancelledOn IS NULL and d.DeletedOn IS NULL AND m.DeletedOn IS "
    "NULL",
    "and p.ParameterKey='FinancialAffectation' AND d.BusinessEntityID=",
};
// CTIPODIRECCION is 0 for the address named 'Dirección fiscal' and 1 for the rest. CTIPOCATALOGO
// is the constant 1. Premium columns with no Pro source, such as the phones and e-mail, come back
// as empty texts.
constexpr std::string_view kDomiciliosPro[] = {
    "SELECT   orgAddressDetail.AddressDetailID CIDDIRECCION,     dbo.orgAddress.BusinessEntityID CIDCATALOGO, 1 "
    "CTIPOCATALOGO,CASE WHEN  dbo.orgAddress.AddressName ='Dirección fiscal' THEN 0 ELSE 1 END CTIPODIRECCION ,",
    " dbo.orgAddressDetail.Street CNOMBRECALLE, dbo.orgAddressDetail.ExtNumber CNUMEROEXTERIOR, "
    "dbo.orgAddressDetail.IntNumber CNUMEROINTERIOR,dbo.orgAddressDetail.City CCOLONIA ,dbo.orgAddressDetail.ZipCode "
    "CCODIGOPOSTAL",
    " , '' CTELEFONO1,'' CTELEFONO2,'' CTELEFONO3,'' CTELEFONO4, '' CEMAIL,'' CEMAIL, '' CDIRECCIONWEB, "
    "engRefCountry.CountryName CPAIS,",
    " dbo.orgAddressDetail.StateProvince CESTADO, dbo.orgAddressDetail.Municipality CCIUDAD, orgAddressDetail.Comments "
    "CTEXTOEXTRA,'' CTIMESTAMP,dbo.orgAddressDetail.Municipality CMUNICIPIO,'' CSUCRSAL",
    "FROM            dbo.orgAddress INNER JOIN",
    "                         dbo.orgAddressDetail ON dbo.orgAddress.AddressDetailID = "
    "dbo.orgAddressDetail.AddressDetailID",
    "\t\t\t\t\t\t INNER JOIN engRefCountry ON orgAddressDetail.CountryID=engRefCountry.CountryID",
    "where orgAddress.DeletedOn is null and orgAddressDetail.DeletedOn is null and BusinessEntityID =",
};

// The lines, each followed by CR LF.
std::string Lineas(std::span<const std::string_view> pLineas) {
  // Example: {"a", "b"} gives "a\r\nb\r\n". Because the last line ends in CR LF too, a detector
  // matches only when the caller's text breaks the line after the detector's last line.
  std::string texto;
  for (std::string_view linea : pLineas) (texto += linea) += "\r\n";
  return texto;
}

// The same lines with a blank at the end of the last one.
std::string ConBlancoFinal(std::string pLineas) { return pLineas.insert(pLineas.size() - 2, " "); }

// An exact, case-sensitive search, so blanks and line endings must match character for character.
bool Contiene(const std::string& pTexto, const std::string& pParte) { return pTexto.find(pParte) != std::string::npos; }

}  // namespace

// The tests run in a fixed order and the first hit returns: units, taxes, stamped invoices,
// pending documents, then addresses. A text holding several known queries therefore gets only the
// first one's translation.
std::string TraduceComercialPro(const std::string& pConsulta) {
  if (pConsulta.find(kUnidades) != std::string::npos) return std::string(kUnidadesPro);
  if (pConsulta.find(kImpuestos) != std::string::npos) return std::string(kImpuestosPro);
  const std::string facturas = Lineas(kFacturasTimbradas);
  if (Contiene(pConsulta, facturas)) {
    // Each occurrence of the first form becomes the Pro text. The value that followed it stays
    // after the Pro text's last CR LF.
    const std::string traducida = Sustituye(facturas, Lineas(kFacturasTimbradasPro), pConsulta);
    // The second form is replaced in the result only when the first form was found. A text holding
    // only the second form falls through to the tests below.
    return Sustituye(Lineas(kFacturasTimbradas2), Lineas(kFacturasTimbradas2Pro), traducida);
  }
  // Callers write the pending-documents query with or without a blank after
  // its last "=": either form is translated.
  const std::string pendientes = Lineas(kPendientesDetector);
  // The blank goes before the final CR LF, as in "...CIDCLIENTEPROVEEDOR = \r\n". Neither form is
  // contained in the other, so both can be tested independently.
  const std::string pendientesConBlanco = ConBlancoFinal(pendientes);
  if (Contiene(pConsulta, pendientes) || Contiene(pConsulta, pendientesConBlanco)) {
    const std::string pro = Lineas(kPendientesPro);
    // The blank form is replaced first, then the plain one. Both map to the same Pro text, so the
    // blank is dropped, and a text holding both forms has every occurrence translated.
    return Sustituye(pendientes, pro, Sustituye(pendientesConBlanco, pro, pConsulta));
  }
  const std::string domicilios = Lineas(kDomicilios);
  // Only the one-line Premium address query followed by CR LF is replaced. The customer id after
  // it stays on the next line.
  if (Contiene(pConsulta, domicilios)) return Sustituye(domicilios, Lineas(kDomiciliosPro), pConsulta);
  return pConsulta;
}

}  // namespace quorvex
