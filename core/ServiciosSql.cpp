// Generic SQL services: the callers' own queries and the company lists of
// the CONTPAQi products.
#include "core/Bitacora.h"
#include "core/ConsultasSql.h"
#include "core/ScriptsReporte.h"
#include "core/SyncServermethods.h"
#include "core/Texto.h"
#include "core/TraduceComercialPro.h"

namespace quorvex {

DataSet TServerMethodsSync::DameConsultaSQL(const std::string& Token, const std::string& pConsulta,
                                            const std::string& pGUIDDSL) {
  // The clients' keep-alive query is a fixed text, not one of their own.
  return ConsultaSql(Token, pConsulta, pGUIDDSL, pConsulta != kConsultaViva);
}

// A token check runs before anything touches the company: it sets empresa_ for the later queries,
// and a rejected token answers nullptr without running any query.
DataSet TServerMethodsSync::ConsultaSql(const std::string& Token, const std::string& pConsulta,
                                        const std::string& pGUIDDSL, bool pLibre) {
  // The keep-alive text is never logged, so the periodic pings do not fill the log.
  if (pConsulta != kConsultaViva) BitacoraM(Token + " " + pConsulta);
  if (!ValidaToken(Token)) return nullptr;
  // A script request is handled before translation and substitution: the family's installer runs,
  // and the caller gets a fixed one-row "Actualizado" answer instead of its own text's result.
  if (const auto tipo = PeticionScrip(pConsulta)) {
    EjecutaScrip(empresa_, *tipo, pGUIDDSL);
    return EjecutaConsulta(empresa_, R"sql(Select "Actualizado" Resultado)sql");
  }
  // Comercial Pro answers the Premium queries its callers send in its own schema.
  const std::string& texto = empresa_.Tipo() == TipoSistema::ComercialPro ? TraduceComercialPro(pConsulta) : pConsulta;
  // Translation comes first, so text produced by TraduceComercialPro also gets both substitutions.
  // Sustituye repeats "$$" until none is left, so "$$$$" becomes "//".
  std::string consulta = Sustituye("$$", "/", texto);
  // With pGUIDDSL "AB", "from v_XXXX_Ventas" becomes "from v_AB_Ventas"; an empty GUID leaves
  // "v__Ventas".
  consulta = Sustituye("_XXXX_", "_" + pGUIDDSL + "_", consulta);
  return pLibre ? EjecutaConsultaLibre(empresa_, consulta) : EjecutaConsulta(empresa_, consulta);
}

DataSet TServerMethodsSync::ListaEmpresas(const std::string& Token, const char* baseGeneral, const char* consulta) {
  // The check reads a token made of the caller's first nine characters, "2" and the general
  // database's name. For example, "ABCDEFGHIJK" with "nomGenerales" gives
  // "ABCDEFGHI2nomGenerales". A shorter token is kept whole.
  return ConsultaSql(Token.substr(0, 9) + "2" + baseGeneral, consulta, "", false);
}

DataSet TServerMethodsSync::GetEmpresasComercialPremium(const std::string& Token) {
  return ListaEmpresas(Token, kBaseGeneralComercial, kEmpresasComercialPremium);
}

DataSet TServerMethodsSync::GetEmpresasContabilidadyBancos(const std::string& Token) {
  return ListaEmpresas(Token, "GeneralesSQL", "Select  Nombre, AliasBDD Base from ListaEmpresas ");
}

DataSet TServerMethodsSync::GetEmpresasNomina(const std::string& Token) {
  return ListaEmpresas(
      Token, "nomGenerales",
      R"sql(Select NombreCorto Nombre, RutaEmpresa Base, GUIDDSL from NOM10000 where RutaEmpresa <> "")sql");
}

DataSet TServerMethodsSync::GetGUIDDSLComercialPremium(const std::string& Token) {
  // No GUID is passed, so any "_XXXX_" in these fixed texts would become "__".
  return ConsultaSql(Token, "Select CGUIDDSL GUIDDSL from admParametros", "", false);
}

DataSet TServerMethodsSync::GetGUIDDSLContabilidadyBancos(const std::string& Token) {
  return ConsultaSql(Token, "Select GUIDDSL from Parametros", "", false);
}

}  // namespace quorvex
