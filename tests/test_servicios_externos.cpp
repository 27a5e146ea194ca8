// The outside services against local fakes: the SOAP client of the maker's
// directory, the public-address lookup and the token registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "config/IpPublica.h"
#include "config/RegistradorToken.h"
#include "config/WsPutToken.h"
#include "core/Registro.h"
#include "core/Token.h"
#include "hosting/http/Certificado.h"
#include "tests/DirectorioTemporal.h"
#include "tests/ServicioFalsoPrueba.h"

namespace quorvex {
namespace {

using pruebas::RespuestaFalsa;
using pruebas::ServicioFalso;
using pruebas::SobreFalla;
using pruebas::SobreResultado;
using Reloj = std::chrono::steady_clock;

// Path where the fake directory is addressed; Destino and the registry value "RutaToken" both
// point here.
constexpr const char* kRutaDirectorio = "/CorvaneWSCONTPAQ/WsPutToken.asmx";
// Far beyond any local call, far below a hang.
constexpr auto kSinColgarse = std::chrono::seconds(10);

// An installation directory whose certificate the fake HTTPS services present
// and the clients trust through "ArchivoCA".
class ServiciosExternos : public pruebas::ConDirectorioTemporal {
 protected:
  // Each test gets a fresh self-signed certificate in its temporary directory, which the fakes
  // built by Directorio present and which ArchivoCA points clients at.
  void SetUp() override { GeneraCertificadoAutofirmado(directorio_.Ruta()); }
  // Clears the token hooks so that a hook set by a test, which captures that test's local
  // registrador by reference, cannot run after the test ends.
  void TearDown() override { FijaEnganchesToken({}); }

