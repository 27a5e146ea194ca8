// The SAP connector's SOAP client against a local fake that serves both its
// service description and its operations.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "config/ServiceCorvanSap.h"
#include "core/Registro.h"
#include "tests/DirectorioTemporal.h"
#include "tests/ServicioFalsoPrueba.h"

namespace quorvex {
namespace {

using pruebas::DescripcionSap;
using pruebas::RespuestaFalsa;
using pruebas::ServicioFalso;
using pruebas::SobreFalla;
using pruebas::SobreResultado;

// Operation path on the fake; the client is pointed at this path plus "?WSDL", so the description
// is fetched by GET and the operations are posted by POST to the same path.
constexpr const char* kRuta = "/ServiceCorvanSAP/ServiceCorvanSAP.asmx";
// Namespace that the description declares; the tests expect the SOAPAction to be this namespace
// followed by the operation name, in double quotes.
constexpr const char* kEspacioSap = "http://sap.velmor.mx/conector/";

class ServicioSap : public pruebas::ConDirectorioTemporal {
 protected:
  // A connector that describes itself with descripcion (built from its own
  // address) and answers every operation with cuerpo.
  template <typename Describe>
  void Levanta(const std::string& cuerpo, Describe describe) {
    // The fake is created before its description is set because the description must embed the
    // fake's own address, which exists only once the fake does.
    servicio_ = std::make_unique<ServicioFalso>(std::filesystem::path(), RespuestaFalsa{});
    servicio_->FijaRespuesta({.cuerpo = cuerpo, .cuerpoGet = describe(servicio_->Direccion(kRuta))});
  }
  // Default case: a description that declares kEspacioSap and leaves the port name to
  // DescripcionSap's own default.
  void Levanta(const std::string& cuerpo) {
    Levanta(cuerpo, [](const std::string& endpoint) { return DescripcionSap(endpoint, kEspacioSap); });
  }
  // Each call builds a new client aimed at the description, not at the operation path, so the
  // client has to read the description to learn where to post.
  ServiceCorvanSAPSoap Cliente() const {
    return ServiceCorvanSAPSoap({.direccion = servicio_->Direccion(std::string(kRuta) + "?WSDL"), .limites = {}});
  }

