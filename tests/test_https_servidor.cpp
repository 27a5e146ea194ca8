/*
 * Tests an HTTPS server end to end by starting it in a temporary installation directory and
 * talking to it over TLS with a test client. The fixture fixes the global token pair, creates a
 * self-signed certificate and starts the server on port 0, keeping the port the system chose. One
 * client per test is created lazily and reused, so consecutive requests share a kept-alive
 * connection. Tests that need other options destroy the server and start it again through Arranca.
 * The two helpers check the JSON envelopes the transport wraps results and errors in.
 */
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <rapidjson/document.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Registro.h"
#include "core/Token.h"
#include "hosting/http/Certificado.h"
#include "hosting/http/ServidorHttps.h"
#include "tests/CatalogoPrueba.h"
#include "tests/ClienteHttpsPrueba.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex {
namespace {

using pruebas::ClienteHttps;
using pruebas::ContextoCliente;
using pruebas::RespuestaHttp;
namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

constexpr const char* kActual = "111111111";
constexpr const char* kAnterior = "222222222";
// DataSnap path prefix: class TServerMethodsSync, followed by the method name and its parameters
// as path segments.
const std::string kRuta = "/datasnap/rest/TServerMethodsSync/";
// A token accepted by the catalogue: the current value followed by a fixed suffix. The same suffix
// after the previous value is also accepted by ValidaToken.
const std::string kTokenValido = std::string(kActual) + "2adDemo";
const std::string kExpirada =
    R"({"SessionExpired":"The specified session has expired due to inactivity or was an invalid Session ID"})";

// An installation directory with a fresh self-signed certificate and a server
// on a free port serving the real catalogue.
class ServidorEnMarcha : public pruebas::ConDirectorioTemporal {
 protected:
  // The token pair is fixed before the server starts, so DameToken answers "111111111" in every
  // test.
  void SetUp() override {
    TokenAcceso::Global().Fija(kActual, kAnterior);
    GeneraCertificadoAutofirmado(directorio_.Ruta());
    Arranca({.directorio = directorio_.Ruta()});
  }

  // Start(0) lets the system pick a free port, read back with Puerto() only after starting. The
  // client is created on first use, so Arranca must run before the first request.
  void Arranca(OpcionesServidor opciones) {
    servidor_.emplace(std::move(opciones));
    servidor_->Start(0);
    puerto_ = servidor_->Puerto();
  }

  RespuestaHttp Get(const std::string& objetivo, const std::string& pragma = {}) {
    return Cliente().Get(objetivo, pragma);
  }
  // The client is built once and kept, so requests in one test share a connection. If the server
  // moves to another port, cliente_ must be reset, or the old connection is reused.
  ClienteHttps& Cliente() {
    if (!cliente_) cliente_ = std::make_unique<ClienteHttps>(contexto_, puerto_);
    return *cliente_;
  }

