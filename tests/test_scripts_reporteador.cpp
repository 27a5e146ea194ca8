// The report-script installer behind DameConsultaSQL's "Scrip" requests,
// against a local fake of the maker's directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/ClienteHttp.h"
#include "config/ScriptsReporteador.h"
#include "core/Registro.h"
#include "hosting/http/Certificado.h"
#include "tests/BaseEmpresaPrueba.h"
#include "tests/ServicioFalsoPrueba.h"

namespace quorvex {
namespace {

using pruebas::Filas;
using pruebas::RespuestaFalsa;
using pruebas::ServicioFalso;
using pruebas::SobreResultado;

// Escapes only &, < and >, one character at a time, which is enough for element text. "a<b&c"
// becomes "a&lt;b&amp;c", and an inserted "&amp;" is never escaped again because each input
// character is handled once.
std::string EscapaXml(const std::string& texto) {
  std::string r;
  for (const char c : texto) {
    if (c == '&')
      r += "&amp;";
    else if (c == '<')
      r += "&lt;";
    else if (c == '>')
      r += "&gt;";
    else
      r += c;
  }
  return r;
}

// The directory's answer carrying these members.
std::string Respuesta(const std::vector<std::pair<std::string, std::string>>& miembros) {
  std::string resultado;
  // Members are written in the given order as <nombre>text</nombre>. Only the text is escaped, so
  // each nombre must already be a valid element name.
  for (const auto& [nombre, texto] : miembros) resultado += "<" + nombre + ">" + EscapaXml(texto) + "</" + nombre + ">";
  // The joined members become the result of the ObtenerScriptsReporteador operation through
  // SobreResultado.
  return SobreResultado("ObtenerScriptsReporteador", resultado);
}

std::string Lee(const std::filesystem::path& ruta) {
  // Binary mode keeps every "\n" exactly as written, so the report can be compared byte for byte
  // with the expected text.
  std::ifstream archivo(ruta, std::ios::binary);
  std::ostringstream texto;
  texto << archivo.rdbuf();
  return texto.str();
}

// Companies of the four families, each with its GUID, a directory that the
// installation trusts, and the installer installed as the program installs it.
class ScriptsReporteador : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    // The base fixture runs first so that directorio_ and the company databases exist before the
    // certificate and the registry values are written.
    ConBaseEmpresa::SetUp();
    GeneraCertificadoAutofirmado(directorio_.Ruta());
    // ArchivoCA points at the self-signed certificate just generated, so the installer can reach
    // the fake directory over its connection.
    GuardaDatoRegestry("ArchivoCA", (directorio_.Ruta() / kArchivoCertificado).string());
    // S-01 is the IdMirantSync that the first test expects in the request body; the last test
    // blanks it.
    GuardaDatoRegestry("IdMirantSync", "S-01");
    // Each family keeps its GUID in its own table: GAD here and GCT for contabilidad. For
    // nomgenerales it is the first NOM10000 row's G1, which wins over the second row's G2.
    Crea("adDemo", "comercial", "insert into admParametros (CIDEMPRESA, CGUIDDSL) values (1, 'GAD');");
    Crea("ctDemo", "contabilidad", "insert into Parametros (Id, GUIDDSL) values (1, 'GCT');");
    Crea("nomGenerales", "nomgenerales",
         "insert into NOM10000 values (1, 'Nómina Demo', 'NomDemo', 'ctNomDemo', 'G1');"
         "insert into NOM10000 values (2, 'Otra', 'Otra', 'ctOtra', 'G2');");
    // proDemo gets no GUID table, so a Pro request has to take its GUID from the caller's
    // argument.
    Crea("proDemo", "comercialpro", "");
    // Makes the real installer the handler for "Scrip" requests; TearDown clears it again after
    // each test.
    FijaInstaladorScripts(InstalaScriptsReporteador);
  }
  void TearDown() override { FijaInstaladorScripts({}); }

  // A fake directory answering respuesta, made the installation's directory.
  std::unique_ptr<ServicioFalso> Directorio(RespuestaFalsa respuesta) {
    // The fake serves from the same directory as the certificate, and RutaToken is set to its
    // address so the installer's request goes there. Each test keeps the returned object to
    // inspect Recibidas.
    auto directorio = std::make_unique<ServicioFalso>(directorio_.Ruta(), std::move(respuesta));
    GuardaDatoRegestry("RutaToken", directorio->Direccion("/CorvaneWSCONTPAQ/WsPutToken.asmx"));
    return directorio;
  }
  bool HayTabla(const std::string& base, const std::string& tabla) {
    // True when sqlite_master has a row of type 'table' with exactly that name.
    return !Consulta(base, "select name from sqlite_master where type = 'table' and name = '" + tabla + "'").empty();
  }
  std::vector<std::string> Reportes() const {
    std::vector<std::string> nombres;
    // Every file whose name begins with "Scrip" counts as a report. The listing's order is
    // unspecified, so the tests only compare it with zero names or one.
    for (const auto& e : std::filesystem::directory_iterator(directorio_.Ruta()))
      if (e.path().filename().string().starts_with("Scrip")) nombres.push_back(e.path().filename().string());
    return nombres;
  }
};

