// The Comercial Pro translation of the Premium queries: each rule on the
// exact texts callers send, and through the generic query service of type 5.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "core/TraduceComercialPro.h"
#include "tests/BaseEmpresaPrueba.h"

namespace quorvex {
namespace {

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

// Ends every line with CRLF, so the text ends in "\r\n" and the value the test appends stands on a
// line of its own. The rules match these exact line breaks.
std::string Lineas(std::span<const std::string_view> pLineas) {
  std::string texto;
  for (std::string_view linea : pLineas) (texto += linea) += "\r\n";
  return texto;
}

// The pending-documents query as callers also send it: a blank after its last "=".
std::string ConBlanco(std::string lineas) { return lineas.insert(lineas.size() - 2, " "); }

bool Contiene(const std::string& texto, std::string_view parte) { return texto.find(parte) != std::string::npos; }

// Each case checks three things about the translation: how it begins, a fragment it alone
// contains, and a fragment of the original query that must be gone.
TEST(TraduceComercialPro, CadaReglaTraduceSuConsulta) {
  const struct {
    const char* caso;
    std::string consulta;
    std::string_view inicio;    // how the translation begins
    std::string_view contiene;  // a part only the translation has
    std::string_view noQueda;   // a Premium part that must be gone
  } casos[] = {
      {"unidades", "Select CNOMBREUNIDAD, CCLAVEINT from admUnidadesMedidaPeso order by 1",
       "SELECT DISTINCT CASE WHEN Unit IS NULL", "engRefClaveUnidad.Clave", "order by"},
      {"impuestos",
       "Select CNOMBREIMPUESTO1, CNOMBREIMPUESTO2, CNOMBREIMPUESTO3, CNOMBRERETENCION1, CNOMBRERETENCION2 from "
       "admParametros",
       "Select \"I.V.A\" CNOMBREIMPUESTO1", "\"Retencion I.V.A\" CNOMBRERETENCION2", "admParametros"},
      {"facturas", Lineas(kFacturasTimbradas) + "15", "SELECT  Facturas.DocumentID CIDFOLDIG",
       "ON R.DocumentID=Facturas.SourceDocumentID", "admFoliosDigitales"},
      {"pendientes", Lineas(kPendientesDetector) + "7", "SELECT     m.DocumentItemID cidmovimiento,",
       "and p.ParameterKey='FinancialAffectation' AND d.BusinessEntityID=\r\n7", "admDocumentos"},
      {"pendientes con blanco", ConBlanco(Lineas(kPendientesDetector)) + "7",
       "SELECT     m.DocumentItemID cidmovimiento,", "AND d.BusinessEntityID=\r\n7", "admDocumentos"},
      {"domicilios", Lineas(kDomicilios) + "3", "SELECT   orgAddressDetail.AddressDetailID CIDDIRECCION,",
       "\t\t\t\t\t\t INNER JOIN engRefCountry ON orgAddressDetail.CountryID=engRefCountry.CountryID\r\n",
       "admDomicilios"},
  };
  // In the "pendientes con blanco" case, ConBlanco puts a blank just before the final CRLF, after
  // the last "=". Both spellings must select the same rule and keep the appended value on its own
  // line.
  for (const auto& caso : casos) {
    // The whole query text is translated at once, lines and appended value included.
    const std::string traducida = TraduceComercialPro(caso.consulta);
    // On failure the case name and the full translation are printed, so a mismatch can be located.
    EXPECT_TRUE(traducida.starts_with(caso.inicio)) << caso.caso << ": " << traducida;
    EXPECT_TRUE(Contiene(traducida, caso.contiene)) << caso.caso << ": " << traducida;
    EXPECT_FALSE(Contiene(traducida, caso.noQueda)) << caso.caso << ": " << traducida;
  }
}

TEST(TraduceComercialPro, LasDosFormasDeFacturasTimbradasSeTraducenJuntas) {
  // Both forms, each followed by its value 15, are joined by a UNION line. The second form is
  // replaced only after the first has been found, so both translations must appear and no original
  // table name may remain.
  const std::string consulta = Lineas(kFacturasTimbradas) + "15\r\nUNION\r\n" + Lineas(kFacturasTimbradas2) + "15";
  const std::string traducida = TraduceComercialPro(consulta);
  EXPECT_TRUE(Contiene(traducida, "ON R.DocumentID=Facturas.SourceDocumentID")) << traducida;
  EXPECT_TRUE(Contiene(traducida, "ON R.DestinationDocumentID=Facturas.DocumentID")) << traducida;
  EXPECT_FALSE(Contiene(traducida, "admFoliosDigitales")) << traducida;
  // Each value the caller appended follows its translation on a line of its own.
  EXPECT_TRUE(Contiene(traducida, "WHERE R.DocumentID=\r\n15\r\nUNION\r\n")) << traducida;
  // The second translation ends the text with its value and no trailing line break.
  EXPECT_TRUE(traducida.ends_with("WHERE R.DocumentID=\r\n15")) << traducida;
}

TEST(TraduceComercialPro, LoQueNoCoincideVuelveIgual) {
  // Unknown queries, an empty text, a rule's text broken by LF alone, and the second
  // stamped-invoices form on its own all match no rule and must come back byte for byte.
  for (const std::string& consulta : {std::string("select * from docDocument"), std::string(""),
                                      // a rule's text with other line breaks is another query
                                      std::string("Select * From admDomicilios where CIDCATALOGO =\n3"),
                                      // the second form alone does not select the stamped-invoices rule
                                      Lineas(kFacturasTimbradas2) + "15"})
    EXPECT_EQ(TraduceComercialPro(consulta), consulta);
}

// Supplies m_ and company databases created per test, with helpers to query them and build tokens.
class ConsultaComercialPro : public pruebas::ConBaseEmpresa {};

TEST_F(ConsultaComercialPro, ElServicioDeConsultasTraduceSoloElTipo5) {
  // The "pro" company is created with type comercialpro and no rows. The "premium" company is
  // created with type comercial and a single unit.
  Crea("pro", "comercialpro", "");
  Crea("premium", "comercial", "insert into admUnidadesMedidaPeso (CIDUNIDAD, CNOMBREUNIDAD) values (1, 'Pieza');");
  const std::string impuestos =
      "Select CNOMBREIMPUESTO1, CNOMBREIMPUESTO2, CNOMBREIMPUESTO3, CNOMBRERETENCION1, CNOMBRERETENCION2 from "
      "admParametros";
  // Under a type 5 token the tax query is translated into literal names, so it answers one row
  // even though the pro database holds no parameters.
  auto pro = m_.DameConsultaSQL(pruebas::TokenDe(5, "pro"), impuestos, "");
  EXPECT_EQ(pruebas::Filas(pro),
            (std::vector<pruebas::Textos>{{"I.V.A", "I.E.S.P.S", "Impuesto 3", "Retencion I.S.R", "Retencion I.V.A"}}));
  // Type 2 runs the Premium text as sent.
  auto premium = m_.DameConsultaSQL(pruebas::TokenDe(2, "premium"),
                                    "Select CNOMBREUNIDAD, CCLAVEINT from admUnidadesMedidaPeso", "");
  // The unit's CCLAVEINT was never set and comes back as an empty text.
  EXPECT_EQ(pruebas::Filas(premium), (std::vector<pruebas::Textos>{{"Pieza", ""}}));
}

}  // namespace
}  // namespace quorvex
