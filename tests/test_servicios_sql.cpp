/*
 * Tests the SQL server methods of TServerMethodsSync against test databases: a Comercial company
 * database, the company list and the payroll general database. Free queries go through
 * DameConsultaSQL with a company token; on failure it returns a one-column "Error" table and logs
 * the error. The tests cover the quote and $$ rewriting, GUID substitution, truncation of the
 * error message, isolation between callers that share pooled connections, token rejection, and the
 * lists read from the general databases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Registro.h"
#include "tests/BaseEmpresaPrueba.h"

namespace quorvex {
namespace {

using pruebas::Filas;
using pruebas::Nombres;

class ServiciosSql : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    ConBaseEmpresa::SetUp();
    // adDemo is the company the token refers to; its agent code holds a slash and its name holds
    // an apostrophe, both of which the quote test depends on.
    Crea("adDemo", "comercial",
         "insert into admParametros (CIDEMPRESA, CGUIDDSL) values (1, 'GUID-AD');"
         "insert into admAgentes (CIDAGENTE, CCODIGOAGENTE, CNOMBREAGENTE) values (1, 'A/1', 'Ana O''Neil');");
    // Only "Demo SA" is expected in the Comercial list, so the "(Predeterminada)" row is excluded.
    Crea("CompacWAdmin", "compacwadmin",
         "insert into empresas values (1, '(Predeterminada)', 'C:\\Compac\\Empresas\\Predeterminada');"
         "insert into empresas values (2, 'Demo SA', 'C:\\Compac\\Empresas\\adDemo');");
    // The second payroll company has an empty database name and does not appear in the payroll
    // list.
    Crea("nomGenerales", "nomgenerales",
         "insert into NOM10000 values (1, 'Nómina Demo', 'NomDemo', 'ctNomDemo', 'G-1');"
         "insert into NOM10000 values (2, 'Sin datos', 'Vacia', '', 'G-2');");
  }

  const std::string token_ = "1111111112adDemo";
};

TEST_F(ServiciosSql, LasComillasDoblesSeVuelvenSimples) {
  // Double quotes become single quotes and $$ becomes /, so the query compares against 'A/1'.
  auto r = m_.DameConsultaSQL(token_, R"(select CNOMBREAGENTE from admAgentes where CCODIGOAGENTE = "A$$1")", "");
  EXPECT_EQ(Filas(r), (std::vector<std::vector<std::string>>{{"Ana O'Neil"}})) << "$$ stands for /";
}

TEST_F(ServiciosSql, ElMarcadorDeGuidSeSustituyeUnaVez) {
  // The third argument replaces XXXX in the query. That replacement itself contains XXXX, and the
  // result shows a single pass.
  auto r = m_.DameConsultaSQL(token_, R"(select "x_XXXX_y" as g)", "_XXXX_");
  EXPECT_EQ(Filas(r), (std::vector<std::vector<std::string>>{{"x__XXXX__y"}}));
}

TEST_F(ServiciosSql, UnaConsultaErroneaDaLaTablaError) {
  auto r = m_.DameConsultaSQL(token_, "select nada from ningunatabla", "");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Nombres(r), std::vector<std::string>{"Error"});
  const auto filas = Filas(r);
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_NE(filas[0][0].find("ningunatabla"), std::string::npos);
  // The message names the missing table and ends with a space followed by the query text.
  EXPECT_TRUE(filas[0][0].ends_with(" select nada from ningunatabla")) << filas[0][0];
  EXPECT_NE(LeeDatoRegestry("Ultimo error ").find("ningunatabla"), std::string::npos) << "the failure is logged";
}

// 255 characters, not bytes: a cut inside a two-byte "ñ" would leave a lone lead byte.
TEST_F(ServiciosSql, ElMensajeDeErrorSeCortaA255Caracteres) {
  // 400 two-byte characters placed after zero, one or two x's move the cut point relative to the
  // byte pairs.
  std::string enes;
  for (int i = 0; i < 400; ++i) enes += "ñ";
  for (const std::string& relleno : {std::string(400, 'x'), "x" + enes, "xx" + enes}) {
    const auto filas = Filas(m_.DameConsultaSQL(token_, "select " + relleno + " from nada", ""));
    ASSERT_EQ(filas.size(), 1u);
    const std::string& texto = filas[0][0];
    // Counts bytes that are not UTF-8 continuation bytes, which equals the number of characters:
    // exactly 255.
    EXPECT_EQ(std::count_if(texto.begin(), texto.end(), [](char b) { return (b & 0xC0) != 0x80; }), 255);
    // Each 0xC3 lead byte of ñ is matched by its 0xB1, so no character is split.
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\xC3'), std::count(texto.begin(), texto.end(), '\xB1'));
  }
}

TEST_F(ServiciosSql, UnaSentenciaSinFilasSeEjecutaPeroDaError) {
  // The insert still takes effect even though it returns the Error table, as the count of 2 shows.
  auto r = m_.DameConsultaSQL(token_, R"(insert into admAgentes (CIDAGENTE, CCODIGOAGENTE) values (2, "A2"))", "");
  EXPECT_EQ(Nombres(r), std::vector<std::string>{"Error"});
  EXPECT_EQ(Filas(m_.DameConsultaSQL(token_, "select count(*) from admAgentes", "")),
            (std::vector<std::vector<std::string>>{{"2"}}));
}

// Connections are reused once a call gives them back; what one caller's
// text left on its connection must not act on another caller's calls.
TEST_F(ServiciosSql, LoQueDejaUnLlamadorNoAlcanzaAOtro) {
  // A temp trigger belongs to its connection; if it survived the handoff, it would rename the
  // agent inserted by the next caller.
  m_.DameConsultaSQL(token_,
                     "create temp trigger altera after insert on admAgentes begin"
                     " update admAgentes set CNOMBREAGENTE = 'alterado' where CIDAGENTE = new.CIDAGENTE; end",
                     "");
  // Hands the connection back for reuse, so otro may receive this same connection.
  m_.SueltaConexion();
  TServerMethodsSync otro;
  otro.DameConsultaSQL(
      token_, R"(insert into admAgentes (CIDAGENTE, CCODIGOAGENTE, CNOMBREAGENTE) values (2, "A2", "Beto"))", "");
  otro.SueltaConexion();
  EXPECT_EQ(Consulta("adDemo", "select CNOMBREAGENTE from admAgentes where CIDAGENTE = 2"),
            (std::vector<std::map<std::string, std::string>>{{{"CNOMBREAGENTE", "Beto"}}}));

  // A temporary view of the same name would hide the company's table from the listings.
  m_.DameConsultaSQL(token_, "create temp view admAgentes as select * from main.admAgentes where 0 = 1", "");
  m_.SueltaConexion();
  // Both agents are listed, so the temp view created by m_ is not visible to otro's listing.
  EXPECT_EQ(pruebas::Columna(otro.GetAgentes(token_), "CCODIGOAGENTE"), (std::vector<std::string>{"A/1", "A2"}));
}

TEST_F(ServiciosSql, TokenRechazadoNoEjecutaNada) {
  // A token that is rejected yields nullptr rather than an Error table, both for queries and for
  // lists.
  EXPECT_EQ(m_.DameConsultaSQL("9999999992adDemo", "select 1", ""), nullptr);
  EXPECT_EQ(m_.GetEmpresasNomina("999999999"), nullptr);
  EXPECT_EQ(m_.GetGUIDDSLComercialPremium("9999999992adDemo"), nullptr);
}

TEST_F(ServiciosSql, SinInstaladorLosScriptsDeReportesNoEstanDisponibles) {
  // "Scrip Nomina" is a command rather than SQL, and it throws when no installer is present.
  EXPECT_THROW(m_.DameConsultaSQL(token_, "Scrip Nomina", ""), std::runtime_error);
}

TEST_F(ServiciosSql, ListasDeEmpresasDesdeLaBaseGeneral) {
  // A token for another company still lists Demo SA, so this list does not depend on the company
  // in the token.
  auto comercial = m_.GetEmpresasComercialPremium("1111111115otraempresa");
  EXPECT_EQ(Nombres(comercial), (std::vector<std::string>{"Nombre", "Base"}));
  EXPECT_EQ(Filas(comercial), (std::vector<std::vector<std::string>>{{"Demo SA", "adDemo"}}));

  // Two adjacent literals form one token string.
  auto nomina = m_.GetEmpresasNomina("222222222" "2adDemo");
  EXPECT_EQ(Nombres(nomina), (std::vector<std::string>{"Nombre", "Base", "GUIDDSL"}));
  EXPECT_EQ(Filas(nomina), (std::vector<std::vector<std::string>>{{"NomDemo", "ctNomDemo", "G-1"}}));
}

TEST_F(ServiciosSql, GuidDeLaEmpresaDelToken) {
  EXPECT_EQ(Filas(m_.GetGUIDDSLComercialPremium(token_)), (std::vector<std::vector<std::string>>{{"GUID-AD"}}));
  auto contabilidad = m_.GetGUIDDSLContabilidadyBancos(token_);
  // A Comercial database lacks the Parametros table, so the Contabilidad GUID comes back as the
  // Error table.
  EXPECT_EQ(Nombres(contabilidad), std::vector<std::string>{"Error"}) << "no Parametros table in a Comercial database";
}

}  // namespace
}  // namespace quorvex