TEST_F(ScriptsReporteador, NominaEjecutaCadaSentenciaYLaReporta) {
  // Only the Nominas member should run; ComercialPremium is there to show that the other members
  // are ignored.
  const auto directorio =
      Directorio({.cuerpo = Respuesta({{"Nominas",
                                        "create table rep_XXXX_ (ruta text)\n-GO-\n"
                                        "insert into rep_XXXX_ values (\"a$$b\")\n-GO-\n"
                                        "insert into falta values (1)\n-GO-\n"
                                        "insert into rep_XXXX_ values (\"c\")\n-GO-\n"
                                        "insert into rep_XXXX_ values (\"sin separador\")\n"},
                                       {"ComercialPremium", "create table otra (x int)\n-GO-\n"}})});

  // The third argument plays no part for a Nomina request, because the GUID comes from the
  // company's own NOM10000 table.
  const auto r = m_.DameConsultaSQL(pruebas::TokenDe(2, "nomGenerales"), "Scrip Nomina", "ignorado");
  ASSERT_NE(r, nullptr);
  // One statement fails, yet the caller still gets a single Resultado column holding
  // "Actualizado".
  EXPECT_EQ(pruebas::Nombres(r), std::vector<std::string>{"Resultado"});
  EXPECT_EQ(Filas(r), (std::vector<std::vector<std::string>>{{"Actualizado"}}));

  // The first row's GUID; "$$" is "/"; a failing statement does not stop the run; the tail is not run.
  EXPECT_EQ(Consulta("nomGenerales", "select ruta from rep_G1_"),
            (std::vector<std::map<std::string, std::string>>{{{"ruta", "a/b"}}, {{"ruta", "c"}}}));
  // The ComercialPremium member's table was never created.
  EXPECT_FALSE(HayTabla("nomGenerales", "otra"));

  // The Nominas member's report goes to ScripNominas.txt in the installation's directory.
  const std::string reporte = Lee(directorio_.Ruta() / "ScripNominas.txt");
  // Each statement keeps the line breaks around it, and is followed by its failure or nothing.
  const std::string antes =
      "create table rep_G1_ (ruta text)\n\n\n"
      "\ninsert into rep_G1_ values (\"a/b\")\n\n\n"
      "\ninsert into falta values (1)\n\n";
  // Splitting on "-GO-" gives pieces such as "\ninsert into falta values (1)\n", with XXXX_
  // already replaced by G1_ and $$ by /. A piece that succeeds is written followed by "\n\n". One
  // that fails is followed by "\n", the error, a space, the piece again and "\n". That is why the
  // failing statement closes antes and also opens despues.
  const std::string despues = " \ninsert into falta values (1)\n\n\ninsert into rep_G1_ values (\"c\")\n\n\n";
  ASSERT_TRUE(reporte.starts_with(antes)) << reporte;
  ASSERT_TRUE(reporte.ends_with(despues)) << reporte;
  // The slice between antes and despues is the error text alone, and it only has to name the
  // missing table.
  EXPECT_NE(reporte.substr(antes.size(), reporte.size() - antes.size() - despues.size()).find("falta"),
            std::string::npos)
      << "the failure's message";
  // Text after the last "-GO-" is not a piece, so "sin separador" is neither run nor reported.
  EXPECT_EQ(reporte.find("sin separador"), std::string::npos);

  // One request per installation, carrying the integrator's code and key and the IdMirantSync
  // saved in SetUp.
  ASSERT_EQ(directorio->Recibidas().size(), 1u);
  EXPECT_NE(directorio->Recibidas()[0].cuerpo.find("<CodigoIntegrador>Kd7WqRn2Hx</CodigoIntegrador>"
                                                   "<ClaveIntegrador>Lm3TfYw8ZcQe4Ju</ClaveIntegrador>"
                                                   "<IdMirantSync>S-01</IdMirantSync>"),
            std::string::npos);
}