  // Optional so a test can destroy the running server and emplace one with other options.
  std::optional<ServidorHttps> servidor_;
  unsigned short puerto_ = 0;
  // TLS client context shared by the fixture's client and by any extra clients a test opens.
  ContextoCliente contexto_;
  std::unique_ptr<ClienteHttps> cliente_;
};

// The call answered on one kept-alive connection: status, body, JSON type and session.
void EsperaResultado(const RespuestaHttp& r, const std::string& valor, unsigned estado = 200) {
  // A successful call defaults to 200; PUT answers 201.
  EXPECT_EQ(r.result_int(), estado);
  EXPECT_EQ(r.body(), R"({"result":[)" + valor + "]}");
  EXPECT_EQ(r[http::field::content_type], "application/json");
  EXPECT_TRUE(SesionDePragma(std::string(r[http::field::pragma])).has_value());
}

void EsperaError(const RespuestaHttp& r, const std::string& mensaje) {
  // Rejections by the transport, not by a method, come as status 500 with a single "error" member.
  EXPECT_EQ(r.result_int(), 500u);
  EXPECT_EQ(r.body(), R"({"error":")" + mensaje + R"("})");
}

TEST_F(ServidorEnMarcha, AtiendeLosMetodosDelCatalogo) {
  EsperaResultado(Get(kRuta + "DameToken"), R"("111111111")");
  EsperaResultado(Get(kRuta + "ValidaToken/" + kTokenValido), "true");
  EsperaResultado(Get(kRuta + "ValidaToken/" + std::string(kAnterior) + "2adDemo"), "true");
  EsperaResultado(Get(kRuta + "VersionSync/" + kTokenValido), "2");
  // %2F and %20 are decoded before the call, so ValidaIP receives and echoes "a/b c".
  EsperaResultado(Get(kRuta + "ValidaIP/" + kTokenValido + "/a%2Fb%20c"), R"("a/b c")");
  // Rejected tokens answer the method's rejected value with status 200.
  EsperaResultado(Get(kRuta + "ValidaToken/9999999992adDemo"), "false");
  EsperaResultado(Get(kRuta + "VersionSync/9999999992adDemo"), "0");
  EsperaResultado(Get(kRuta + "ValidaIP/9999999992adDemo/x"), R"("")");
  // Both the literal "null" and a missing token are treated as rejected tokens, giving
  // VersionSync's rejected value 0.
  EsperaResultado(Get(kRuta + "VersionSync/null"), "0");
  EsperaResultado(Get(kRuta + "VersionSync"), "0");
}

TEST_F(ServidorEnMarcha, LosRechazosDelTransporteSonError500) {
  EsperaError(Get(kRuta + "NoExiste/" + kTokenValido), "Server method NoExiste not found.");
  EsperaError(Get(kRuta + "AltaDocumento/" + kTokenValido), "Server method AltaDocumento not found.");
  // One more segment than the method takes gives the error naming 1 consumed parameter out of 2.
  EsperaError(Get(kRuta + "VersionSync/" + kTokenValido + "/sobra"),
              "Server method VersionSync consumed only 1 input parameters out of 2. Either call with more "
              "parameters or change method definition.");
  EsperaError(Get(kRuta + "GetSiguienteFolio/" + kTokenValido + "/abc/A"),
              "Cannot convert JSON value abc input into Integer");
  // The method name is quoted so POST keeps it. The body "{x" is parsed as JSON and fails.
  EsperaError(Cliente().Pide(http::verb::post, kRuta + "%22ValidaIP%22/" + kTokenValido, "{x"),
              "Message content is not a valid JSON value.");
  EsperaError(Get("/datasnap/rest/Otra/DameToken"), "Server class Otra not found.");
  // A path with one segment after the prefix lacks a method name.
  EsperaError(Get("/datasnap/rest/DameToken"),
              "Invalid request format. /className/methodName and eventual parameters expected.");
}

TEST_F(ServidorEnMarcha, LosVerbosNombranOtroMetodoSalvoEntreComillas) {
  auto& c = Cliente();
  // Unquoted, POST looks up the name with the prefix "update" and DELETE with "cancel", and the
  // catalogue has neither.
  EsperaError(c.Pide(http::verb::post, kRuta + "VersionSync/" + kTokenValido),
              "Server method updateVersionSync not found.");
  EsperaError(c.Pide(http::verb::delete_, kRuta + "VersionSync/" + kTokenValido),
              "Server method cancelVersionSync not found.");
  // Quoted, raw or as %22, the name is used as written whatever the verb.
  EsperaResultado(c.Pide(http::verb::post, kRuta + "\"VersionSync\"/" + kTokenValido), "2");
  EsperaResultado(c.Pide(http::verb::put, kRuta + "%22VersionSync%22/" + kTokenValido), "2", 201);
  // Missing arguments from the body: one value, or the parameter list.
  EsperaResultado(c.Pide(http::verb::post, kRuta + "\"ValidaIP\"/" + kTokenValido, R"("del cuerpo")"),
                  R"("del cuerpo")");
  // A body object with _parameters supplies every argument, here token and "z", even on GET.
  EsperaResultado(c.Pide(http::verb::get, kRuta + "ValidaIP", R"({"_parameters":[")" + kTokenValido + R"(","z"]})"),
                  R"("z")");
}

TEST_F(ServidorEnMarcha, ElPragmaDevuelveALaMismaSesionHastaQueSeTerminan) {
  const RespuestaHttp primera = Get(kRuta + "DameToken");
  const std::string pragma(primera[http::field::pragma]);
  const auto id = SesionDePragma(pragma);
  ASSERT_TRUE(id);
  // With no caducidadSesion option, the expiry given is 1200000, the same unit as the 100 the
  // expiry test sets in milliseconds, so 20 minutes.
  EXPECT_EQ(pragma, "dssession=" + *id + ",dssessionexpires=1200000");

  const RespuestaHttp misma = Get(kRuta + "VersionSync/" + kTokenValido, "dssession=" + *id);
  EsperaResultado(misma, "2");
  EXPECT_EQ(misma[http::field::pragma], pragma);
  EXPECT_NE(Get(kRuta + "DameToken")[http::field::pragma], pragma);

  // After TerminateThreads the old session id is no longer known and is answered 403 "Session has
  // expired".
  servidor_->TerminateThreads();
  const RespuestaHttp vencida = Get(kRuta + "DameToken", pragma);
  EXPECT_EQ(vencida.result_int(), 403u);
  EXPECT_EQ(vencida.reason(), "Session has expired");
  EXPECT_EQ(vencida.body(), kExpirada);
}

TEST_F(ServidorEnMarcha, UnaSesionSinUsoCaduca) {
  servidor_.reset();
  Arranca({.directorio = directorio_.Ruta(), .caducidadSesion = std::chrono::milliseconds(100)});
  const std::string pragma(Get(kRuta + "DameToken")[http::field::pragma]);
  // From the comma on: the 100 ms expiry set through the options.
  EXPECT_EQ(pragma.substr(pragma.find(',')), ",dssessionexpires=100");
  // Four times the expiry, so the session has expired by the next request.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const RespuestaHttp r = Get(kRuta + "DameToken", pragma);
  EXPECT_EQ(r.result_int(), 403u);
  EXPECT_EQ(r.reason(), "Session has expired");
  EXPECT_EQ(r.body(), kExpirada);
}

TEST_F(ServidorEnMarcha, DetenidoYArrancadoDeNuevoOlvidaLasSesiones) {
  const std::string pragma(Get(kRuta + "DameToken")[http::field::pragma]);
  // A second Detiene on a stopped server must not throw. Afterwards Activo is false and Puerto
  // reports 0.
  servidor_->Detiene();
  servidor_->Detiene();
  EXPECT_FALSE(servidor_->Activo());
  EXPECT_EQ(servidor_->Puerto(), 0);
  // The kept-alive connection to the stopped server fails with a system_error.
  EXPECT_THROW(Cliente().Get(kRuta + "DameToken"), boost::system::system_error);

  servidor_->Start(0);
  EXPECT_TRUE(servidor_->Activo());
  puerto_ = servidor_->Puerto();
  // The new Start may pick another port, so the client is rebuilt. The old session still gets 403
  // because stopping forgot it.
  cliente_.reset();
  EXPECT_EQ(Get(kRuta + "DameToken", pragma).result_int(), 403u);
}

TEST_F(ServidorEnMarcha, LoQueNoEsDatasnapVaAlModuloWeb) {
  const RespuestaHttp invocador = Get("/ServerFunctionInvoker");  // served to local callers only
  EXPECT_EQ(invocador.result_int(), 200u);
  EXPECT_NE(invocador.body().find("TServerMethodsSync"), std::string::npos);
  const RespuestaHttp otro = Get("/no-existe");
  // Unknown paths outside /datasnap are redirected to "/".
  EXPECT_EQ(otro.result_int(), 302u);
  EXPECT_EQ(otro[http::field::location], "/");
}

TEST_F(ServidorEnMarcha, HeadDaLosEncabezadosSinCuerpoYLaConexionSigue) {
  auto& c = Cliente();
  const std::string pagina = c.Get("/ServerFunctionInvoker").body();
  const std::string error = R"({"error":"Unsupported request method HEAD."})";

  // A HEAD on the web page reports the Content-Length of the GET's page. On the DataSnap path it
  // is refused with 405, and its Content-Length is the error body's size, though no body is read.
  c.Envia({http::verb::head, "/ServerFunctionInvoker", 11});
  RespuestaHttp r = c.Recibe(true);
  EXPECT_EQ(r.result_int(), 200u);
  EXPECT_EQ(r[http::field::content_length], std::to_string(pagina.size()));
  c.Envia({http::verb::head, kRuta + "DameToken", 11});
  r = c.Recibe(true);
  EXPECT_EQ(r.result_int(), 405u);
  EXPECT_EQ(r[http::field::allow], "GET, POST, PUT, DELETE");
  EXPECT_EQ(r[http::field::content_length], std::to_string(error.size()));
  // The connection still works after both HEAD answers.
  EsperaResultado(c.Get(kRuta + "DameToken"), R"("111111111")");
}

// Requests written one after another before any answer is read, each in a
// TLS record of its own, are answered in order: what arrived with the first
// one waits in the server's TLS state, not in the socket, and must be served
// without waiting for the socket to bring more.
TEST_F(ServidorEnMarcha, LasPeticionesSeguidasSeContestanEnOrden) {
  auto& c = Cliente();
  // PATCH requests are interleaved so refused and served requests alternate. Each answer must
  // match its own request.
  const http::verb verbos[] = {http::verb::get, http::verb::patch, http::verb::get, http::verb::patch};
  for (const http::verb verbo : verbos) c.Envia({verbo, kRuta + "DameToken", 11});
  for (const http::verb verbo : verbos) {
    const RespuestaHttp r = c.Recibe();
    if (verbo == http::verb::get)
      EsperaResultado(r, R"("111111111")");
    else
      EXPECT_EQ(r.result_int(), 405u);
  }
}

// Requests the transport cannot serve as asked get the status that says why,
// and the kept-alive connection goes on.
TEST_F(ServidorEnMarcha, LasPeticionesIlegiblesTienenSuCodigoYLaConexionSigue) {
  // 35000 levels of nested arrays, far past the 64-level limit in the expected message.
  std::string anidado(35000, '[');
  anidado += std::string(35000, ']');
  const struct {
    http::verb verbo;
    std::string objetivo, cuerpo;
    unsigned estado;
    std::string mensaje;
  } casos[] = {
      {http::verb::patch, kRuta + "DameToken", "", 405, "Unsupported request method PATCH."},
      {http::verb::options, kRuta + "DameToken", "", 405, "Unsupported request method OPTIONS."},
      {http::verb::get, kRuta + "ValidaIP/" + kTokenValido + "/%2", "", 400,
       R"(Invalid URL encoding in path segment "%2".)"},
      {http::verb::post, kRuta + "%22ValidaIP%22", anidado, 400,
       "El contenido anida arreglos u objetos a más de 64 niveles"},
  };
  auto& c = Cliente();
  for (const auto& caso : casos) {
    const RespuestaHttp r = c.Pide(caso.verbo, caso.objetivo, caso.cuerpo);
    EXPECT_EQ(r.result_int(), caso.estado) << caso.objetivo;
    rapidjson::Document d;
    d.Parse(r.body().c_str());
    ASSERT_TRUE(d.IsObject() && d.HasMember("error")) << r.body();
    EXPECT_EQ(d["error"].GetString(), caso.mensaje);
    // Every 405 answer also lists the accepted verbs in Allow.
    if (caso.estado == 405) {
      EXPECT_EQ(r[http::field::allow], "GET, POST, PUT, DELETE");
    }
  }
  // After all four refusals the same connection still serves a call.
  EsperaResultado(c.Get(kRuta + "DameToken"), R"("111111111")");
}

// The reason OpenSSL gives for a failed client handshake.
int MotivoDelRechazo(int versionTls, unsigned short puerto) {
  // Constructing the client connects and performs the handshake, so a refusal shows up as a
  // system_error thrown by the constructor. 0 means the handshake succeeded.
  ContextoCliente contexto(versionTls);
  try {
    ClienteHttps cliente(contexto, puerto);
  } catch (const boost::system::system_error& e) {
    // The error code's value holds an OpenSSL packed error. ERR_GET_REASON extracts its reason
    // part for comparison with SSL_R_* codes.
    return ERR_GET_REASON(static_cast<unsigned long>(e.code().value()));
  }
  return 0;
}

TEST_F(ServidorEnMarcha, SoloAceptaTls12) {
  // The refusal must come from the server (its protocol-version alert), not
  // from a client unable to offer the version.
  for (int version : {TLS1_VERSION, TLS1_1_VERSION, TLS1_3_VERSION})
    EXPECT_EQ(MotivoDelRechazo(version, puerto_), SSL_R_TLSV1_ALERT_PROTOCOL_VERSION) << std::hex << version;
  EXPECT_EQ(MotivoDelRechazo(TLS1_2_VERSION, puerto_), 0);
}

TEST_F(ServidorEnMarcha, NoContestaHttpSinTls) {
  // A plain TCP connection sends an HTTP request with no TLS handshake.
  net::io_context io;
  beast::tcp_stream flujo(io);
  flujo.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), puerto_));
  net::write(flujo, net::buffer(std::string("GET " + kRuta + "DameToken HTTP/1.1\r\nHost: x\r\n\r\n")));
  std::string recibido;
  beast::error_code error;
  // The timer bounds the read at 30 seconds. A timeout error would mean the server kept the
  // connection open without answering.
  flujo.expires_after(std::chrono::seconds(30));
  net::async_read(flujo, net::dynamic_buffer(recibido), [&](beast::error_code e, std::size_t) { error = e; });
  io.run();
  EXPECT_NE(error, beast::error::timeout);  // the server closed the connection
  EXPECT_FALSE(recibido.starts_with("HTTP/")) << recibido;
}

