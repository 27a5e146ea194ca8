/*
 * Exercises the web module's answers: the templated root and ReverseString pages with their tags
 * filled in, static files served by extension from the installation directory, the JavaScript
 * proxy generated in memory, and a 302 redirect to "/" for anything else, including paths that
 * leave the directory or enter the template folder. Each request goes through Pide, which builds
 * an HTTP/1.1 request and passes it, with the caller's address and port 8443, to a new
 * TWebModuleCorvane. Other tests check the proxy against the catalogue and under Node, the logging
 * of the caller's address, and the installation of default templates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "DirectorioTemporal.h"
#include "core/Bitacora.h"
#include "hosting/rest/Catalogo.h"
#include "hosting/web/Plantillas.h"
#include "hosting/web/ProxyJs.h"
#include "hosting/web/WebModule.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;
namespace http = boost::beast::http;
using RespuestaWeb = http::response<http::string_body>;

// Reads the whole file as bytes. A missing file gives an empty string.
std::string Lee(const fs::path& archivo) {
  std::ifstream entrada(archivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(entrada), {}};
}

class WebModule : public pruebas::ConDirectorioTemporal {
 protected:
  // The defaults are a local caller, GET, and a Host that carries a port. An empty host leaves the
  // Host field out altogether. Every request is answered by a new TWebModuleCorvane.
  RespuestaWeb Pide(const std::string& destino, const std::string& ip = "127.0.0.1",
                 http::verb verbo = http::verb::get, const std::string& host = "quorvex.ejemplo:8443") {
    http::request<http::string_body> peticion{verbo, destino, 11};
    if (!host.empty()) peticion.set(http::field::host, host);
    return TWebModuleCorvane().Atiende(PeticionWeb{peticion, ip, 8443});
  }

  // The fixture's temporary directory serves as the installation directory the module serves from.
  fs::path Ruta(const fs::path& relativa) const { return directorio_.Ruta() / relativa; }

  void Escribe(const fs::path& relativa, const std::string& contenido) const {
    // Creates the parent folders first, so nested paths such as "js/app.js" can be written
    // directly.
    fs::create_directories(Ruta(relativa).parent_path());
    std::ofstream(Ruta(relativa), std::ios::binary) << contenido;
  }

  void EscribePlantillaInvocador(const std::string& contenido) const {
    Escribe(fs::path(kCarpetaPlantillas) / kPlantillaInvocador, contenido);
  }

  // Every refusal in these tests takes this form: 302 Found with Location "/".
  static void EsperaRedireccion(const RespuestaWeb& r, const std::string& caso) {
    EXPECT_EQ(r.result(), http::status::found) << caso;
    EXPECT_EQ(r[http::field::location], "/") << caso;
  }
};

TEST_F(WebModule, ReemplazaLasEtiquetasSinDistinguirMayusculas) {
  // Tag names are matched regardless of case. An unknown tag becomes empty, and a tag with
  // attributes is still replaced. A blank after "<#", an empty name and an unterminated tag are
  // all left as written.
  EscribePlantillaInvocador(
      "[<#URLPath>][<#Port>][<#HOST>][<#ClassName>][<#loginRequired>][<#ServerFunctionsJS>]"
      "[<#desconocida>][<# suelta>][<#>][<#host clase=\"x\">][<#port");
  Escribe(fs::path(kCarpetaPlantillas) / kPlantillaReverseString, "<#classname> al reves");

  const RespuestaWeb raiz = Pide("/");
  EXPECT_EQ(raiz.result(), http::status::ok);
  EXPECT_EQ(raiz[http::field::content_type], "text/html; charset=utf-8");
  // URLPath fills in empty, Port gives the request's 8443, and the host loses its port.
  EXPECT_EQ(raiz.body(),
            "[][8443][quorvex.ejemplo][TServerMethodsSync][false][/js/serverfunctions.js]"
            "[][<# suelta>][<#>][quorvex.ejemplo][<#port");
  // A query string and an empty target both give the root page.
  EXPECT_EQ(Pide("/?run=DameToken").body(), raiz.body());
  EXPECT_EQ(Pide("").body(), raiz.body());
  // The path is matched regardless of case, and the page is served to a caller that is not local.
  EXPECT_EQ(Pide("/reversestring", "10.0.0.8").body(), "TServerMethodsSync al reves");
}

TEST_F(WebModule, HostSinPuertoYEscapado) {
  EscribePlantillaInvocador("<#host>");
  const struct {
    std::string encabezado, esperado;
  } casos[] = {
      {"quorvex.ejemplo:8443", "quorvex.ejemplo"},
      {"quorvex.ejemplo", "quorvex.ejemplo"},
      {"[::1]:8443", "[::1]"},
      {"", ""},
      {"<script>\"x'&", "&lt;script&gt;&quot;x&#39;&amp;"},
  };
  for (const auto& c : casos) EXPECT_EQ(Pide("/", "127.0.0.1", http::verb::get, c.encabezado).body(), c.esperado);
}

TEST_F(WebModule, HoraDelServidorEsLaHoraLocalDeLaPeticion) {
  EscribePlantillaInvocador("<#ServerTime>");
  // Formats the local time the way the page does. Both texts have the same width and zero-padded
  // fields, most significant first, so comparing them as strings compares the times.
  const auto texto = [](std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char salida[32];
    std::strftime(salida, sizeof salida, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(salida);
  };
  const std::string antes = texto(std::time(nullptr));
  const std::string hora = Pide("/").body();
  const std::string despues = texto(std::time(nullptr));
  EXPECT_TRUE(std::regex_match(hora, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << hora;
  EXPECT_LE(antes, hora);
  EXPECT_LE(hora, despues);
}

TEST_F(WebModule, ServerFunctionInvokerSoloParaLlamadoresLocales) {
  EscribePlantillaInvocador("[<#serverfunctioninvoker>]");
  const std::string enlace =
      "[<div><a href=\"/ServerFunctionInvoker\" target=\"_blank\">Server Functions</a></div>]";
  const struct {
    std::string ip;
    bool local;
  } casos[] = {
      {"127.0.0.1", true},  {"::1", true},         {"0:0:0:0:0:0:0:1", true}, {"::ffff:127.0.0.1", true},
      {"10.0.0.5", false},  {"127.0.0.2", false}, {"::ffff:10.0.0.5", false}, {"", false},
  };
  for (const auto& c : casos) {
    const RespuestaWeb pagina = Pide("/ServerFunctionInvoker", c.ip);
    if (c.local) {
      EXPECT_EQ(pagina.result(), http::status::ok) << c.ip;
      EXPECT_EQ(pagina.body(), enlace) << c.ip;
    } else {
      EsperaRedireccion(pagina, c.ip);
    }
    // The root page is served to everyone; only its link depends on the caller.
    EXPECT_EQ(Pide("/", c.ip).body(), c.local ? enlace : "[]") << c.ip;
  }
}

TEST_F(WebModule, ArchivosEstaticosConLaTablaDeTiposMime) {
  const struct {
    // Extensions are matched regardless of case, and .png is served as image/x-png. Any other
    // extension, or none, is redirected even when the file exists.
    std::string archivo, tipo;  // empty type: not served
  } casos[] = {
      {"estilo.css", "text/css"},     {"js/app.js", "text/javascript"}, {"img/logo.png", "image/x-png"},
      {"a.htm", "text/html"},         {"sub/b.html", "text/html"},      {"c.jpg", "image/jpeg"},
      {"d.jpeg", "image/jpeg"},       {"e.jpe", "image/jpeg"},          {"f.gif", "image/gif"},
      {"MAYUS.CSS", "text/css"},      {"g.PNG", "image/x-png"},         {"datos.txt", ""},
      {"velmor-app-prvkey.key", ""},  {"configuracion.db", ""},         {"sin_extension", ""},
      {"h.json", ""},                 {"i.svg", ""},
  };
  // The explicit length of 2 keeps the NUL that the literal would otherwise end at. The NUL and
  // 0xff bytes make the check fail unless the body is exact to the byte.
  for (const auto& c : casos) Escribe(c.archivo, "contenido de " + c.archivo + std::string("\0\xff", 2));
  for (const auto& c : casos) {
    const RespuestaWeb r = Pide("/" + c.archivo, "10.1.1.1");
    if (c.tipo.empty()) {
      EsperaRedireccion(r, c.archivo);
    } else {
      EXPECT_EQ(r.result(), http::status::ok) << c.archivo;
      EXPECT_EQ(r[http::field::content_type], c.tipo) << c.archivo;
      EXPECT_EQ(r.body(), Lee(Ruta(c.archivo))) << c.archivo;
    }
  }
  // Dot segments and doubled slashes are collapsed, and the query string is ignored.
  EXPECT_EQ(Pide("/./sub//b.html?v=2").body(), Lee(Ruta("sub/b.html")));
  // A percent-encoded blank is decoded, so the path names "con espacio.css": it redirects until
  // that file exists and serves it afterwards.
  EXPECT_EQ(Pide("/con%20espacio.css").result(), http::status::found);
  Escribe("con espacio.css", "x");
  EXPECT_EQ(Pide("/con%20espacio.css").body(), "x");
}

TEST_F(WebModule, LaCarpetaDePlantillasNoSeSirve) {
  EscribePlantillaInvocador("<html>plantilla</html>");
  Escribe("templates/estilo.css", "css");
  Escribe("templates/sub/app.js", "js");
  // A symlink to the template folder under another name must be refused too.
  fs::create_directory_symlink(Ruta("templates"), Ruta("vista"));
  for (const std::string destino :
       {"/templates/serverfunctioninvoker.html", "/templates/estilo.css", "/templates/sub/app.js",
        "/./templates//estilo.css", "/vista/estilo.css", "/templates/serverfunctions.js"}) {
    EsperaRedireccion(Pide(destino), destino);
  }
  // A request for the proxy under the template folder creates no file there.
  EXPECT_FALSE(fs::exists(Ruta("templates/serverfunctions.js")));
}

TEST_F(WebModule, NoSaleDelDirectorioDeInstalacion) {
  // The sibling folder's name begins with the temporary directory's name, so "../" followed by
  // that name reaches it from inside.
  const fs::path fuera = directorio_.Ruta().string() + "-fuera";
  fs::create_directories(fuera / "js");
  std::ofstream(fuera / "secreto.css") << "secreto";
  fs::create_symlink(fuera / "secreto.css", Ruta("enlace.css"));
  fs::create_directory_symlink(fuera, Ruta("carpeta"));
  const std::string hermano = directorio_.Ruta().filename().string() + "-fuera";
  // The paths leave the directory through "..", an encoded "..", encoded slashes, an absolute
  // path, symlinks to an outside file and folder, and an encoded NUL before an allowed extension.
  for (const std::string& destino : std::vector<std::string>{
           "/../" + hermano + "/secreto.css", "/%2e%2e/" + hermano + "/secreto.css",
           "/sub/../../" + hermano + "/secreto.css",
        "/..%2f" + hermano + "%2fsecreto.css", "/" + (fuera / "secreto.css").string(), "/enlace.css",
        "/carpeta/secreto.css", "/carpeta/js/serverfunctions.js", "/secreto.css%00.css"}) {
    const RespuestaWeb r = Pide(destino);
    EsperaRedireccion(r, destino);
    EXPECT_EQ(r.body().find("secreto"), std::string::npos) << destino;
  }
  // Asking for the proxy through the outside symlink generates nothing in that folder.
  EXPECT_FALSE(fs::exists(fuera / "js" / kNombreProxyJs));
  // The outside folder lies beyond the fixture's temporary directory, so it is removed here.
  fs::remove_all(fuera);
}

TEST_F(WebModule, LoDemasRedirigeALaRaiz) {
  Escribe("css/a.css", "a");
  for (const std::string destino :
       {"/noexiste", "/noexiste.css", "/css", "/css/", "/ServerFunctionInvoker/", "/%zz.css", "/%4", "/datasnapx"}) {
    const RespuestaWeb r = Pide(destino, "10.2.2.2");
    EsperaRedireccion(r, destino);
    EXPECT_EQ(r.body(), "") << destino;
  }
}

TEST_F(WebModule, SoloGetYHead) {
  Escribe("a.css", "cuerpo de a");
  // Every verb other than GET and HEAD gets 405, an Allow field, and a body that names both
  // allowed verbs.
  for (const auto verbo : {http::verb::post, http::verb::put, http::verb::delete_, http::verb::options}) {
    const RespuestaWeb r = Pide("/a.css", "127.0.0.1", verbo);
    EXPECT_EQ(r.result(), http::status::method_not_allowed) << verbo;
    EXPECT_EQ(r[http::field::allow], "GET, HEAD");
    EXPECT_NE(r.body().find("GET y HEAD"), std::string::npos) << r.body();
  }
  // HEAD is answered like GET; the connection leaves the body out.
  const RespuestaWeb cabeza = Pide("/a.css", "127.0.0.1", http::verb::head);
  EXPECT_EQ(cabeza.result(), http::status::ok);
  EXPECT_EQ(cabeza[http::field::content_type], "text/css");
  // The body is still filled in for HEAD, because dropping it is left to the connection.
  EXPECT_EQ(cabeza.body(), "cuerpo de a");
}

// The log line written next shows the address the web module recorded.
TEST_F(WebModule, LaAccionPredeterminadaAnotaLaDireccionDelLlamador) {
  Escribe("a.css", "a");
  const struct {
    std::string destino, ip, anotada;
  } casos[] = {
      {"/", "10.9.8.7", "10.9.8.7"},
      {"/noexiste", "10.9.8.6", "10.9.8.6"},
      {"/noexiste", "", "10.9.8.6"},        // an empty address leaves the last one
      {"/a.css", "10.9.8.5", "10.9.8.6"},   // a static file is not the default action
      {"/ReverseString", "10.9.8.4", "10.9.8.6"},
  };
  // Root and unknown paths record the caller's address, and an empty address keeps the one
  // recorded before. A static file and ReverseString record nothing, so the log keeps the earlier
  // address.
  for (const auto& c : casos) {
    Pide(c.destino, c.ip);
    Bitacora("marca " + c.destino);
    const std::string texto = Lee(Ruta(NombreArchivoBitacora(std::chrono::system_clock::now())));
    // Starting the search at size minus 2 skips the log's final newline, so the match is the
    // newline before the last line, and one past it is where that line begins.
    const std::string ultima = texto.substr(texto.rfind('\n', texto.size() - 2) + 1);
    EXPECT_NE(ultima.find(" " + c.anotada + " marca " + c.destino + "\n"), std::string::npos) << ultima;
  }
}

// Every file and folder below the installation directory.
std::vector<fs::path> Contenido(const fs::path& directorio) {
  // The paths are sorted so that two snapshots of the same tree compare equal.
  std::vector<fs::path> rutas;
  for (const auto& entrada : fs::recursive_directory_iterator(directorio)) rutas.push_back(entrada.path());
  std::ranges::sort(rutas);
  return rutas;
}

TEST_F(WebModule, ElProxySeSirveDeMemoriaDondeLaPaginaLoPide) {
  const auto antes = Contenido(directorio_.Ruta());
  // GET and HEAD both return the generated proxy as JavaScript. The unchanged snapshot shows that
  // nothing was written to disk.
  for (const auto verbo : {http::verb::get, http::verb::head}) {
    const RespuestaWeb r = Pide("/js/serverfunctions.js", "10.3.3.3", verbo);
    EXPECT_EQ(r.result(), http::status::ok);
    EXPECT_EQ(r[http::field::content_type], "text/javascript");
    EXPECT_EQ(r.body(), GeneraProxyJs());
  }
  EXPECT_EQ(Contenido(directorio_.Ruta()), antes);
}

// Any other path naming the proxy is an ordinary path: nothing is generated,
// no folder created, nothing logged, however many or long the paths.
TEST_F(WebModule, OtraRutaDelProxyNoCreaNada) {
  const auto antes = Contenido(directorio_.Ruta());
  // Only the exact lowercase "/js/serverfunctions.js" is the proxy. An upper-case folder, other
  // folders, the root, and a 3000-character folder name are all ordinary missing files.
  for (const std::string& destino : std::vector<std::string>{"/otra/carpeta/serverfunctions.js", "/a/b/c/d/serverfunctions.js", "/serverfunctions.js",
        "/JS/serverfunctions.js", "/" + std::string(3000, 'x') + "/serverfunctions.js"}) {
    // Only the first 60 characters are used as the failure label, to keep the long path short.
    EsperaRedireccion(Pide(destino), destino.substr(0, 60));
  }
  EXPECT_EQ(Contenido(directorio_.Ruta()), antes);
}

// A copy that an administrator put in the folder is served as any static file.
TEST_F(WebModule, UnaCopiaEnOtraCarpetaEsUnArchivoEstaticoMas) {
  Escribe("propia/serverfunctions.js", "// propia");
  const RespuestaWeb r = Pide("/propia/serverfunctions.js");
  EXPECT_EQ(r.body(), "// propia");
  // Serving the copy leaves the file on disk as it was.
  EXPECT_EQ(Lee(Ruta("propia/serverfunctions.js")), "// propia");
}

// The class's functions and the metadata both follow the catalogue: names,
// order and parameter names.
TEST(ProxyJs, SigueAlCatalogoEnOrden) {
  const std::string js = GeneraProxyJs();
  std::vector<std::string> funciones, metadatos;
  // Matches a method line inside the class: a newline, four blanks, the name, its parameters, then
  // " {" and a newline. The constructor is skipped.
  const std::regex funcion(R"re(\n    (\w+)\(([^)]*)\) \{\n)re");
  const auto clase = js.find("class " + std::string(kClaseServidor) + " {");
  ASSERT_NE(clase, std::string::npos);
  for (std::sregex_iterator i(js.begin() + clase, js.end(), funcion), fin; i != fin; ++i) {
    if ((*i)[1] != "constructor") funciones.push_back((*i)[1].str() + "(" + (*i)[2].str() + ")");
  }
  // Each metadata entry gives a name, a parameter list and a result. The parameter regex then
  // picks the parameter names out of the list.
  const std::regex entrada(R"re(\{"nombre": "(\w+)", "parametros": \[(.*)\], "resultado": "(\w+)"\})re");
  const std::regex parametro(R"re(\{"nombre": "(\w+)", "tipo": "(\w+)"\})re");
  for (std::sregex_iterator i(js.begin(), js.end(), entrada), fin; i != fin; ++i) {
    std::string lista;
    const std::string texto = (*i)[2];
    for (std::sregex_iterator p(texto.begin(), texto.end(), parametro); p != fin; ++p) {
      lista += (lista.empty() ? "" : ", ") + (*p)[1].str();
    }
    metadatos.push_back((*i)[1].str() + "(" + lista + ")");
  }

  std::vector<std::string> esperado;
  for (const auto& m : Catalogo()) {
    std::string lista;
    for (const auto& p : m.parametros) lista += (lista.empty() ? "" : ", ") + std::string(p.nombre);
    esperado.push_back(std::string(m.nombre) + "(" + lista + ")");
  }
  // The catalogue has 55 methods. The class and the metadata must both list them in catalogue
  // order with the same parameter names.
  ASSERT_EQ(esperado.size(), 55u);
  EXPECT_EQ(funciones, esperado);
  EXPECT_EQ(metadatos, esperado);
}

// Runs the generated proxy under Node with a fake fetch: the URL it builds,
// the session it keeps, and what it makes of results and errors.
TEST(ProxyJs, LlamaPorRestYConservaLaSesion) {
  // `command -v` exits nonzero when node cannot be found, and the test is then skipped.
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node no está instalado";
  pruebas::DirectorioTemporal directorio;
  std::ofstream(directorio.Ruta() / "serverfunctions.js") << GeneraProxyJs();
  std::ofstream(directorio.Ruta() / "prueba.js") << R"JS(
const assert = require("assert");
const proxy = require("./serverfunctions.js");
const pedidas = [];
const respuestas = [];
function responde(estado, cuerpo, pragma) {
  respuestas.push({status: estado, ok: estado >= 200 && estado < 300,
    headers: {get: (n) => (n.toLowerCase() === "pragma" ? pragma || null : null)},
    text: async () => cuerpo});
}
global.fetch = async (url, opciones) => {
  pedidas.push({url, pragma: opciones.headers.Pragma, metodo: opciones.method});
  return respuestas.shift();
};
(async () => {
  const sesiones = [];
  const s = new proxy.TServerMethodsSync({alCambiarSesion: (id) => sesiones.push(id)});

  responde(200, '{"result":["123456789"]}', "dssession=A1.B2,dssessionexpires=1200000");
  assert.strictEqual(await s.DameToken(), "123456789");
  assert.deepStrictEqual(pedidas[0],
    {url: "/datasnap/rest/TServerMethodsSync/DameToken", pragma: undefined, metodo: "GET"});

  responde(200, '{"result":[7]}');
  const fecha = new Date(2024, 0, 31, 9, 5, 7, 45);
  assert.strictEqual(await s.AgregaMovimientoCapaUM("1234567892emp", 5, null, undefined, 1.5, -2, "a/b c%", "",
    "é?#", "2024-02-01 00:00:00.000", "L1", fecha, null, true, 0, false), 7);
  assert.strictEqual(pedidas[1].url, "/datasnap/rest/TServerMethodsSync/AgregaMovimientoCapaUM/" +
    "1234567892emp/5/null/null/1.5/-2/a%2Fb%20c%25/null/%C3%A9%3F%23/2024-02-01%2000%3A00%3A00.000/L1/" +
    "2024-01-31%2009%3A05%3A07.045/null/true/0/false");
  assert.strictEqual(pedidas[1].pragma, "dssession=A1.B2");

  responde(500, '{"error":"Server method X consumed only 1"}');
  await assert.rejects(s.VersionSync("t"), (e) => e instanceof proxy.ErrorRemoto && e.estado === 500 &&
    e.message === "Server method X consumed only 1");

  // An expired session: dropped, and the call made once more without it.
  responde(403, '{"SessionExpired":"expirada"}');
  responde(200, '{"result":[true]}', "dssession=C3,dssessionexpires=1200000");
  assert.strictEqual(await s.ValidaToken("t"), true);
  assert.strictEqual(pedidas[3].pragma, "dssession=A1.B2");
  assert.strictEqual(pedidas[4].pragma, undefined);
  assert.deepStrictEqual(sesiones, ["A1.B2", null, "C3"]);

  responde(200, '<html>no</html>');
  await assert.rejects(s.GetAlmacenes("t"), /HTTP 200/);

  const tabla = {table: [["A", 1], ["B", 1]], A: [1, 2], B: ["x", null]};
  assert.ok(proxy.esTabla(tabla) && !proxy.esTabla(null) && !proxy.esTabla("t"));
  assert.deepStrictEqual(proxy.filasDeTabla(tabla), {columnas: ["A", "B"], filas: [[1, "x"], [2, null]]});

  const remota = new proxy.TServerMethodsSync({servidor: "srv", puerto: 8081, sesion: "Z9"});
  responde(200, '{"result":[1]}');
  await remota.VersionSync("t");
  assert.strictEqual(pedidas[6].url, "https://srv:8081/datasnap/rest/TServerMethodsSync/VersionSync/t");
  assert.strictEqual(pedidas[6].pragma, "dssession=Z9");
  console.log("bien");
})().catch((e) => { console.error(e); process.exit(1); });
)JS";
  const fs::path salida = directorio.Ruta() / "salida.txt";
  // Runs from the temporary directory, so the require of "./serverfunctions.js" finds the file.
  // Both output streams go to one file, and the paths are single-quoted for the shell.
  const std::string orden = "cd '" + directorio.Ruta().string() + "' && node prueba.js >'" + salida.string() + "' 2>&1";
  EXPECT_EQ(std::system(orden.c_str()), 0) << Lee(salida);
  // The output must be exactly "bien", so any stray output such as a warning also fails the test.
  EXPECT_EQ(Lee(salida), "bien\n");
}

TEST_F(WebModule, InstalaPlantillasSinPisarLasEditadas) {
  EscribePlantillaInvocador("editada por el operador");
  // A template that already exists is left as edited, and only the missing ReverseString template
  // receives its default.
  InstalaPlantillas(directorio_.Ruta());
  EXPECT_EQ(Lee(Ruta(fs::path(kCarpetaPlantillas) / kPlantillaInvocador)), "editada por el operador");
  EXPECT_EQ(Lee(Ruta(fs::path(kCarpetaPlantillas) / kPlantillaReverseString)),
            PlantillaPredeterminada(kPlantillaReverseString));

  fs::remove_all(Ruta(kCarpetaPlantillas));
  // With the folder removed, both defaults are written again. Each must be non-empty, which rules
  // out two empty texts comparing equal.
  InstalaPlantillas(directorio_.Ruta());
  for (const auto archivo : {kPlantillaInvocador, kPlantillaReverseString}) {
    EXPECT_FALSE(PlantillaPredeterminada(archivo).empty());
    EXPECT_EQ(Lee(Ruta(fs::path(kCarpetaPlantillas) / archivo)), PlantillaPredeterminada(archivo));
  }
}

// Without a template file the built-in page is served, its tags filled in.
TEST_F(WebModule, SinPlantillaSirveLaIncorporada) {
  // With no template file present, the built-in root page loads the proxy script, names the class,
  // and leaves no unreplaced tag. The built-in ReverseString page shows the host in bold.
  const std::string pagina = Pide("/").body();
  EXPECT_NE(pagina.find("<script src=\"/js/serverfunctions.js\"></script>"), std::string::npos);
  EXPECT_NE(pagina.find("const clase = \"TServerMethodsSync\";"), std::string::npos);
  EXPECT_EQ(pagina.find("<#"), std::string::npos);
  EXPECT_NE(Pide("/ReverseString").body().find("<b>quorvex.ejemplo</b>"), std::string::npos);
}

}  // namespace
}  // namespace quorvex