TEST_F(ScriptsReporteador, CadaPeticionTomaSuScriptSuGuidYSuArchivo) {
  const auto directorio = Directorio({.cuerpo = Respuesta({
                                          {"ComercialPremium", "create table premium_XXXX_ (x int)\n-GO-\n"},
                                          {"ContabilidadyBancos", "create table conta_XXXX_ (x int)\n-GO-\n"},
                                          {"Nominas", "create table nomina_XXXX_ (x int)\n-GO-\n"},
                                          {"ComercialPro", "create table pro_XXXX_ (x int)\n-GO-\n"},
                                      })});
  struct Caso {
    const char* peticion;
    int tipoSistema;
    const char* base;
    const char* tabla;
    const char* archivo;
  };
  // Each case pairs a request and a company with the table its script must create and the single
  // report file it must leave.
  const Caso casos[] = {
      {"Scrip Premium", 2, "adDemo", "premium_GAD_", "ScripComercialPremium.txt"},
      {"Scrip Contabilidad", 2, "ctDemo", "conta_GCT_", "ScripContabilidadyBancos.txt"},
      {"Scrip Nomina", 2, "nomGenerales", "nomina_G1_", "ScripNominas.txt"},
      {"Scrip Pro", 5, "proDemo", "pro_GPRO_", "ScripComercialPro.txt"},  // the caller's GUID
      {"Scrip Nomina y Scrip Premium", 2, "adDemo", "premium_GAD_", "ScripComercialPremium.txt"},
  };
  for (const Caso& caso : casos) {
    // Earlier reports are removed first so that Reportes lists only this case's file.
    for (const std::string& reporte : Reportes()) std::filesystem::remove(directorio_.Ruta() / reporte);
    const auto r = m_.DameConsultaSQL(pruebas::TokenDe(caso.tipoSistema, caso.base), caso.peticion, "GPRO");
    EXPECT_EQ(Filas(r), (std::vector<std::vector<std::string>>{{"Actualizado"}})) << caso.peticion;
    EXPECT_TRUE(HayTabla(caso.base, caso.tabla)) << caso.peticion;
    EXPECT_EQ(Reportes(), std::vector<std::string>{caso.archivo}) << caso.peticion;
    // Dropping the table lets the last case, which reuses premium_GAD_, prove it created the table
    // again instead of finding the old one.
    Ejecuta(caso.base, std::string("drop table ") + caso.tabla);
  }
  // Requests are told apart with case: this is an ordinary query, and fails as one.
  EXPECT_EQ(pruebas::Nombres(m_.DameConsultaSQL(pruebas::TokenDe(2, "adDemo"), "scrip premium", "")),
            std::vector<std::string>{"Error"});
  // There is one directory request per case, and the lowercase query adds none.
  EXPECT_EQ(directorio->Recibidas().size(), std::size(casos));
}

// A failure before the statements reaches the caller (status 500 on the
// wire) and runs nothing: no object, no report.
TEST_F(ScriptsReporteador, SinScriptsOSinGuidNoSeEjecutaNada) {
  // The script would create "nunca", so finding that table would mean the statements ran.
  const std::string script = "create table nunca (x int)\n-GO-\n";
  struct Caso {
    const char* nombre;
    RespuestaFalsa respuesta;
    const char* base;
    const char* peticion;
    const char* mensaje;  // what() holds it
  };
  // The cases cover an error text in the answer, which wins even though a script is also present,
  // then a SOAP fault, a company without the GUID table, and a GUID table with no rows. Each
  // message must name its cause.
  const Caso casos[] = {
      {"MensajeError",
       {.cuerpo = Respuesta({{"MensajeError", "Licencia vencida"}, {"ComercialPremium", script}})},
       "adDemo",
       "Scrip Premium",
       "Licencia vencida"},
      {"falla SOAP",
       {.estado = 500,
        .cuerpo = R"(<?xml version="1.0"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
                  "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>Servicio caido"
                  "</faultstring></soap:Fault></soap:Body></soap:Envelope>"},
       "adDemo",
       "Scrip Premium",
       "Servicio caido"},
      {"sin tabla del GUID",
       {.cuerpo = Respuesta({{"ContabilidadyBancos", script}})},
       "adDemo",
       "Scrip Contabilidad",
       "Parametros"},
      {"sin filas del GUID",
       {.cuerpo = Respuesta({{"ComercialPremium", script}})},
       "proDemo",
       "Scrip Premium",
       "admParametros"},
  };
  // proDemo gets an empty admParametros table once, before the loop, so the last case finds the
  // table but no row.
  Ejecuta("proDemo", "create table admParametros (CGUIDDSL text)");
  for (const Caso& caso : casos) {
    // Each case gets its own fake, and RutaToken is pointed at it anew.
    const auto directorio = Directorio(caso.respuesta);
    try {
      m_.DameConsultaSQL(pruebas::TokenDe(2, caso.base), caso.peticion, "");
      // Reaching this line means no exception was thrown, which fails the case.
      ADD_FAILURE() << caso.nombre << ": no exception";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(caso.mensaje), std::string::npos) << caso.nombre << ": " << e.what();
    }
    // Whatever the failure, no statement ran and no report file was written.
    EXPECT_FALSE(HayTabla(caso.base, "nunca")) << caso.nombre;
    EXPECT_TRUE(Reportes().empty()) << caso.nombre;
  }
}

TEST_F(ScriptsReporteador, SinIdentificadorOConTokenRechazadoNoSePreguntaAlDirectorio) {
  const auto directorio =
      Directorio({.cuerpo = Respuesta({{"ComercialPremium", "create table nunca (x int)\n-GO-\n"}})});
  // A token that is refused yields nullptr before the directory is asked anything.
  EXPECT_EQ(m_.DameConsultaSQL("9999999992adDemo", "Scrip Premium", ""), nullptr);
  // With IdMirantSync empty, the request fails with ErrorServicioExterno, again without asking the
  // directory.
  GuardaDatoRegestry("IdMirantSync", "");
  EXPECT_THROW(m_.DameConsultaSQL(pruebas::TokenDe(2, "adDemo"), "Scrip Premium", ""), ErrorServicioExterno);
  EXPECT_TRUE(directorio->Recibidas().empty());
  EXPECT_FALSE(HayTabla("adDemo", "nunca"));
}

}  // namespace
}  // namespace quorvex