TEST_F(ServidorEnMarcha, LosExcesosSeContestanConErrorYElServidorSigue) {
  struct Caso {
    std::string peticion;
    unsigned estado;
    std::string mensaje;
  };
  // Each case uses a new connection, because every answer here closes it (keep_alive false). The
  // header limit is 8192 bytes, path included. The body limit is 16777216 bytes, so a
  // Content-Length of 16777217 is one byte too many.
  const std::vector<Caso> casos = {
      {"GET " + kRuta + "ValidaIP/" + kTokenValido + "/" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
       431, "El encabezado de la petición (ruta incluida) excede el límite de 8192 bytes"},
      {"GET " + kRuta + "DameToken HTTP/1.1\r\nHost: x\r\nX-Relleno: " + std::string(10000, 'b') + "\r\n\r\n", 431,
       "El encabezado de la petición (ruta incluida) excede el límite de 8192 bytes"},
      {"POST " + kRuta + "%22DameToken%22 HTTP/1.1\r\nHost: x\r\nContent-Length: 16777217\r\n\r\n", 413,
       "El cuerpo de la petición excede el límite de 16777216 bytes"},
      {"GET /datasnap HTTP/1.1\r\nContent-Length: x\r\n\r\n", 400, ""},
      // A coding the server does not decode leaves the body's end unknown.
      {"POST " + kRuta + "%22DameToken%22 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\nxyz", 501,
       "Codificación de transferencia no admitida: gzip"},
      {"POST " + kRuta + "%22DameToken%22 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n",
       501, "Codificación de transferencia no admitida: gzip, chunked"},
      {"POST " + kRuta +
           "%22DameToken%22 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\n"
           "X-Relleno: " +
           std::string(20000, 'c') + "\r\n\r\n",
       431, "Los campos finales de la petición exceden el límite de 8192 bytes"},
  };
  for (const auto& caso : casos) {
    ClienteHttps cliente(contexto_, puerto_);
    cliente.EnviaCrudo(caso.peticion);
    const RespuestaHttp r = cliente.Recibe();
    EXPECT_EQ(r.result_int(), caso.estado);
    EXPECT_FALSE(r.keep_alive());
    rapidjson::Document d;
    d.Parse(r.body().c_str());
    ASSERT_TRUE(d.IsObject() && d.HasMember("error")) << r.body();
    if (!caso.mensaje.empty()) {
      EXPECT_EQ(d["error"].GetString(), caso.mensaje);
    }
  }
  // The shared fixture client still gets served after all the closed connections.
  EsperaResultado(Get(kRuta + "DameToken"), R"("111111111")");
}