  std::string ArchivoCA() const { return (directorio_.Ruta() / kArchivoCertificado).string(); }
  // Limits stay value-initialized unless a test passes its own short ones.
  DestinoSoap Destino(const ServicioFalso& servicio, LimitesHttp limites = {}) const {
    return {.direccion = servicio.Direccion(kRutaDirectorio), .archivoCA = ArchivoCA(), .limites = limites};
  }
  // Built on the installation directory, so this fake presents the certificate generated in SetUp.
  std::unique_ptr<ServicioFalso> Directorio(RespuestaFalsa respuesta) const {
    return std::make_unique<ServicioFalso>(directorio_.Ruta(), std::move(respuesta));
  }
};

TEST_F(ServiciosExternos, PutTokenEnviaElSobreExactoYLeeElResultado) {
  // Exact expected envelope: <, & and > in the licence become entities, while the double quotes
  // and ñ are sent unchanged.
  const std::string sobre =
      R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
      R"(<soap:Body><PutToken xmlns="http://velmor.mx/CorvaneWSCONTPAQ/">)"
      R"(<licencia>Sucursal &lt;&amp;&gt; "Centro" ñ</licencia><IP>200.1.2.3</IP><puerto>8081</puerto>)"
      R"(<token>123456789</token></PutToken></soap:Body></soap:Envelope>)";
  // Both literal replies are parsed: "true" gives true and "false" gives false. Each pass uses a
  // fresh fake so that Recibidas holds only that pass's call.
  for (const auto& [resultado, esperado] : {std::pair{"true", true}, std::pair{"false", false}}) {
    const auto directorio = Directorio({.cuerpo = SobreResultado("PutToken", resultado)});
    EXPECT_EQ(
        wsPutTokenSoap(Destino(*directorio)).PutToken("Sucursal <&> \"Centro\" ñ", "200.1.2.3", "8081", "123456789"),
        esperado);
    // A single POST and no description fetch: this client posts straight to its configured
    // address.
    ASSERT_EQ(directorio->Recibidas().size(), 1u);
    const pruebas::PeticionRecibida peticion = directorio->Recibidas()[0];
    EXPECT_EQ(peticion.metodo, "POST");
    EXPECT_EQ(peticion.objetivo, kRutaDirectorio);
    EXPECT_EQ(peticion.soapAction, "\"http://velmor.mx/CorvaneWSCONTPAQ/PutToken\"");
    EXPECT_EQ(peticion.tipo, "text/xml; charset=utf-8");
    EXPECT_EQ(peticion.cuerpo, sobre);
  }
}

TEST_F(ServiciosExternos, LosRegistrosDelDirectorioTraenSoloLosMiembrosEscritos) {
  // Runs one operation against a directory answering resultado; checks what was asked.
  const auto Pregunta = [&](const std::string& operacion, const std::string& resultado, auto llama) {
    // Each operation gets its own fake, so the single recorded request belongs to that operation.
    const auto directorio = Directorio({.cuerpo = SobreResultado(operacion, resultado)});
    llama(wsPutTokenSoap(Destino(*directorio)));
    ASSERT_EQ(directorio->Recibidas().size(), 1u);
    const pruebas::PeticionRecibida peticion = directorio->Recibidas()[0];
    EXPECT_EQ(peticion.soapAction, "\"http://velmor.mx/CorvaneWSCONTPAQ/" + operacion + "\"");
    // The three credential members must appear in this order, directly inside the operation
    // element, with nothing between them.
    EXPECT_NE(peticion.cuerpo.find("<" + operacion + R"( xmlns="http://velmor.mx/CorvaneWSCONTPAQ/">)" +
                                   "<CodigoIntegrador>Kd7WqRn2Hx</CodigoIntegrador>"
                                   "<ClaveIntegrador>Lm3TfYw8ZcQe4Ju</ClaveIntegrador>"
                                   "<IdMirantSync>S-01</IdMirantSync></" +
                                   operacion + ">"),
              std::string::npos)
        << peticion.cuerpo;
  };

  // MensajeError is absent from this reply and must come back empty, while the members that are
  // present are copied.
  ResultadoObtenerCertificadoOvpn certificado;
  Pregunta("ObtenerCertificadoOvpn",
           "<Certificado>Sucursal-01</Certificado><UrlCertificadoOvpn>http://x/s.ovpn</UrlCertificadoOvpn>",
           [&](const wsPutTokenSoap& ws) {
             certificado = ws.ObtenerCertificadoOvpn(kCodigoIntegrador, kClaveIntegrador, "S-01");
           });
  EXPECT_EQ(certificado.MensajeError, "");
  EXPECT_EQ(certificado.Certificado, "Sucursal-01");
  EXPECT_EQ(certificado.UrlCertificadoOvpn, "http://x/s.ovpn");

  // The reply here carries an error message alongside one script, and both are expected to be
  // read.
  ResultadoObtenerScriptsReporteador scripts;
  Pregunta("ObtenerScriptsReporteador", "<MensajeError>Licencia vencida</MensajeError><Nominas>select 1</Nominas>",
           [&](const wsPutTokenSoap& ws) {
             scripts = ws.ObtenerScriptsReporteador(kCodigoIntegrador, kClaveIntegrador, "S-01");
           });
  EXPECT_EQ(scripts.MensajeError, "Licencia vencida");
  EXPECT_EQ(scripts.Nominas, "select 1");
  // The three members missing from the reply must all be empty; concatenating them tests all three
  // at once.
  EXPECT_EQ(scripts.ComercialPremium + scripts.ContabilidadyBancos + scripts.ComercialPro, "");
}

TEST_F(ServiciosExternos, LasFallasLleganComoExcepcionConElMensajeDelServicio) {
  struct Caso {
    unsigned estado;
    std::string cuerpo;
    std::string mensaje;  // what() holds it
  };
  // A fault's character reference is decoded into á. A non-SOAP error status reports its code. A
  // 200 body that is not XML, or that lacks PutTokenResult, also throws.
  const Caso casos[] = {
      {500, SobreFalla("Licencia no v&#xE1;lida"), "Licencia no válida"},
      {404, "<html><body>Not Found</body></html>", "HTTP 404"},
      {200, "no es XML", "no es un sobre SOAP"},
      {200, SobreResultado("OtraCosa", "true"), "no trae PutTokenResult"},
  };
  for (const Caso& caso : casos) {
    const auto directorio = Directorio({.estado = caso.estado, .cuerpo = caso.cuerpo});
    try {
      wsPutTokenSoap(Destino(*directorio)).PutToken("L", "200.1.2.3", "8081", "123456789");
      ADD_FAILURE() << "no exception for " << caso.cuerpo;
    } catch (const ErrorServicioExterno& e) {
      // Only containment is checked, so what() may wrap the message in more context.
      EXPECT_NE(std::string(e.what()).find(caso.mensaje), std::string::npos) << e.what();
    }
  }
}

TEST_F(ServiciosExternos, UnDirectorioQueNoContestaSeAbandonaEnSuLimite) {
  // The fake records the request but never answers it.
  const auto directorio = Directorio({.contesta = false});
  const auto inicio = Reloj::now();
  // The limit leaves time for the handshake and the request on a loaded
  // machine under AddressSanitizer (300 ms did not always).
  EXPECT_THROW(
      wsPutTokenSoap(Destino(*directorio, {.conexion = std::chrono::seconds(2), .total = std::chrono::seconds(2)}))
          .PutToken("L", "200.1.2.3", "8081", "123456789"),
      ErrorServicioExterno);
  // The call has to give up near its 2-second limit; kSinColgarse only catches a hang, not a slow
  // timeout.
  EXPECT_LT(Reloj::now() - inicio, kSinColgarse);
  // One recorded request shows that the wait was cut while awaiting the reply, after the
  // connection and handshake had succeeded.
  EXPECT_EQ(directorio->Recibidas().size(), 1u) << "the request did reach the service";
}

// The fake presents a certificate generated separately from the one ArchivoCA names, and the
// client is expected to refuse it.
TEST_F(ServiciosExternos, UnCertificadoQueNoVerificaSeRechaza) {
  const auto ajeno = directorio_.Ruta() / "ajeno";
  std::filesystem::create_directories(ajeno);
  GeneraCertificadoAutofirmado(ajeno);
  ServicioFalso directorio(ajeno, {.cuerpo = SobreResultado("PutToken", "true")});
  // Trusting another certificate, and trusting only the system's store.
  for (const std::string& ca : {ArchivoCA(), std::string()}) {
    DestinoSoap destino = Destino(directorio);
    destino.archivoCA = ca;
    EXPECT_THROW(wsPutTokenSoap(destino).PutToken("L", "200.1.2.3", "8081", "123456789"), ErrorServicioExterno) << ca;
  }
  // Neither attempt records a request: the handshake is refused before any HTTP reaches the fake.
  EXPECT_TRUE(directorio.Recibidas().empty());
}

// Functions given to CualEsMiIP as its source of the current VPN address: one returns nothing, the
// other returns a fixed address.
std::string SinVPN() { return {}; }
std::string ConVPN() { return "172.16.0.9"; }

TEST_F(ServiciosExternos, CualEsMiIPPrefiereLaFijaYLaVPNAlServicioDeEco) {
  struct Caso {
    const char* ipFija;
    std::string (*ipVPN)();
    const char* eco;  // the echo service's reply
    const char* esperada;
    bool preguntaAlEco;
  };
  // Order of preference shown by the cases. A stored public address is used as is. A stored value
  // starting with "172.16." is replaced by the current VPN address when there is one. Otherwise
  // the echo reply is asked, and the address is picked out of it whether it stands alone, ends in
  // a newline, follows a label or sits in HTML.
  const Caso casos[] = {
      {"200.1.2.3", ConVPN, "9.9.9.9", "200.1.2.3", false},
      {"172.16.", ConVPN, "9.9.9.9", "172.16.0.9", false},
      {"172.16.0.4", ConVPN, "9.9.9.9", "172.16.0.9", false},  // the stored VPN address stands for the current one
      {"172.16.", SinVPN, "189.203.4.5", "189.203.4.5", true},
      {"", ConVPN, "189.203.4.5\n", "189.203.4.5", true},
      {"", SinVPN, "IP: 189.203.4.5", "189.203.4.5", true},
      {"", SinVPN, "<html><body>Tu IP es <b>189.203.4.5</b></body></html>", "189.203.4.5", true},
  };
  for (const Caso& caso : casos) {
    ServicioFalso eco({}, {.cuerpo = caso.eco});
    // Each pass points RutaEcoIP at its own fake and stores its own IpFija, so nothing carries
    // over between cases.
    GuardaDatoRegestry("RutaEcoIP", eco.Direccion("/ip.php"));
    GuardaDatoRegestry("IpFija", caso.ipFija);
    EXPECT_EQ(CualEsMiIP({}, caso.ipVPN), caso.esperada) << caso.ipFija << " / " << caso.eco;
    const auto recibidas = eco.Recibidas();
    // The echo is asked only when neither the stored address nor the VPN address settles the
    // answer.
    ASSERT_EQ(recibidas.size(), caso.preguntaAlEco ? 1u : 0u) << caso.ipFija;
    if (caso.preguntaAlEco) {
      EXPECT_EQ(recibidas[0].metodo + " " + recibidas[0].objetivo, "GET /ip.php");
    }
  }
}

TEST_F(ServiciosExternos, CualEsMiIPFallaSinRespuestaDelEco) {
  GuardaDatoRegestry("IpFija", "");
  // Both a fake that never answers and one that answers 503 must make CualEsMiIP throw within its
  // short limit.
  for (const RespuestaFalsa& respuesta : {RespuestaFalsa{.contesta = false}, RespuestaFalsa{.estado = 503}}) {
    ServicioFalso eco({}, respuesta);
    GuardaDatoRegestry("RutaEcoIP", eco.Direccion("/ip.php"));
    const auto inicio = Reloj::now();
    // IpFija is empty and SinVPN returns nothing, so the echo service is the only possible source.
    EXPECT_THROW(CualEsMiIP({.conexion = std::chrono::seconds(2), .total = std::chrono::milliseconds(300)}, SinVPN),
                 ErrorServicioExterno)
        << respuesta.estado;
    EXPECT_LT(Reloj::now() - inicio, kSinColgarse);
  }
}

TEST(DireccionVPN, EsLaUltimaDelRango17216) {
  EXPECT_EQ(DireccionVPN({"127.0.0.1", "172.16.0.4", "192.168.1.5", "172.16.3.7", "10.0.0.2"}), "172.16.3.7");
  EXPECT_EQ(DireccionVPN({"127.0.0.1", "172.160.0.1", "10.172.16.5"}), "");
  EXPECT_EQ(DireccionVPN({}), "");
  // DireccionesIPv4 lists the machine's own addresses, and loopback is expected among them.
  const auto propias = DireccionesIPv4();
  EXPECT_NE(std::find(propias.begin(), propias.end(), "127.0.0.1"), propias.end()) << "the loopback interface";
}

// Who holds the directory up delays neither the rotation nor the next token,
// and a token superseded while the directory was busy is never sent.
TEST_F(ServiciosExternos, LaRotacionNoEsperaAlDirectorioYSoloSeRegistraElTokenMasNuevo) {
  // The fake holds every request unanswered until Suelta, so the first registration stays in
  // flight while rotations continue.
  const auto directorio = Directorio({.cuerpo = SobreResultado("PutToken", "true"), .contesta = false});
  GuardaDatoRegestry("RutaToken", directorio->Direccion(kRutaDirectorio));
  GuardaDatoRegestry("ArchivoCA", ArchivoCA());
  GuardaDatoRegestry("IpFija", "200.1.2.3");
  GuardaDatoRegestry("Licencia", "Sucursal Centro");
  // A 60-second total keeps the held call open throughout the rotations below, so it does not end
  // by timing out.
  RegistradorToken registrador({.conexion = std::chrono::seconds(5), .total = std::chrono::seconds(60)});
  // Every new token is handed to the registrador for port 8081.
  FijaEnganchesToken(
      {.registra = [&](const std::string& token) { registrador.Registra(8081, token); }, .mantenSDK = {}});

  TimerTokenTimer();
  const std::string primero = TokenAcceso::Global().token1();
  // Waits until the first registration has reached the directory before rotating again, so the
  // later rotations happen while it is held.
  ASSERT_TRUE(directorio->Espera(1));
  const auto inicio = Reloj::now();
  // Two rotations while the directory is busy: the middle token is superseded before the directory
  // frees up, so it is never sent.
  TimerTokenTimer();
  TimerTokenTimer();
  EXPECT_LT(Reloj::now() - inicio, kSinColgarse) << "the rotation waited for the directory";
  const std::string ultimo = TokenAcceso::Global().token1();

  directorio->Suelta();  // the first call fails, the newest token goes next
  // Waits for the second request, which has to carry the newest token together with the stored
  // licence, address and port.
  ASSERT_TRUE(directorio->Espera(2));
  const auto recibidas = directorio->Recibidas();
  EXPECT_NE(recibidas[0].cuerpo.find("<token>" + primero + "</token>"), std::string::npos);
  EXPECT_NE(recibidas[1].cuerpo.find("<licencia>Sucursal Centro</licencia><IP>200.1.2.3</IP><puerto>8081</puerto>"
                                     "<token>" +
                                     ultimo + "</token>"),
            std::string::npos)
      << recibidas[1].cuerpo;
  // The log line joins licence, address, port and token with no separators.
  EXPECT_NE(LeeDatoRegestry("Ultimo error ").find("Error Sucursal Centro200.1.2.38081" + primero), std::string::npos)
      << "the failed registration costs a log line";
}

// An installation without a site identifier (the demo) contacts no outside
// host at all: nothing reaches the directory.
TEST_F(ServiciosExternos, SinLicenciaNoSeRegistraNada) {
  // No "Licencia" is stored here, unlike in the rotation test.
  const auto directorio = Directorio({.cuerpo = SobreResultado("PutToken", "true")});
  GuardaDatoRegestry("RutaToken", directorio->Direccion(kRutaDirectorio));
  GuardaDatoRegestry("ArchivoCA", ArchivoCA());
  GuardaDatoRegestry("IpFija", "200.1.2.3");
  {
    // Default limits; the inner scope ends the registrador before the checks below.
    RegistradorToken registrador;
    registrador.Registra(8081, "123456789");
    const auto limite = Reloj::now() + kSinColgarse;
    // Polls the log for up to kSinColgarse for a line naming Licencia rather than checking once
    // right after Registra.
    while (LeeDatoRegestry("Ultimo error ").find("Licencia") == std::string::npos && Reloj::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The log explains that nothing is registered, and the directory records no request.
  EXPECT_NE(LeeDatoRegestry("Ultimo error ").find("no se registra"), std::string::npos);
  EXPECT_TRUE(directorio->Recibidas().empty());
}

}  // namespace
}  // namespace quorvex
