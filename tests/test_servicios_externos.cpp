// The outside services against local fakes: the SOAP client of the maker's
// directory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "config/WsPutToken.h"
#include "hosting/http/Certificado.h"
#include "tests/DirectorioTemporal.h"
#include "tests/ServicioFalsoPrueba.h"

namespace quorvex {
namespace {

using pruebas::RespuestaFalsa;
using pruebas::ServicioFalso;
using pruebas::SobreResultado;
using Reloj = std::chrono::steady_clock;

constexpr const char* kRutaDirectorio = "/CorvaneWSCONTPAQ/WsPutToken.asmx";
// Far beyond any local call, far below a hang.
constexpr auto kSinColgarse = std::chrono::seconds(10);

std::string Falla(const std::string& mensaje) {
  return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
         "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>" +
         mensaje + "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
}

// An installation directory whose certificate the fake HTTPS services present
// and the clients trust through "ArchivoCA".
class ServiciosExternos : public pruebas::ConDirectorioTemporal {
 protected:
  void SetUp() override { GeneraCertificadoAutofirmado(directorio_.Ruta()); }

  std::string ArchivoCA() const { return (directorio_.Ruta() / kArchivoCertificado).string(); }
  DestinoSoap Destino(const ServicioFalso& servicio, LimitesHttp limites = {}) const {
    return {.direccion = servicio.Direccion(kRutaDirectorio), .archivoCA = ArchivoCA(), .limites = limites};
  }
  std::unique_ptr<ServicioFalso> Directorio(RespuestaFalsa respuesta) const {
    return std::make_unique<ServicioFalso>(directorio_.Ruta(), std::move(respuesta));
  }
};

TEST_F(ServiciosExternos, PutTokenEnviaElSobreExactoYLeeElResultado) {
  const std::string sobre =
      R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
      R"(<soap:Body><PutToken xmlns="http://velmor.mx/CorvaneWSCONTPAQ/">)"
      R"(<licencia>Sucursal &lt;&amp;&gt; "Centro" ñ</licencia><IP>200.1.2.3</IP><puerto>8081</puerto>)"
      R"(<token>123456789</token></PutToken></soap:Body></soap:Envelope>)";
  for (const auto& [resultado, esperado] : {std::pair{"true", true}, std::pair{"false", false}}) {
    const auto directorio = Directorio({.cuerpo = SobreResultado("PutToken", resultado)});
    EXPECT_EQ(
        wsPutTokenSoap(Destino(*directorio)).PutToken("Sucursal <&> \"Centro\" ñ", "200.1.2.3", "8081", "123456789"),
        esperado);
    ASSERT_EQ(directorio->Recibidas().size(), 1u);
    const pruebas::PeticionRecibida peticion = directorio->Recibidas()[0];
    EXPECT_EQ(peticion.metodo, "POST");
    EXPECT_EQ(peticion.objetivo, kRutaDirectorio);
    EXPECT_EQ(peticion.soapAction, "\"http://velmor.mx/CorvaneWSCONTPAQ/PutToken\"");
    EXPECT_EQ(peticion.tipo, "text/xml; charset=utf-8");
    EXPECT_EQ(peticion.cuerpo, sobre);
  }
}

TEST_F(ServiciosExternos, LasFallasLleganComoExcepcionConElMensajeDelServicio) {
  struct Caso {
    unsigned estado;
    std::string cuerpo;
    std::string mensaje;  // what() holds it
  };
  const Caso casos[] = {
      {500, Falla("Licencia no v&#xE1;lida"), "Licencia no válida"},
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
      EXPECT_NE(std::string(e.what()).find(caso.mensaje), std::string::npos) << e.what();
    }
  }
}

TEST_F(ServiciosExternos, UnDirectorioQueNoContestaSeAbandonaEnSuLimite) {
  const auto directorio = Directorio({.contesta = false});
  const auto inicio = Reloj::now();
  EXPECT_THROW(wsPutTokenSoap(
                   Destino(*directorio, {.conexion = std::chrono::seconds(2), .total = std::chrono::milliseconds(300)}))
                   .PutToken("L", "200.1.2.3", "8081", "123456789"),
               ErrorServicioExterno);
  EXPECT_LT(Reloj::now() - inicio, kSinColgarse);
  EXPECT_EQ(directorio->Recibidas().size(), 1u) << "the request did reach the service";
}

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
  EXPECT_TRUE(directorio.Recibidas().empty());
}

}  // namespace
}  // namespace quorvex