TEST_F(ServidorEnMarcha, UnaLlamadaLentaNoDetieneALasDemas) {
  // A token check waits while the administrator holds it ("Congelado").
  // More held calls than I/O threads: none of them may take one.
  GuardaDatoRegestry("Congelado", "S");
  std::vector<std::unique_ptr<ClienteHttps>> lentos;
  for (int i = 0; i < 4; ++i) {
    lentos.push_back(std::make_unique<ClienteHttps>(contexto_, puerto_));
    lentos.back()->Envia({http::verb::get, kRuta + "ValidaToken/" + kTokenValido, 11});
  }

  for (int i = 0; i < 3; ++i)
    EsperaResultado(ClienteHttps(contexto_, puerto_).Get(kRuta + "DameToken"), R"("111111111")");

  // Releasing the hold lets all four held calls finish, each answering true on its own connection.
  GuardaDatoRegestry("Congelado", "N");
  for (auto& lento : lentos) EsperaResultado(lento->Recibe(), "true");
}

// A client that goes away while its answer is still being written ends only
// its own connection: writing to the reset socket raises no SIGPIPE, which
// would end the whole process.
TEST_F(ServidorEnMarcha, UnClienteQueSeVaAMitadDeLaRespuestaNoDetieneAlServidor) {
  servidor_.reset();
  // presupuestoTabla 4096 and the test catalogue make Tabla/200000 a large answer streamed in
  // parts.
  Arranca({.directorio = directorio_.Ruta(), .presupuestoTabla = 4096, .buscaMetodo = &pruebas::BuscaPrueba});
  for (int i = 0; i < 3; ++i) {
    ClienteHttps cliente(contexto_, puerto_);
    cliente.Envia({http::verb::get, kRuta + "Tabla/200000", 11});
  }  // closed with the answer unread: its next segments are met with a reset
  // Gives the server time to write into the reset connections before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ClienteHttps otro(contexto_, puerto_);
  // The process is still alive and serving.
  EsperaResultado(otro.Get(kRuta + "Suma/2/3"), "5");
}

