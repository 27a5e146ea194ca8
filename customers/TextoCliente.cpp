/*
 * Turns the 121-field customer text into typed values. kCampos gives each field its Comercial
 * Premium column, its conversion type and its AdminPAQ column. LeeCliente splits the text and
 * converts each field through Convierte by its type, and CampoDe finds a field's position from its
 * column name. kCampos is the one order shared by the text, the values array and both column
 * lists, so a field's index means the same thing everywhere.
 */
#include "customers/TextoCliente.h"

#include <cstring>
#include <vector>

#include "core/Texto.h"
#include "documents/escritura/CamposTexto.h"

namespace quorvex {

namespace {

// One-letter aliases keep each row of kCampos on one line.
constexpr auto T = TipoCampoCliente::Texto;
constexpr auto E = TipoCampoCliente::Entero;
constexpr auto D = TipoCampoCliente::Decimal;
constexpr auto F = TipoCampoCliente::Fecha;

// Converts one field by its declared type, so the same kind of text may become an integer, a real,
// a date or stay as it is.
db::Valor Convierte(const std::string& pCampo, TipoCampoCliente pTipo) {
  switch (pTipo) {
    case TipoCampoCliente::Entero:
      // The result is widened to std::int64_t, the integer type a ValoresCliente value holds. Text
      // that is not a whole number gives 0, for example "abc" in field 7, CIDMONEDA.
      return static_cast<std::int64_t>(TextoAEntero(pCampo, 0));
    case TipoCampoCliente::Decimal:
      return TextoAReal(pCampo);
    case TipoCampoCliente::Fecha:
      return FechaDeTexto(pCampo);
    case TipoCampoCliente::Texto:
      break;
  }
  // A Texto field leaves the switch and is kept exactly as sent.
  return pCampo;
}

}  // namespace

// clang-format off
const std::array<CampoCliente, kCamposCliente> kCampos = {{
    {"CCODIGOCLIENTE", T, "ccodigoc01"},
    {"CRAZONSOCIAL", T, "crazonso01"},
    {"CFECHAALTA", F, "cfechaalta"},
    {"CRFC", T, "crfc"},
    {"CCURP", T, "ccurp"},
    {"CDENCOMERCIAL", T, "cdencome01"},
    {"CREPLEGAL", T, "creplegal"},
    {"CIDMONEDA", E, "cidmoneda"},
    {"CLISTAPRECIOCLIENTE", E, "clistapr01"},
    {"CDESCUENTODOCTO", D, "cdescuen01"},
    {"CDESCUENTOMOVTO", D, "cdescuen02"},                        // 10
    {"CBANVENTACREDITO", E, "cbanvent01"},
    {"CIDVALORCLASIFCLIENTE1", E, "cidvalor01"},
    {"CIDVALORCLASIFCLIENTE2", E, "cidvalor02"},
    {"CIDVALORCLASIFCLIENTE3", E, "cidvalor03"},
    {"CIDVALORCLASIFCLIENTE4", E, "cidvalor04"},
    {"CIDVALORCLASIFCLIENTE5", E, "cidvalor05"},
    {"CIDVALORCLASIFCLIENTE6", E, "cidvalor06"},
    {"CTIPOCLIENTE", E, "ctipocli01"},
    {"CESTATUS", E, "cestatus"},
    {"CFECHABAJA", F, "cfechabaja"},                             // 20
    {"CFECHAULTIMAREVISION", F, "cfechaul01"},
    {"CLIMITECREDITOCLIENTE", D, "climitec01"},
    {"CDIASCREDITOCLIENTE", E, "cdiascre01"},
    {"CBANEXCEDERCREDITO", E, "cbanexce01"},
    {"CDESCUENTOPRONTOPAGO", D, "cdescuen03"},
    {"CDIASPRONTOPAGO", E, "cdiaspro01"},
    {"CINTERESMORATORIO", D, "cinteres01"},
    {"CDIAPAGO", E, "cdiapago"},
    {"CDIASREVISION", E, "cdiasrev01"},
    {"CMENSAJERIA", T, "cmensaje01"},                            // 30
    {"CCUENTAMENSAJERIA", T, "ccuentam01"},
    {"CDIASEMBARQUECLIENTE", E, "cdiasemb01"},
    {"CIDALMACEN", E, "cidalmacen"},
    {"CIDAGENTEVENTA", E, "cidagent01"},
    {"CIDAGENTECOBRO", E, "cidagent02"},
    {"CRESTRICCIONAGENTE", E, "crestric01"},
    {"CIMPUESTO1", D, "cimpuesto1"},
    {"CIMPUESTO2", D, "cimpuesto2"},
    {"CIMPUESTO3", D, "cimpuesto3"},
    {"CRETENCIONCLIENTE1", D, "cretenci01"},                     // 40
    {"CRETENCIONCLIENTE2", D, "cretenci02"},
    {"CIDVALORCLASIFPROVEEDOR1", E, "cidvalor07"},
    {"CIDVALORCLASIFPROVEEDOR2", E, "cidvalor08"},
    {"CIDVALORCLASIFPROVEEDOR3", E, "cidvalor09"},
    {"CIDVALORCLASIFPROVEEDOR4", E, "cidvalor10"},
    {"CIDVALORCLASIFPROVEEDOR5", E, "cidvalor11"},
    {"CIDVALORCLASIFPROVEEDOR6", E, "cidvalor12"},
    {"CLIMITECREDITOPROVEEDOR", D, "climitec02"},
    {"CDIASCREDITOPROVEEDOR", E, "cdiascre02"},
    {"CTIEMPOENTREGA", E, "ctiempoe01"},                         // 50
    {"CDIASEMBARQUEPROVEEDOR", E, "cdiasemb02"},
    {"CIMPUESTOPROVEEDOR1", D, "cimpuest01"},
    {"CIMPUESTOPROVEEDOR2", D, "cimpuest02"},
    {"CIMPUESTOPROVEEDOR3", D, "cimpuest03"},
    {"CRETENCIONPROVEEDOR1", D, "cretenci03"},
    {"CRETENCIONPROVEEDOR2", D, "cretenci04"},
    {"CBANINTERESMORATORIO", E, "cbaninte01"},
    {"CCOMVENTAEXCEPCLIENTE", D, "ccomvent01"},
    {"CCOMCOBROEXCEPCLIENTE", D, "ccomcobr01"},
    {"CBANPRODUCTOCONSIGNACION", E, "cbanprod01"},               // 60
    {"CSEGCONTCLIENTE1", T, "csegcont01"},
    {"CSEGCONTCLIENTE2", T, "csegcont02"},
    {"CSEGCONTCLIENTE3", T, "csegcont03"},
    {"CSEGCONTCLIENTE4", T, "csegcont04"},
    {"CSEGCONTCLIENTE5", T, "csegcont05"},
    {"CSEGCONTCLIENTE6", T, "csegcont06"},
    {"CSEGCONTCLIENTE7", T, "csegcont07"},
    {"CSEGCONTPROVEEDOR1", T, "csegcont08"},
    {"CSEGCONTPROVEEDOR2", T, "csegcont09"},
    {"CSEGCONTPROVEEDOR3", T, "csegcont10"},                     // 70
    {"CSEGCONTPROVEEDOR4", T, "csegcont11"},
    {"CSEGCONTPROVEEDOR5", T, "csegcont12"},
    {"CSEGCONTPROVEEDOR6", T, "csegcont13"},
    {"CSEGCONTPROVEEDOR7", T, "csegcont14"},
    {"CTEXTOEXTRA1", T, "ctextoex01"},
    {"CTEXTOEXTRA2", T, "ctextoex02"},
    {"CTEXTOEXTRA3", T, "ctextoex03"},
    {"CFECHAEXTRA", F, "cfechaex01"},
    {"CIMPORTEEXTRA1", D, "cimporte01"},
    {"CIMPORTEEXTRA2", D, "cimporte02"},                         // 80
    {"CIMPORTEEXTRA3", D, "cimporte03"},
    {"CIMPORTEEXTRA4", D, "cimporte04"},
    {"CBANDOMICILIO", E, "cbandomi01"},
    {"CBANCREDITOYCOBRANZA", E, "cbancred01"},
    {"CBANENVIO", E, "cbanenvio"},
    {"CBANAGENTE", E, "cbanagente"},
    {"CBANIMPUESTO", E, "cbanimpu01"},
    {"CBANPRECIO", E, "cbanprecio"},
    {"CTIMESTAMP", T, "ctimestamp"},
    {"CFACTERC01", E, "cfacterc01"},                             // 90
    {"CCOMVENTA", D, "ccomventa"},
    {"CCOMCOBRO", D, "ccomcobro"},
    {"CIDMONEDA2", E, "cidmoneda2"},
    {"CEMAIL1", T, "cemail1"},
    {"CEMAIL2", T, "cemail2"},
    {"CEMAIL3", T, "cemail3"},
    {"CTIPOENTRE", E, "ctipoentre"},
    {"CCONCTEEMA", E, "cconcteema"},
    {"CFTOADDEND", E, "cftoaddend"},
    {"CIDCERTCTE", E, "cidcertcte"},                             // 100
    {"CENCRIPENT", E, "cencripent"},
    {"CBANCFD", E, "cbancfd"},
    {"CTEXTOEXTRA4", T, "ctextoex04"},
    {"CTEXTOEXTRA5", T, "ctextoex05"},
    {"CIMPORTEEXTRA5", D, "cimporte05"},
    {"CIDADDENDA", E, "cidaddenda"},
    {"CCODPROVCO", E, "ccodprovco"},
    {"CENVACUSE", E, "cenvacuse"},
    {"CCON1NOM", T, "ccon1nom"},
    {"CCON1TEL", T, "ccon1tel"},                                 // 110
    {"CQUITABLAN", E, "cquitablan"},
    {"CFMTOENTRE", E, "cfmtoentre"},
    {"CIDCOMPLEM", E, "cidcomplem"},
    {"CDESGLOSAI2", E, "cdesglosai"},
    {"CLIMDOCTOS", E, "climdoctos"},
    {"CSITIOFTP", T, "csitioftp"},
    {"CUSRFTP", T, "cusrftp"},
    {"CMETODOPAG", T, "cmetodopag"},
    {"CNUMCTAPAG", T, "cnumctapag"},
    {"CREGIMFISC", T, nullptr},                                  // 120
}};
// clang-format on

std::size_t CampoDe(const char* pColumna) {
  // A linear search of all 121 entries compares columna case-sensitively and never columnaAdmin:
  // CampoDe("CRFC") gives 3, while CampoDe("crfc"), the AdminPAQ name, gives kCamposCliente.
  for (std::size_t k = 0; k < kCampos.size(); ++k)
    if (std::strcmp(kCampos[k].columna, pColumna) == 0) return k;
  // kCamposCliente equals kCampos.size(), one past the last field, so callers must check for it
  // before indexing.
  return kCamposCliente;
}

// The values are positional; field 120, the fiscal regime, is read like the others although it has
// no AdminPAQ column.
std::optional<ValoresCliente> LeeCliente(const std::string& pDatos) {
  // The "$$" substitution runs on the whole text before splitting, so a "$$" inside any field
  // arrives as "/"; for example "12$$05" becomes "12/05".
  const std::vector<std::string> campos = DivideCampos(Sustituye("$$", "/", pDatos));
  // Any other count, such as 120 or 122 fields, gives nullopt before any field is converted.
  if (campos.size() != kCamposCliente) return std::nullopt;
  ValoresCliente valores;
  // Field k converts by kCampos[k].tipo: field 22, CLIMITECREDITOCLIENTE, turns "1500.5" into the
  // double 1500.5, and field 89, CTIMESTAMP, stays text.
  for (std::size_t k = 0; k < kCamposCliente; ++k) valores[k] = Convierte(campos[k], kCampos[k].tipo);
  return valores;
}

}  // namespace quorvex
