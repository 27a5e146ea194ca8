/*
 * Exercises TServerMethodsSync against an embedded SQLite installation. Each test sets the global
 * current and previous tokens and the stored settings in SetUp, then calls ValidaToken with text
 * made of a nine-character token, a one-digit type and a company name, and checks what
 * EmpresaActual holds afterwards. Further tests cover the SQL console, the rate-limited log of
 * refused tokens, the Congelado flag that blocks checks, the fixed codes accepted by ValidaIP,
 * first-token generation and shutdown requests. Every test starts from the same two empty company
 * databases, and TearDown clears any termination hook a test installed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>

#include "core/Bitacora.h"
#include "core/Registro.h"
#include "core/SyncServermethods.h"
#include "core/Terminacion.h"
#include "core/Token.h"
#include "core/Version.h"
#include "db/CadenaConexion.h"
#include "tests/BaseEmpresaPrueba.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex {
namespace {

// Current and previous tokens placed in the global TokenAcceso; later tests show ValidaToken
// accepts either one.
constexpr const char* kActual = "111111111";
constexpr const char* kAnterior = "222222222";

// An installation on the embedded back end with two empty company databases.
class MetodosServidor : public pruebas::ConDirectorioTemporal {
 protected:
  // The data folder must exist before CreaBase writes into it. The three settings name SQLite as
  // provider and the folder as server, and give the base path that Directorio() joins to the
  // company name: "/empresas" with "adDemo" gives "/empresas/adDemo".
  void SetUp() override {
    TokenAcceso::Global().Fija(kActual, kAnterior);
    datos_ = directorio_.Ruta() / "datos";
    std::filesystem::create_directory(datos_);
    // A company database is a file named <empresa>.db in the data folder; a name with no such file
    // gets no connection.
    for (const char* empresa : {"adDemo", "otra"}) CreaBase(datos_ / (std::string(empresa) + ".db"));
    GuardaDatoRegestry("Provider", "SQLite");
    GuardaDatoRegestry("ServidorDB", datos_.string());
    GuardaDatoRegestry("RutaEmpresas", "/empresas");
  }
  // Clears the hook installed with FijaTerminacion, so no lambda that captures a test's local
  // variable outlives that test.
  void TearDown() override { FijaTerminacion(nullptr); }

  // Creates a real SQLite file holding one table t. The console test counts rows in t, and the
  // connection tests need an existing file.
  static void CreaBase(const std::filesystem::path& archivo) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(archivo.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "create table t(x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }

  // Joins every file in the temporary root whose name starts with BitacoraSync, so a test can
  // search the log without knowing its dated file name.
  std::string Bitacora() const {
    std::string todo;
    for (const auto& e : std::filesystem::directory_iterator(directorio_.Ruta())) {
      if (e.path().filename().string().starts_with("BitacoraSync")) {
        std::ifstream f(e.path());
        todo += std::string(std::istreambuf_iterator<char>(f), {});
      }
    }
    return todo;
  }

  std::filesystem::path datos_;
  // One instance per test. It keeps the current company between ValidaToken calls, and the reuse
  // test depends on that.
  TServerMethodsSync metodos_;
};

// Type digit 2 selects TipoSistema::Comercial. The spaces around the name are dropped for Nombre
// and Directorio, while the expected connection string has a space after Initial Catalog=.
TEST_F(MetodosServidor, UnTokenValidoApuntaLaConexionALaEmpresa) {
  ASSERT_TRUE(metodos_.ValidaToken(std::string(kActual) + "2  adDemo "));
  EXPECT_EQ(metodos_.EmpresaActual().Tipo(), TipoSistema::Comercial);
  EXPECT_EQ(metodos_.EmpresaActual().Nombre(), "adDemo");
  EXPECT_EQ(metodos_.EmpresaActual().Directorio(), "/empresas/adDemo");
  EXPECT_NE(metodos_.EmpresaActual().Conexion(), nullptr);
  EXPECT_EQ(metodos_.EmpresaActual().Cadena(),
            "Provider=SQLite;Persist Security Info=True;Password=;User ID=;Initial Catalog= adDemo;Data Source=" +
                datos_.string());
}

// Validating the same company with the other accepted token must keep the very same Conexion
// pointer; switching to another company must replace it.
TEST_F(MetodosServidor, LaMismaEmpresaReutilizaLaConexionYOtraLaReemplaza) {
  ASSERT_TRUE(metodos_.ValidaToken(std::string(kActual) + "2adDemo"));
  db::Conexion* primera = metodos_.EmpresaActual().Conexion();
  ASSERT_TRUE(metodos_.ValidaToken(std::string(kAnterior) + "2adDemo"));
  EXPECT_EQ(metodos_.EmpresaActual().Conexion(), primera) << "same database: no reconnect";

  ASSERT_TRUE(metodos_.ValidaToken(std::string(kActual) + "2otra"));
  EXPECT_NE(metodos_.EmpresaActual().Conexion(), nullptr);
  EXPECT_EQ(metodos_.EmpresaActual().Directorio(), "/empresas/otra");
  EXPECT_NE(metodos_.EmpresaActual().Cadena().find("Initial Catalog= otra;"), std::string::npos);
}

// The company name is the caller's: whatever it holds, it names the
// database and nothing else of the connection.
TEST_F(MetodosServidor, ElNombreDeEmpresaNoCambiaOtraParteDeLaConexion) {
  // Each name holds a separator or a quote that could end the catalog value early. Reading the
  // string back with LeeCadenaConexion must still give the whole name as catalog, the stored
  // provider and source, and an empty user and password.
  for (const std::string nombre : {"adDemo;Provider=Otro", "adDemo;Data Source=/", "otra;User ID=sa;Password=x",
                                   "\"adDemo\"", "'adDemo", "adDemo\";Provider=\"Otro", "adDemo;"}) {
    ASSERT_TRUE(metodos_.ValidaToken(std::string(kActual) + "2" + nombre)) << nombre;
    const db::CadenaConexion partes = db::LeeCadenaConexion(metodos_.EmpresaActual().Cadena());
    EXPECT_EQ(partes.catalogo, nombre);
    EXPECT_EQ(partes.proveedor, "SQLite") << nombre;
    EXPECT_EQ(partes.origen, datos_.string()) << nombre;
    EXPECT_EQ(partes.usuario, "") << nombre;
    EXPECT_EQ(partes.contrasena, "") << nombre;
    // None of these names matches a file in the data folder, so no connection opens.
    EXPECT_EQ(metodos_.EmpresaActual().Conexion(), nullptr) << nombre << ": no such database";
  }
}

// Configuration values reach the connection string as they are stored.
TEST_F(MetodosServidor, UnValorDeConfiguracionConPuntoYComaSigueSiendoUnValor) {
  // A folder whose name contains a semicolon. The connection still opens in it, so the Data Source
  // value is not cut at the semicolon.
  const auto carpeta = directorio_.Ruta() / "em;presas";
  std::filesystem::create_directory(carpeta);
  CreaBase(carpeta / "adDemo.db");
  GuardaDatoRegestry("ServidorDB", carpeta.string());
  ASSERT_TRUE(metodos_.ValidaToken(std::string(kActual) + "2adDemo"));
  EXPECT_NE(metodos_.EmpresaActual().Conexion(), nullptr) << metodos_.EmpresaActual().Cadena();
}

// The uppercase name must reach the same database (same Identidad) and must not create an
// ADDEMO.db file.
TEST_F(MetodosServidor, ElNombreDeLaBaseNoDistingueMayusculas) {
  ASSERT_TRUE(metodos_.ValidaToken(std::string(kActual) + "2adDemo"));
  const std::string identidad = metodos_.EmpresaActual().Conexion()->Identidad();
  ASSERT_TRUE(metodos_.ValidaToken(std::string(kActual) + "2ADDEMO"));
  ASSERT_NE(metodos_.EmpresaActual().Conexion(), nullptr);
  EXPECT_EQ(metodos_.EmpresaActual().Conexion()->Identidad(), identidad);
  EXPECT_FALSE(std::filesystem::exists(datos_ / "ADDEMO.db")) << "never created";
}

// The SQL console runs the caller's own text: it stays on the company
// database. (Were the store reachable, "Congelado" = "S" would hold every
// later call, so nothing is called after the attempts.)
TEST_F(MetodosServidor, LaConsolaSqlNoAlcanzaLaConfiguracionNiOtrosArchivos) {
  const std::string token = std::string(kActual) + "2adDemo";
  // The configuration store is a database file in the temporary root; the console attempts below
  // try to reach it.
  const auto configuracion = directorio_.Ruta() / kArchivoConfiguracion;
  const auto copia = directorio_.Ruta() / "copia.db";
  ASSERT_TRUE(std::filesystem::exists(configuracion));
  GuardaDatoRegestry("Congelado", "N");
  // Counting the rows of the table t made by CreaBase gives one row holding 0.
  EXPECT_EQ(pruebas::Filas(metodos_.DameConsultaSQL(token, "select count(*) from t", "")),
            (std::vector<pruebas::Textos>{{"0"}}))
      << "the company's own tables are open to the console";
  // Three ways out of the company database: copying it to a new file, attaching the configuration
  // store, and writing Congelado through that attachment. Each must answer with a result whose
  // only column is Error.
  for (const std::string& sql : {
           "VACUUM INTO '" + copia.string() + "'",
           "ATTACH DATABASE '" + configuracion.string() + "' AS c",
           std::string("UPDATE c.configuracion SET value = 'S' WHERE name = 'Congelado'"),
       }) {
    auto r = metodos_.DameConsultaSQL(token, sql, "");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(pruebas::Nombres(r), std::vector<std::string>{"Error"}) << sql;
  }
  // Congelado is still N and no copy exists, so none of the three statements took effect.
  EXPECT_EQ(LeeDatoRegestry("Congelado"), "N");
  EXPECT_FALSE(std::filesystem::exists(copia));
}

TEST_F(MetodosServidor, UnaEmpresaInexistenteSeRegistraYNoSeCrea) {
  // The token is good, so the check passes even though noexiste.db is missing; the failure shows
  // only as a null connection and a log line naming the company.
  EXPECT_TRUE(metodos_.ValidaToken(std::string(kActual) + "2noexiste")) << "the check itself still passes";
  EXPECT_EQ(metodos_.EmpresaActual().Conexion(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(datos_ / "noexiste.db"));
  EXPECT_NE(Bitacora().find("noexiste"), std::string::npos);
}

TEST_F(MetodosServidor, TipoCeroVaciaLaConexionYRegistraElFallo) {
  // A type 2 call first fills every field. The type 0 call then clears the connection and its
  // string, keeps the directory from the earlier call and writes to the log.
  ASSERT_TRUE(metodos_.ValidaToken(std::string(kActual) + "2adDemo"));
  EXPECT_TRUE(metodos_.ValidaToken(std::string(kActual) + "0adDemo"));
  EXPECT_EQ(metodos_.EmpresaActual().Conexion(), nullptr);
  EXPECT_EQ(metodos_.EmpresaActual().Cadena(), "");
  EXPECT_EQ(metodos_.EmpresaActual().Directorio(), "/empresas/adDemo") << "left unchanged for type 0";
  EXPECT_FALSE(Bitacora().empty());
}

TEST_F(MetodosServidor, TokenValidoSinEmpresaUsaLaEmpresaUno) {
  // With nothing after the type digit, the company name falls back to "1".
  ASSERT_TRUE(metodos_.ValidaToken(std::string(kActual) + "2"));
  EXPECT_EQ(metodos_.EmpresaActual().Nombre(), "1");
}

TEST_F(MetodosServidor, UnTokenViejoSeRechazaSinTocarLaConexion) {
  // A token that matches neither stored value is refused and opens no connection. VersionSync then
  // answers 0, and with the current token it answers VersionContpaq().
  EXPECT_FALSE(metodos_.ValidaToken("333333333" + std::string("2adDemo")));
  EXPECT_EQ(metodos_.EmpresaActual().Conexion(), nullptr);
  EXPECT_EQ(metodos_.VersionSync("3333333332adDemo"), 0);
  EXPECT_EQ(metodos_.VersionSync(std::string(kActual) + "2adDemo"), VersionContpaq());
}

TEST_F(MetodosServidor, ValidaIPConCodigosMaestros) {
  // Two fixed codes return the current token, and a valid token returns the second argument
  // unchanged. A code with an extra character or an unknown token returns empty text.
  EXPECT_EQ(metodos_.ValidaIP("Garnet58", "abc"), kActual);
  EXPECT_EQ(metodos_.ValidaIP("Rq4TmZw8Lc", "abc"), kActual);
  EXPECT_EQ(metodos_.ValidaIP(std::string(kAnterior) + "2adDemo", "abc"), "abc");
  EXPECT_EQ(metodos_.ValidaIP("Garnet58x", "abc"), "");
  EXPECT_EQ(metodos_.ValidaIP("9999999992adDemo", "abc"), "");
}

TEST_F(MetodosServidor, DameTokenGeneraElPrimerToken) {
  // With both tokens empty, DameToken makes a nine-character token and stores it as token1.
  TokenAcceso::Global().Fija("", "");
  const std::string token = metodos_.DameToken();
  EXPECT_EQ(token.size(), 9u);
  EXPECT_EQ(TokenAcceso::Global().token1(), token);
  EXPECT_EQ(LeeDatoRegestry("RutaToken"), kRutaTokenFija) << "the service address is stored when empty";
}

TEST_F(MetodosServidor, CongeladoDetieneLaVerificacionHastaQueCambia) {
  GuardaDatoRegestry("Congelado", "S");
  // ValidaToken runs on another thread so the test can change the flag while the check waits.
  // After 400 ms the future must still be pending, and once Congelado is N the check finishes and
  // accepts the token.
  auto verificacion = std::async(std::launch::async, [this] { return metodos_.ValidaToken(std::string(kActual) + "2adDemo"); });
  EXPECT_EQ(verificacion.wait_for(std::chrono::milliseconds(400)), std::future_status::timeout);
  GuardaDatoRegestry("Congelado", "N");
  EXPECT_TRUE(verificacion.get());
}

// Inside one call a token checked once is not checked again, so a nested
// method neither re-reads the store nor fails halfway when the token rotates
// mid-call; the next call checks afresh.
TEST_F(MetodosServidor, DentroDeUnaLlamadaElTokenSeVerificaUnaVez) {
  // kAnterior is accepted at first. The rotation inside the block makes 333333333 current and
  // kActual previous, so outside a call this token is no longer accepted.
  const std::string token = std::string(kAnterior) + "2adDemo";
  {
    // Llamada marks one server call on metodos_; the call ends when it is destroyed at the closing
    // brace.
    const TServerMethodsSync::Llamada llamada(metodos_);
    ASSERT_TRUE(metodos_.ValidaToken(token));
    TokenAcceso::Global().Fija("333333333", kActual);
    EXPECT_TRUE(metodos_.ValidaToken(token)) << "the call that began goes on";
    EXPECT_EQ(metodos_.EmpresaActual().Nombre(), "adDemo");
    EXPECT_FALSE(metodos_.ValidaToken("4444444442adDemo")) << "another token is still checked";
  }
  EXPECT_FALSE(metodos_.ValidaToken(token)) << "after the call, the rotated-out token is refused";
  // A fresh Llamada starts with no remembered check, so the token is checked against the rotated
  // values.
  const TServerMethodsSync::Llamada siguiente(metodos_);
  EXPECT_FALSE(metodos_.ValidaToken(token)) << "a new call does not inherit the last one's check";
}

// A flood of refused tokens leaves a few lines naming the caller, not one per call.
TEST_F(MetodosServidor, LosTokensRechazadosSeAnotanConMedida) {
  {
    // While alive, LlamadorEnCurso supplies the caller address that refused-token lines report.
    const LlamadorEnCurso llamador("10.1.2.3");
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(metodos_.ValidaToken("9999999992adDemo"));
  }
  // Opens the log by the name NombreArchivoBitacora gives for the current time.
  std::ifstream bitacora(directorio_.Ruta() / NombreArchivoBitacora(std::chrono::system_clock::now()));
  int rechazos = 0;
  for (std::string linea; std::getline(bitacora, linea);) {
    if (linea.find("Token rechazado") == std::string::npos) continue;
    ++rechazos;
    // Each line ends with the caller and the first twelve characters of the token (nine digits,
    // the type and two letters).
    EXPECT_TRUE(linea.ends_with(" Token rechazado de 10.1.2.3: 9999999992ad")) << linea;
  }
  // 200 refusals must leave between 1 and 10 log lines.
  EXPECT_GE(rechazos, 1);
  EXPECT_LE(rechazos, 10);
}

TEST_F(MetodosServidor, TerminaAplicacionDescongelaYPideTerminarSoloConTokenValido) {
  int solicitudes = 0;
  FijaTerminacion([&] { ++solicitudes; });
  // TerminaAplicacion must reset Congelado to N even for a refused token, but it must call the
  // termination hook only for a valid token.
  GuardaDatoRegestry("Congelado", "S");
  EXPECT_FALSE(metodos_.TerminaAplicacion("9999999992adDemo"));
  EXPECT_EQ(LeeDatoRegestry("Congelado"), "N") << "reset even when the token is refused";
  EXPECT_EQ(solicitudes, 0);
  EXPECT_TRUE(metodos_.TerminaAplicacion(std::string(kActual) + "2adDemo"));
  EXPECT_EQ(solicitudes, 1);
}

}  // namespace
}  // namespace quorvex