TEST_F(ServidorEnMarcha, MilConexionesAbiertasALaVez) {
  constexpr int kConexiones = 1000;
  std::vector<std::unique_ptr<ClienteHttps>> clientes;
  // All 1000 connections are open together before any request is sent.
  for (int i = 0; i < kConexiones; ++i) clientes.push_back(std::make_unique<ClienteHttps>(contexto_, puerto_));
  // Every request is in before any answer is read, then each connection is used again.
  for (auto& c : clientes) c->Envia({http::verb::get, kRuta + "DameToken", 11});
  for (auto& c : clientes) EsperaResultado(c->Recibe(), R"("111111111")");
  for (auto& c : clientes) EsperaResultado(c->Get(kRuta + "VersionSync/" + kTokenValido), "2");
}

TEST_F(ServidorEnMarcha, NoArrancaSinCertificadoValidoNiConElPuertoOcupado) {
  ServidorHttps otro({.directorio = directorio_.Ruta()});
  try {
    // The fixture's server already holds this port, so Start must throw with the port named in the
    // message.
    otro.Start(puerto_);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(e.what(), "El puerto " + std::to_string(puerto_) + " se encuentra ocupado");
  }
  EXPECT_FALSE(otro.Activo());

  pruebas::DirectorioTemporal ajeno;
  GeneraCertificadoAutofirmado(ajeno.Ruta());
  // A key from another self-signed certificate replaces this directory's key, so key and
  // certificate no longer match.
  const auto llave = directorio_.Ruta() / kArchivoLlavePrivada;
  std::filesystem::copy_file(ajeno.Ruta() / kArchivoLlavePrivada, llave,
                             std::filesystem::copy_options::overwrite_existing);
  const auto mensajeAlArrancar = [&] {
    try {
      otro.Start(0);
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("arrancó");
  };
  EXPECT_EQ(mensajeAlArrancar(), "La llave privada " + llave.string() + " no corresponde al certificado " +
                                     (directorio_.Ruta() / kArchivoCertificado).string());

  // Cutting the key to 20 bytes makes it unreadable rather than mismatched.
  std::filesystem::resize_file(llave, 20);
  EXPECT_TRUE(mensajeAlArrancar().starts_with("No se pudo leer la llave privada " + llave.string()));

  // With the certificate removed, the message names the missing certificate even though the key is
  // also broken, so its absence is reported first.
  std::filesystem::remove(directorio_.Ruta() / kArchivoCertificado);
  EXPECT_EQ(mensajeAlArrancar(),
            "No se encontró el certificado " + (directorio_.Ruta() / kArchivoCertificado).string());
  EXPECT_FALSE(otro.Activo());
}

// A data set larger than the memory budget, through a catalogue of the test.
TEST_F(ServidorEnMarcha, UnaTablaGrandeLlegaEnTrozos) {
  servidor_.reset();
  Arranca({.directorio = directorio_.Ruta(), .presupuestoTabla = 4096, .buscaMetodo = &pruebas::BuscaPrueba});
  // For HTTP/1.1 the answer is chunked. For 1.0 it is not chunked, and the body still parses
  // whole.
  for (unsigned version : {11u, 10u}) {
    ClienteHttps cliente(contexto_, puerto_);
    const RespuestaHttp r = cliente.Pide(http::verb::get, kRuta + "Tabla/30000", {}, {}, version);
    EXPECT_EQ(r.result_int(), 200u);
    EXPECT_EQ(r.chunked(), version == 11);
    rapidjson::Document d;
    d.Parse(r.body().c_str(), r.body().size());
    ASSERT_FALSE(d.HasParseError()) << "HTTP " << version;
    const auto& tabla = d["result"][0];
    ASSERT_EQ(tabla["CIDALMACEN"].Size(), 30000u);
    // Warehouse ids run from 1, so the 30000th entry is "30000".
    EXPECT_STREQ(tabla["CIDALMACEN"][29999].GetString(), "30000");
    EXPECT_STREQ(tabla["CNOMBREALMACEN"][0].GetString(), "Almacén 1");
    // Only the HTTP/1.1 connection is reused afterwards.
    if (version == 11) {
      EsperaResultado(cliente.Get(kRuta + "Suma/2/3"), "5");  // still alive
    }
  }
}

// An answer in one body, larger than the socket takes at once while the
// client reads nothing: the first send takes a part on the calling thread,
// and the rest goes on from there, whole and in order.
TEST_F(ServidorEnMarcha, UnaRespuestaMayorQueElSocketLlegaEnteraYEnOrden) {
  servidor_.reset();
  Arranca({.directorio = directorio_.Ruta(), .buscaMetodo = &pruebas::BuscaPrueba});
  std::string texto;
  // Numbers separated by spaces until the text reaches at least 4,000,000 bytes, more than the
  // socket takes at once.
  for (int i = 0; texto.size() < 4'000'000; ++i) texto += std::to_string(i) + ' ';
  // Quoted name, so POST calls Eco itself; its one argument comes from _parameters in the body.
  http::request<http::string_body> peticion{http::verb::post, kRuta + "%22Eco%22", 11};
  peticion.body() = R"({"_parameters":[")" + texto + R"("]})";
  peticion.prepare_payload();
  auto& c = Cliente();
  c.Envia(std::move(peticion));
  // The client waits before reading, so the server's first send fills the socket and the rest must
  // continue later.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the socket fills before anything is read
  const RespuestaHttp r = c.Recibe();
  // One body with Content-Length, not chunked, despite its size.
  EXPECT_FALSE(r.chunked());
  // Eco answers the text in single quotes followed by the fixed values after it shown here, all in
  // one JSON string.
  EsperaResultado(r, "\"'" + texto + "'|0|0.000000|false|1899-12-30 00:00:00.000\"");
  EsperaResultado(c.Get(kRuta + "Suma/2/3"), "5");
}

}  // namespace
}  // namespace quorvex