  std::unique_ptr<ServicioFalso> servicio_;
};

// Checks the fifteen arguments in order. The last argument's <, & and > become entities while ñ
// passes through, and empty arguments still give empty elements.
TEST_F(ServicioSap, PersonalContactoLeeLaDescripcionYEnviaLosQuinceParametrosEnOrden) {
  Levanta(SobreResultado("PersonalContacto", "57"));
  EXPECT_EQ(Cliente().PersonalContacto("SBO_Demo", "SITIO-1", "12", "Sucursal Ñ", "Sucursal Ñ", "", "", "",
                                       "Reforma 10 B", "555-1", "555-2", "555-3", "555-4", "a@b.mx", "<nota & más>"),
            "57");
  const auto recibidas = servicio_->Recibidas();
  // One description fetch followed by one call; a second fetch before the POST would make the
  // count three.
  ASSERT_EQ(recibidas.size(), 2u);
  EXPECT_EQ(recibidas[0].metodo, "GET");
  EXPECT_EQ(recibidas[0].objetivo, std::string(kRuta) + "?WSDL");
  EXPECT_EQ(recibidas[1].metodo, "POST");
  EXPECT_EQ(recibidas[1].objetivo, kRuta);
  EXPECT_EQ(recibidas[1].soapAction, "\"http://sap.velmor.mx/conector/PersonalContacto\"");
  EXPECT_EQ(recibidas[1].tipo, "text/xml; charset=utf-8");
  EXPECT_EQ(
      recibidas[1].cuerpo,
      R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
      R"(<soap:Body><PersonalContacto xmlns="http://sap.velmor.mx/conector/"><IdCompania>SBO_Demo</IdCompania>)"
      R"(<UUID>SITIO-1</UUID><Carcode>12</Carcode><FirstName>Sucursal Ñ</FirstName><Title>Sucursal Ñ</Title>)"
      R"(<Midlename></Midlename><Position></Position><LastName></LastName><Address>Reforma 10 B</Address>)"
      R"(<Telephone1>555-1</Telephone1><Telephone2>555-2</Telephone2><MobilePhone>555-3</MobilePhone>)"
      R"(<Fax>555-4</Fax><email>a@b.mx</email><Pager>&lt;nota &amp; más&gt;</Pager></PersonalContacto>)"
      R"(</soap:Body></soap:Envelope>)");
}

// The order id goes out as decimal text with its sign, so -42 appears as -42.
TEST_F(ServicioSap, CancelarPedidoEnviaElPedidoComoEntero) {
  Levanta(SobreResultado("CancelarPedido", "Cancelado"));
  EXPECT_EQ(Cliente().CancelarPedido("SBO_Demo", "SITIO-1", -42), "Cancelado");
  const auto recibidas = servicio_->Recibidas();
  ASSERT_EQ(recibidas.size(), 2u);
  EXPECT_EQ(recibidas[1].soapAction, "\"http://sap.velmor.mx/conector/CancelarPedido\"");
  EXPECT_NE(recibidas[1].cuerpo.find("<IdCompania>SBO_Demo</IdCompania><UUID>SITIO-1</UUID><IdPedido>-42</IdPedido>"),
            std::string::npos);
}

// The fault's text becomes what() as is, with nothing added before or after it.
TEST_F(ServicioSap, UnaFallaSoapLlegaConElMensajeDelServicio) {
  Levanta(SobreFalla("Compañía SBO_Demo desconocida"));
  try {
    Cliente().CancelarPedido("SBO_Demo", "SITIO-1", 1);
    FAIL() << "se esperaba ErrorServicioExterno";
  } catch (const ErrorServicioExterno& e) {
    EXPECT_STREQ(e.what(), "Compañía SBO_Demo desconocida");
  }
}

// The description names only a port called "OtroPuerto", so the client finds nowhere to post and
// throws after the GET alone.
TEST_F(ServicioSap, SinElPuertoDelConectorEnLaDescripcionNoSeLlama) {
  Levanta(SobreResultado("CancelarPedido", "1"),
          [](const std::string& endpoint) { return DescripcionSap(endpoint, kEspacioSap, "OtroPuerto"); });
  EXPECT_THROW(Cliente().CancelarPedido("SBO_Demo", "SITIO-1", 1), ErrorServicioExterno);
  ASSERT_EQ(servicio_->Recibidas().size(), 1u);
  EXPECT_EQ(servicio_->Recibidas()[0].metodo, "GET");
}

// DestinoSap reads the key made of "WSSapBo " plus the company name. The cases show that a bare
// address gains "?WSDL", a value already ending in "?wsdl" is kept as is, and an empty value gives
// kDescripcionSapFija. The CA file comes from "ArchivoCA" in all three cases.
TEST_F(ServicioSap, LaDescripcionSeBuscaEnLaDireccionDeLaEmpresa) {
  GuardaDatoRegestry("ArchivoCA", "/etc/ca-empresa.pem");
  const std::pair<std::string, std::string> casos[] = {
      {"https://sap.cliente.mx/ServiceCorvanSAP.asmx", "https://sap.cliente.mx/ServiceCorvanSAP.asmx?WSDL"},
      {"https://sap.cliente.mx/ServiceCorvanSAP.asmx?wsdl", "https://sap.cliente.mx/ServiceCorvanSAP.asmx?wsdl"},
      {"", kDescripcionSapFija},
  };
  for (const auto& [configurada, esperada] : casos) {
    GuardaDatoRegestry("WSSapBo sbo Demo", configurada);
    const DestinoSoap destino = DestinoSap("sbo Demo");
    EXPECT_EQ(destino.direccion, esperada) << configurada;
    EXPECT_EQ(destino.archivoCA, "/etc/ca-empresa.pem");
  }
}

}  // namespace
}  // namespace quorvex
