#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "hosting/rest/Rest.h"
#include "tests/CatalogoPrueba.h"
#include "tests/CursorPrueba.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex {
namespace {

namespace http = boost::beast::http;
using pruebas::BuscaPrueba;
using pruebas::gLlamadas;
using pruebas::gMaximoDentro;

class Transporte : public pruebas::ConDirectorioTemporal {
 protected:
  // The call counter is shared by all tests, so it is reset to zero before each one.
  void SetUp() override { gLlamadas = 0; }

  Respuesta Pide(std::string objetivo, http::verb verbo = http::verb::get, std::string cuerpo = {},
                 std::string pragma = {}) {
    return transporte_.Atiende({verbo, objetivo, cuerpo, pragma});
  }
  // Status and body of a call.
  std::pair<int, std::string> Llama(std::string objetivo, http::verb verbo = http::verb::get, std::string cuerpo = {}) {
    Respuesta r = Pide(std::move(objetivo), verbo, std::move(cuerpo));
    return {static_cast<int>(r.http.result_int()), pruebas::CuerpoDe(r)};
  }

  SesionesRest sesiones_;
  // Built from sesiones_, which is declared first and so already exists when this member is
  // constructed.
  TransporteRest transporte_{sesiones_, kPresupuestoTabla, &BuscaPrueba};
};

constexpr const char* kRuta = "/datasnap/rest/TServerMethodsSync/";

std::string Ruta(const std::string& resto) { return kRuta + resto; }
// The message is inserted as is, so an expected message must already carry its JSON escapes, like
// the one with \" for the bad URL encoding.
std::string Error(const std::string& mensaje) { return R"({"error":")" + mensaje + R"("})"; }
std::pair<int, std::string> Ok(const std::string& valor) { return {200, R"({"result":[)" + valor + "]}"}; }

TEST_F(Transporte, ConvierteCadaSegmentoAlTipoDeSuParametro) {
  // %2F decodes inside one segment without splitting it, and %20 gives the space in the date; the
  // double comes back with six decimals.
  EXPECT_EQ(Llama(Ruta("Eco/a%2Fb/-5/2.5/true/2024-05-06%2007:08:09.010")),
            Ok(R"("'a/b'|-5|2.500000|true|2024-05-06 07:08:09.010")"));
  // Each null segment gives the parameter's empty value, which Eco echoes as '', 0, 0.000000,
  // false and 1899-12-30 00:00:00.000.
  EXPECT_EQ(Llama(Ruta("Eco/null/null/null/null/null")), Ok(R"("''|0|0.000000|false|1899-12-30 00:00:00.000")"));
  // The query string plays no part in the call.
  EXPECT_EQ(Llama(Ruta("Suma/40/2?ignorado=1")), Ok("42"));
}

TEST_F(Transporte, LosParametrosSinSegmentoSalenDelCuerpoOSonNull) {
  EXPECT_EQ(Llama(Ruta("Eco/x")), Ok(R"("'x'|0|0.000000|false|1899-12-30 00:00:00.000")"));
  // The body fills the next unfilled parameter, here the integer 7 after the segment x.
  EXPECT_EQ(Llama(Ruta("Eco/x"), http::verb::get, "7"), Ok(R"("'x'|7|0.000000|false|1899-12-30 00:00:00.000")"));
  // A _parameters array fills the remaining parameters in order, converting "true" to a boolean
  // and null to the empty value.
  EXPECT_EQ(Llama(Ruta("Eco/x"), http::verb::get, R"({"_parameters":[7, 1.5, "true"]})"),
            Ok(R"("'x'|7|1.500000|true|1899-12-30 00:00:00.000")"));
  EXPECT_EQ(Llama(Ruta("\"Eco\""), http::verb::post, R"({"_parameters":["y", null, 2]})"),
            Ok(R"("'y'|0|2.000000|false|1899-12-30 00:00:00.000")"));
  // An object that is not the parameter list is the next value.
  EXPECT_EQ(Llama(Ruta("Eco"), http::verb::get, R"({"_parameters":[1],"otro":2})"),
            Ok(R"("'{\"_parameters\":[1],\"otro\":2}'|0|0.000000|false|1899-12-30 00:00:00.000")"));
  // A body of only whitespace adds no parameter.
  EXPECT_EQ(Llama(Ruta("Suma/1/2"), http::verb::get, " \r\n"), Ok("3"));
}

TEST_F(Transporte, RechazaLoQueNoPuedeConvertirOContar) {
  const auto rechazo = [](const std::string& mensaje) { return std::pair<int, std::string>{500, Error(mensaje)}; };
  EXPECT_EQ(Llama(Ruta("Suma/1/x")), rechazo("Cannot convert JSON value x input into Integer"));
  EXPECT_EQ(Llama(Ruta("Suma/1"), http::verb::get, R"("1.5")"),
            rechazo("Cannot convert JSON value 1.5 input into Integer"));
  // Three segments for Suma's two parameters; in the next case one segment plus three listed
  // values make four.
  EXPECT_EQ(Llama(Ruta("Suma/1/2/3")),
            rechazo("Server method Suma consumed only 2 input parameters out of 3. Either call with more parameters "
                    "or change method definition."));
  EXPECT_EQ(Llama(Ruta("Suma/1"), http::verb::get, R"({"_parameters":[2,3,4]})"),
            rechazo("Server method Suma consumed only 2 input parameters out of 4. Either call with more parameters "
                    "or change method definition."));
  EXPECT_EQ(Llama(Ruta("Suma/1"), http::verb::get, "{no es json"),
            rechazo("Message content is not a valid JSON value."));
  // Two JSON values in one body are refused just like a broken one.
  EXPECT_EQ(Llama(Ruta("Suma/1"), http::verb::get, "2 3"), rechazo("Message content is not a valid JSON value."));
  // An undecodable percent escape is answered 400, unlike the other rejections here, which are
  // 500.
  EXPECT_EQ(Llama(Ruta("Suma/1/%G1")), std::pair(400, Error("Invalid URL encoding in path segment \\\"%G1\\\".")));
  EXPECT_EQ(Llama("/datasnap/rest/TServerMethodsSync"),
            rechazo("Invalid request format. /className/methodName and eventual parameters expected."));
  EXPECT_EQ(Llama("/datasnap/rest/TServerMethods1/Suma/1/2"), rechazo("Server class TServerMethods1 not found."));
  EXPECT_EQ(Llama(Ruta("NoExiste")), rechazo("Server method NoExiste not found."));
  EXPECT_EQ(Llama(Ruta("Pendiente/t")), rechazo("El método Pendiente aún no está disponible"));
  // None of these requests reached a method.
  EXPECT_EQ(gLlamadas, 0);
}

// Nesting as deep as a 70 KB body allows; reading or writing it back by
// recursion overflows the stack.
TEST_F(Transporte, UnCuerpoAnidadoDeMasSeRechazaCon400) {
  const auto anida = [](const std::string& abre, const std::string& cierra, std::size_t niveles) {
    std::string cuerpo;
    for (std::size_t i = 0; i < niveles; ++i) cuerpo += abre;
    cuerpo += "1";
    for (std::size_t i = 0; i < niveles; ++i) cuerpo += cierra;
    return cuerpo;
  };
  // Traced: 65 nested arrays, and a _parameters object around 64 arrays (65 levels), are refused,
  // as is the 70000-byte run of opening brackets, which is not even complete JSON, so the depth
  // error wins over the syntax error.
  const std::pair<int, std::string> rechazo{400, Error("El contenido anida arreglos u objetos a más de 64 niveles")};
  for (const std::string& cuerpo : {anida("[", "]", 35000), anida(R"({"a":)", "}", 14000), std::string(70000, '['),
                                    anida("[", "]", 65), R"({"_parameters":)" + anida("[", "]", 64) + "}"})
    EXPECT_EQ(Llama(Ruta("Eco"), http::verb::get, cuerpo), rechazo) << cuerpo.substr(0, 80);
  // Exactly 64 levels are accepted, and the nested text is echoed as the string parameter.
  EXPECT_EQ(Llama(Ruta("Eco"), http::verb::get, anida("[", "]", 64)),
            Ok(R"("')" + anida("[", "]", 64) + R"('|0|0.000000|false|1899-12-30 00:00:00.000")"));
  // Only that last request reached the method.
  EXPECT_EQ(gLlamadas, 1);
}

// Echoed arguments and paths reach the answer UTF-8 and whole past a NUL.
TEST_F(Transporte, LoQueSeEcoaSaleUtf8ValidoYCompleto) {
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(Llama(Ruta("Eco/a%00b%E9c")),
            Ok(R"("'a\u0000b)" + fffd + R"(c'|0|0.000000|false|1899-12-30 00:00:00.000")"));
  EXPECT_EQ(Llama(Ruta("Suma/1/x%00y%C3")),
            std::pair(500, Error(R"(Cannot convert JSON value x\u0000y)" + fffd + " input into Integer")));
  EXPECT_EQ(Llama("/datasnap/x\xE9").second, Error("Resource not found: /datasnap/x" + fffd));
}

TEST_F(Transporte, ElVerboPoneSuPrefijoSalvoConElMetodoEntreComillas) {
  // Without quotes, POST, PUT and DELETE prefix the method name with update, accept and cancel,
  // which the catalog lacks; with quotes, raw or as %22, the name is used as given, and PUT then
  // answers 201.
  EXPECT_EQ(Llama(Ruta("Suma/1/2"), http::verb::post), std::pair(500, Error("Server method updateSuma not found.")));
  EXPECT_EQ(Llama(Ruta("Suma/1/2"), http::verb::put), std::pair(500, Error("Server method acceptSuma not found.")));
  EXPECT_EQ(Llama(Ruta("Suma/1/2"), http::verb::delete_), std::pair(500, Error("Server method cancelSuma not found.")));
  EXPECT_EQ(Llama(Ruta("\"Suma\"/1/2"), http::verb::post), Ok("3"));
  EXPECT_EQ(Llama(Ruta("%22Suma%22/1/2"), http::verb::put), std::pair(201, std::string(R"({"result":[3]})")));
  EXPECT_EQ(Llama(Ruta("\"Suma\"/1/2"), http::verb::delete_), Ok("3"));
  EXPECT_EQ(Llama(Ruta("\"Suma\"/1/2")), Ok("3"));
}

TEST_F(Transporte, OtrosVerbosSon405SinSesionNiLlamada) {
  for (const auto verbo : {http::verb::patch, http::verb::head, http::verb::options}) {
    Respuesta r = Pide(Ruta("\"Eco\"/x"), verbo);
    EXPECT_EQ(r.http.result(), http::status::method_not_allowed);
    // Allow lists the four verbs that are handled.
    EXPECT_EQ(r.http[http::field::allow], "GET, POST, PUT, DELETE");
    EXPECT_EQ(r.http.body(), Error("Unsupported request method " + std::string(http::to_string(verbo)) + "."));
  }
  EXPECT_EQ(gLlamadas, 0);
  // A refused verb creates no session.
  EXPECT_EQ(sesiones_.Cantidad(), 0u);
}

TEST_F(Transporte, UnaExcepcionDelMetodoEsError500ConSuMensaje) {
  EXPECT_EQ(Llama(Ruta("Falla")), std::pair(500, Error("Violación de llave en admDocumentos")));
}

// Nothing is sent before the last row is read, so a failure on the second row
// is answered like one at the start.
TEST_F(Transporte, UnaTablaQueFallaTrasSuPrimeraFilaDaLaTablaError) {
  // TablaRota fails at row 1; because the whole table is read first, the answer is still a 200
  // whose table holds a single Error column with the message.
  EXPECT_EQ(Llama(Ruta("TablaRota")), Ok(R"({"table":[["Error",26,0,0,0,29,29,0,true,false,0,false,false]],)"
                                         R"("Error":["fallo de lectura en la fila 1"]})"));
}

TEST_F(Transporte, UnConjuntoDeDatosSeEnviaComoTabla) {
  Respuesta r = Pide(Ruta("Tabla/2"));
  EXPECT_EQ(r.http.result(), http::status::ok);
  ASSERT_TRUE(r.flujo);
  // The data set is streamed; the length in each description counts characters, 9 for "Almacén 1".
  EXPECT_EQ(pruebas::CuerpoDe(r), R"({"result":[{"table":[["CIDALMACEN",26,0,0,0,1,1,0,true,false,0,false,false],)"
                                  R"(["CNOMBREALMACEN",26,1,0,0,9,9,0,true,false,0,false,false]],)"
                                  R"("CIDALMACEN":["1","2"],"CNOMBREALMACEN":["Almacén 1","Almacén 2"]}]})");
  // With 0 the result is null.
  EXPECT_EQ(Llama(Ruta("Tabla/0")), Ok("null"));
}

TEST_F(Transporte, FueraDeRestNoHayRecurso) {
  // Paths outside /datasnap/rest are answered 404.
  Respuesta r = Pide("/datasnap/tunnel");
  EXPECT_EQ(r.http.result(), http::status::not_found);
  EXPECT_EQ(r.http.body(), Error("Resource not found: /datasnap/tunnel"));
}

TEST_F(Transporte, ElPragmaMantieneLaSesionYSuInstancia) {
  Respuesta primera = Pide(Ruta("Instancia"));
  const std::string pragma(primera.http[http::field::pragma]);
  const auto id = SesionDePragma(pragma);
  ASSERT_TRUE(id);
  // The first answer carries the new id and an expiry of 1200000 ms, that is 20 minutes.
  EXPECT_EQ(pragma, "dssession=" + *id + ",dssessionexpires=1200000");

  Respuesta misma = Pide(Ruta("Instancia"), http::verb::get, {}, "dssession=" + *id);
  EXPECT_EQ(misma.http[http::field::pragma], pragma);
  EXPECT_EQ(misma.http.body(), primera.http.body());

  Respuesta otra = Pide(Ruta("Instancia"));
  EXPECT_NE(SesionDePragma(std::string(otra.http[http::field::pragma])), id);
  EXPECT_NE(otra.http.body(), primera.http.body());
  EXPECT_EQ(sesiones_.Cantidad(), 2u);
}

TEST_F(Transporte, UnaSesionDesconocidaOTerminadaEs403SinLlamarAlMetodo) {
  Respuesta primera = Pide(Ruta("Instancia"));
  const std::string pragma(primera.http[http::field::pragma]);
  sesiones_.TerminaTodas();
  gLlamadas = 0;
  for (const std::string& p : {pragma, std::string("dssession=1.2.3"), std::string("dssession=")}) {
    Respuesta r = Pide(Ruta("Instancia"), http::verb::get, {}, p);
    EXPECT_EQ(r.http.result(), http::status::forbidden);
    EXPECT_EQ(r.http.reason(), "Session has expired");
    EXPECT_EQ(
        r.http.body(),
        R"({"SessionExpired":"The specified session has expired due to inactivity or was an invalid Session ID"})");
    EXPECT_EQ(r.http.count(http::field::pragma), 0u);
  }
  EXPECT_EQ(gLlamadas, 0);
}

TEST_F(Transporte, UnaSesionDesalojadaPorElMaximoEs403ComoUnaCaducada) {
  // A bound of two sessions, on the real clock.
  SesionesRest dos{kCaducidadSesion, &std::chrono::steady_clock::now, kConexionesRetenidas, 2};
  TransporteRest transporte{dos, kPresupuestoTabla, &BuscaPrueba};
  const auto pide = [&](const std::string& pragma) {
    return transporte.Atiende({http::verb::get, Ruta("Instancia"), {}, pragma});
  };
  const std::string vieja(pide({}).http[http::field::pragma]);
  const std::string usada(pide({}).http[http::field::pragma]);
  EXPECT_EQ(pide(usada).http.result(), http::status::ok);
  // usada was used after vieja, so the third session evicts vieja, which is then refused like an
  // expired one while usada keeps working.
  pide({});  // a third session: the idle longest goes
  gLlamadas = 0;
  const Respuesta r = pide(vieja);
  EXPECT_EQ(r.http.result(), http::status::forbidden);
  EXPECT_EQ(r.http.reason(), "Session has expired");
  EXPECT_EQ(gLlamadas, 0);
  EXPECT_EQ(pide(usada).http.result(), http::status::ok);
}

TEST_F(Transporte, LasLlamadasDeUnaSesionNoSeSolapan) {
  const std::string pragma(Pide(Ruta("Instancia")).http[http::field::pragma]);
  gMaximoDentro = 0;
  std::vector<std::thread> hilos;
  // Eight threads making five Lento calls each, all on one session.
  for (int i = 0; i < 8; ++i)
    hilos.emplace_back([&] {
      for (int j = 0; j < 5; ++j)
        EXPECT_EQ(Pide(Ruta("Lento"), http::verb::get, {}, pragma).http.body(), R"({"result":[true]})");
    });
  for (auto& h : hilos) h.join();
  // At most one call was ever inside at a time, so calls of one session run one after another.
  EXPECT_EQ(gMaximoDentro, 1);
}

TEST(TransporteCatalogo, LosProcedimientosInternosNoSonMetodos) {
  SesionesRest sesiones;
  // Built with only the sessions and without BuscaPrueba; these internal procedure names are
  // answered as missing methods.
  TransporteRest transporte(sesiones);
  for (const char* interno : {"AltaDocumento", "EjecutaConsulta", "ApuntaStringConeccion", "DSServerModuleCreate"}) {
    Respuesta r = transporte.Atiende({http::verb::get, std::string(kRuta) + interno + "/1234567892adDemo", {}, {}});
    EXPECT_EQ(r.http.result(), http::status::internal_server_error) << interno;
    EXPECT_EQ(r.http.body(), Error(std::string("Server method ") + interno + " not found.")) << interno;
  }
}

}  // namespace
}  // namespace quorvex
