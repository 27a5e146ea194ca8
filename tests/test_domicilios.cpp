// Addresses of every family, the change of a customer with its main address,
// what the listings show afterwards, concurrent registrations and the SAP
// contact through a local fake connector.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config/ClienteHttp.h"
#include "core/Registro.h"
#include "tests/ClientesPrueba.h"
#include "tests/ConectorSapPrueba.h"

namespace quorvex {
namespace {

using pruebas::DomicilioPrueba;
using pruebas::TextoCliente;
using pruebas::TokenDe;

// The base fixture supplies the Comercial and AdminPAQ bases and the row helpers used here.
// kComercial is reached with system type 2 and kAdminpaq with type 1.
class Domicilios : public pruebas::ConClientes {
 protected:
  std::map<std::string, std::string> DomicilioComercial(std::int32_t id) {
    return Fila(kComercial, "admDomicilios", "CIDDIRECCION", id);
  }
  // ModificaClienteDomicilio with new values in every argument.
  bool CambiaClienteDomicilio(int tipo, const char* base, std::int32_t id, const std::string& razon = "O'Brien y Cía") {
    // Argument order: id, name, RFC, 45 credit days, 1234.5 credit limit, legal representative,
    // three emails, three phones, country, state, city, municipality, postal code, colonia,
    // street, exterior and interior number. The apostrophes in name and representative come back
    // unchanged in the tests below.
    return m_.ModificaClienteDomicilio(TokenDe(tipo, base), id, razon, "OBR010101AB1", 45, 1234.5, "Ana O'Neil",
                                       "uno@x.mx", "dos@x.mx", "tres@x.mx", "111", "222", "333", "Perú", "Lima",
                                       "Miraflores", "Lima Metropolitana", "15074", "San Antonio", "Av. Larco", "1150",
                                       "3-B");
  }
};

TEST_F(Domicilios, ComercialGuardaCadaArgumentoEnSuColumna) {
  DomicilioPrueba d;
  d.catalogo = 7;
  d.timestamp = "";
  // DomicilioPrueba defaults supply every column except the catalog, set to 7 here, and the
  // timestamp, set to empty here.
  EXPECT_EQ(AltaDomicilio(m_, TokenDe(2, kComercial), d), 1);
  // A second address of the same owner and type is another row.
  EXPECT_EQ(AltaDomicilio(m_, TokenDe(2, kComercial), d), 2);
  const std::map<std::string, std::string> esperado = {{"CIDDIRECCION", "1"},
                                                       {"CIDCATALOGO", "7"},
                                                       {"CTIPOCATALOGO", "1"},
                                                       {"CTIPODIRECCION", "0"},
                                                       {"CNOMBRECALLE", "Reforma"},
                                                       {"CNUMEROEXTERIOR", "10"},
                                                       {"CNUMEROINTERIOR", "B"},
                                                       {"CCOLONIA", "Centro"},
                                                       {"CCODIGOPOSTAL", "06000"},
                                                       {"CTELEFONO1", "555-1"},
                                                       {"CTELEFONO2", "555-2"},
                                                       {"CTELEFONO3", "555-3"},
                                                       {"CTELEFONO4", "555-4"},
                                                       {"CEMAIL", "a@b.mx"},
                                                       {"CDIRECCIONWEB", "b.mx"},
                                                       {"CPAIS", "México"},
                                                       {"CESTADO", "CDMX"},
                                                       {"CCIUDAD", "Ciudad de México"},
                                                       {"CTEXTOEXTRA", "Portón azul"},
                                                       {"CTIMESTAMP", ""},
                                                       {"CMUNICIPIO", "Cuauhtémoc"},
                                                       {"CSUCURSAL", "Matriz"}};
  // Comparing the whole map fails on any column of admDomicilios that is missing, extra or
  // different.
  EXPECT_EQ(DomicilioComercial(1), esperado);
}

// System type 1 writes the same address into MGW10011 under its shorter column names. The
// timestamp keeps the DomicilioPrueba default of ts-1, which is not cleared here.
TEST_F(Domicilios, AdminpaqGuardaElDomicilioEnSusColumnasCortas) {
  DomicilioPrueba d;
  d.catalogo = 3;
  EXPECT_EQ(AltaDomicilio(m_, TokenDe(1, kAdminpaq), d), 1);
  const std::map<std::string, std::string> esperado = {
      {"CIDDIREC01", "1"},           {"CIDCATAL01", "3"},       {"CTIPOCAT01", "1"},
      {"CTIPODIR01", "0"},           {"CNOMBREC01", "Reforma"}, {"CNUMEROE01", "10"},
      {"CNUMEROI01", "B"},           {"CCOLONIA", "Centro"},    {"CCODIGOP01", "06000"},
      {"CTELEFONO1", "555-1"},       {"CTELEFONO2", "555-2"},   {"CTELEFONO3", "555-3"},
      {"CTELEFONO4", "555-4"},       {"CEMAIL", "a@b.mx"},      {"CDIRECCI01", "b.mx"},
      {"CPAIS", "México"},           {"CESTADO", "CDMX"},       {"CCIUDAD", "Ciudad de México"},
      {"CTEXTOEX01", "Portón azul"}, {"CTIMESTAMP", "ts-1"},    {"CMUNICIPIO", "Cuauhtémoc"},
      {"CSUCURSAL", "Matriz"}};
  EXPECT_EQ(Fila(kAdminpaq, "MGW10011", "CIDDIREC01", 1), esperado);
  // Nothing reaches the Comercial table.
  EXPECT_EQ(Cuenta(kComercial, "admDomicilios"), 0u);
}

TEST_F(Domicilios, ModificaDomicilioReescribeTodoIncluidoElDueno) {
  DomicilioPrueba d;
  d.catalogo = 7;
  ASSERT_EQ(AltaDomicilio(m_, TokenDe(2, kComercial), d), 1);
  // The owner (catalogo 8) is changed along with the catalog type and the address type.
  DomicilioPrueba nuevo{
      .catalogo = 8, .tipoCatalogo = 2, .tipoDireccion = 1, .calle = "Insurgentes", .interior = "", .sucursal = "Sur"};
  EXPECT_EQ(ModificaDomicilio(TokenDe(2, kComercial), nuevo, 1), 1);
  const auto fila = DomicilioComercial(1);
  EXPECT_EQ(fila.at("CIDCATALOGO"), "8");
  EXPECT_EQ(fila.at("CTIPOCATALOGO"), "2");
  EXPECT_EQ(fila.at("CTIPODIRECCION"), "1");
  EXPECT_EQ(fila.at("CNOMBRECALLE"), "Insurgentes");
  // An empty interior is written as empty, not kept from the old row.
  EXPECT_EQ(fila.at("CNUMEROINTERIOR"), "");
  EXPECT_EQ(fila.at("CSUCURSAL"), "Sur");
  // No such address: nothing changes, and the answer is still 1.
  EXPECT_EQ(ModificaDomicilio(TokenDe(2, kComercial), d, 99), 1);
  // The call on id 99 added no row.
  EXPECT_EQ(Cuenta(kComercial, "admDomicilios"), 1u);
}

TEST_F(Domicilios, ModificaDomicilioSoloEnComercial) {
  ASSERT_EQ(AltaDomicilio(m_, TokenDe(1, kAdminpaq), DomicilioPrueba{}), 1);
  DomicilioPrueba nuevo;
  nuevo.calle = "Otra";
  // Only system type 2 modifies an address. Types 1 and 3 answer 0, and the AdminPAQ row keeps its
  // original street.
  EXPECT_EQ(ModificaDomicilio(TokenDe(1, kAdminpaq), nuevo, 1), 0);
  EXPECT_EQ(ModificaDomicilio(TokenDe(3, kAdminpaq), nuevo, 1), 0);
  EXPECT_EQ(Fila(kAdminpaq, "MGW10011", "CIDDIREC01", 1).at("CNOMBREC01"), "Reforma");
}

TEST_F(Domicilios, UnDomicilioRechazadoNoDejaFilaNiDevuelveId) {
  // The trigger rejects only addresses whose street is 'Falla'.
  Ejecuta(kComercial, R"sql(create trigger rechaza before insert on admDomicilios when new.CNOMBRECALLE = 'Falla'
                            begin select raise(abort, 'domicilio rechazado'); end;)sql");
  DomicilioPrueba d;
  d.calle = "Falla";
  EXPECT_EQ(AltaDomicilio(m_, TokenDe(2, kComercial), d), 0);
  EXPECT_EQ(Cuenta(kComercial, "admDomicilios"), 0u);
  // A call with a hand-built token and every text argument empty also answers 0.
  EXPECT_EQ(m_.AltaDomicilio("0000000002" + std::string(kComercial), 1, 1, 0, "", "", "", "", "", "", "", "", "", "",
                             "", "", "", "", "", "", "", ""),
            0);
  // The next valid address still gets id 1, so the rejected insert used up no id.
  EXPECT_EQ(AltaDomicilio(m_, TokenDe(2, kComercial), DomicilioPrueba{}), 1);
}

TEST_F(Domicilios, ComercialCambiaNombreRfcYRepresentanteYElDomicilioPrincipal) {
  // Client 5 has a fiscal address (catalog type 1, address type 0), a shipping address (address
  // type 1) and an address of catalog type 3.
  Ejecuta(kComercial, R"sql(
    insert into admClientes (CIDCLIENTEPROVEEDOR, CRAZONSOCIAL, CDIASCREDITOCLIENTE, CLIMITECREDITOCLIENTE, CEMAIL1)
      values (5, 'Antes', 10, 100, 'antes@x.mx');
    insert into admDomicilios (CIDDIRECCION, CIDCATALOGO, CTIPOCATALOGO, CTIPODIRECCION, CNOMBRECALLE) values
      (1, 5, 1, 0, 'Fiscal'), (2, 5, 1, 1, 'Envío'), (3, 5, 3, 0, 'Documento');)sql");
  EXPECT_TRUE(CambiaClienteDomicilio(2, kComercial, 5));
  const auto cliente = Fila(kComercial, "admClientes", "CIDCLIENTEPROVEEDOR", 5);
  EXPECT_EQ(cliente.at("CRAZONSOCIAL"), "O'Brien y Cía");
  EXPECT_EQ(cliente.at("CRFC"), "OBR010101AB1");
  EXPECT_EQ(cliente.at("CREPLEGAL"), "Ana O'Neil");
  // In Comercial, credit days, credit limit and the first email keep their old values. Only name,
  // RFC and representative change on the client.
  EXPECT_EQ(cliente.at("CDIASCREDITOCLIENTE"), "10");
  EXPECT_EQ(cliente.at("CLIMITECREDITOCLIENTE"), "100.0");
  EXPECT_EQ(cliente.at("CEMAIL1"), "antes@x.mx");
  const auto fiscal = DomicilioComercial(1);
  for (const auto& [columna, valor] : std::map<std::string, std::string>{{"CTELEFONO1", "111"},
                                                                         {"CTELEFONO2", "222"},
                                                                         {"CTELEFONO3", "333"},
                                                                         {"CPAIS", "Perú"},
                                                                         {"CESTADO", "Lima"},
                                                                         {"CCIUDAD", "Miraflores"},
                                                                         {"CMUNICIPIO", "Lima Metropolitana"},
                                                                         {"CCODIGOPOSTAL", "15074"},
                                                                         {"CCOLONIA", "San Antonio"},
                                                                         {"CNOMBRECALLE", "Av. Larco"},
                                                                         {"CNUMEROEXTERIOR", "1150"},
                                                                         {"CNUMEROINTERIOR", "3-B"}})
    EXPECT_EQ(fiscal.at(columna), valor) << columna;
  // Only address 1 (catalog type 1, address type 0) takes the new values. The shipping address and
  // the catalog-type-3 address keep their streets.
  EXPECT_EQ(DomicilioComercial(2).at("CNOMBRECALLE"), "Envío");
  EXPECT_EQ(DomicilioComercial(3).at("CNOMBRECALLE"), "Documento");
}

TEST_F(Domicilios, AdminpaqCambiaTambienCreditoYCorreos) {
  Ejecuta(kAdminpaq, R"sql(
    insert into MGW10002 (CIDCLIEN01, CRAZONSO01) values (5, 'Antes');
    insert into MGW10011 (CIDDIREC01, CIDCATAL01, CTIPOCAT01, CTIPODIR01, CNOMBREC01) values
      (1, 5, 1, 0, 'Fiscal'), (2, 5, 1, 1, 'Envío');)sql");
  // AdminPAQ is reached with system type 1.
  EXPECT_TRUE(CambiaClienteDomicilio(1, kAdminpaq, 5));
  const auto cliente = Fila(kAdminpaq, "MGW10002", "CIDCLIEN01", 5);
  EXPECT_EQ(cliente.at("CRAZONSO01"), "O'Brien y Cía");
  // Unlike Comercial, AdminPAQ also writes the credit days, the credit limit and the emails.
  EXPECT_EQ(cliente.at("CDIASCRE01"), "45");
  EXPECT_EQ(cliente.at("CLIMITEC01"), "1234.5");
  EXPECT_EQ(cliente.at("CREPLEGAL"), "Ana O'Neil");
  EXPECT_EQ(cliente.at("CEMAIL3"), "tres@x.mx");
  const auto fiscal = Fila(kAdminpaq, "MGW10011", "CIDDIREC01", 1);
  EXPECT_EQ(fiscal.at("CNOMBREC01"), "Av. Larco");
  EXPECT_EQ(fiscal.at("CCODIGOP01"), "15074");
  EXPECT_EQ(fiscal.at("CNUMEROI01"), "3-B");
  // Only the fiscal address takes the new street here too. The shipping address keeps Envío.
  EXPECT_EQ(Fila(kAdminpaq, "MGW10011", "CIDDIREC01", 2).at("CNOMBREC01"), "Envío");
}

TEST_F(Domicilios, SiFallaElDomicilioElClienteQuedaComoEstaba) {
  Ejecuta(kComercial, R"sql(
    insert into admClientes (CIDCLIENTEPROVEEDOR, CRAZONSOCIAL) values (5, 'Antes');
    insert into admDomicilios (CIDDIRECCION, CIDCATALOGO, CTIPOCATALOGO, CTIPODIRECCION, CNOMBRECALLE)
      values (1, 5, 1, 0, 'Fiscal');
    create trigger rechaza before update on admDomicilios begin select raise(abort, 'domicilio rechazado'); end;)sql");
  EXPECT_FALSE(CambiaClienteDomicilio(2, kComercial, 5));
  // The client's new name was not kept after the address update failed, so both changes succeed or
  // fail together.
  EXPECT_EQ(Fila(kComercial, "admClientes", "CIDCLIENTEPROVEEDOR", 5).at("CRAZONSOCIAL"), "Antes");
  EXPECT_EQ(DomicilioComercial(1).at("CNOMBRECALLE"), "Fiscal");
  // System types 3 and 5 answer false.
  EXPECT_FALSE(CambiaClienteDomicilio(3, kComercial, 5));
  EXPECT_FALSE(CambiaClienteDomicilio(5, kComercial, 5));
}

// Registers a customer, gives it its main address, changes both and finds it
// through the listing, in the family of tipo.
TEST_F(Domicilios, ElClienteRegistradoSeEncuentraEnElListadoConSuDomicilio) {
  // Each family has its own base, so the client and its address both get id 1 in each of them.
  for (const auto& [tipo, base] : {std::pair{2, kComercial}, std::pair{1, kAdminpaq}}) {
    const std::string token = TokenDe(tipo, base);
    // Field 0 is the client code, 1 the name and 3 the RFC.
    const std::int32_t id =
        m_.AgregaCliente(token, TextoCliente({{0, "CLI-9"}, {1, "Nuevo"}, {3, "NUE010101AA1"}, {18, "1"}}));
    ASSERT_EQ(id, 1) << tipo;
    DomicilioPrueba d;
    d.catalogo = id;
    ASSERT_EQ(AltaDomicilio(m_, token, d), 1) << tipo;
    ASSERT_TRUE(CambiaClienteDomicilio(tipo, base, id)) << tipo;
    // The id goes as the third filter. The listing joins the client to its main address, so the
    // changed name, street and phone appear together. referenciadomicilio shows the address's
    // extra text.
    const auto filas = pruebas::Registros(m_.GetClientesCompleto(token, "", std::to_string(id), "", ""));
    ASSERT_EQ(filas.size(), 1u) << tipo;
    EXPECT_EQ(filas[0].at("numerocliente"), "CLI-9") << tipo;
    EXPECT_EQ(filas[0].at("razonsocial"), "O'Brien y Cía") << tipo;
    EXPECT_EQ(filas[0].at("calle"), "Av. Larco") << tipo;
    EXPECT_EQ(filas[0].at("telefono1"), "111") << tipo;
    EXPECT_EQ(filas[0].at("referenciadomicilio"), "Portón azul") << tipo;
  }
}

TEST_F(Domicilios, RegistrosConcurrentesObtienenIdsDistintosYCadaDomicilioSuCliente) {
  // Each thread uses its own TServerMethodsSync on the same Comercial base and writes only its own
  // slot of the vectors, so no lock is needed. The -1 left in a slot by a failing thread falls
  // outside the distinct positive ids the checks expect.
  constexpr int kHilos = 16;
  std::vector<std::int32_t> clientes(kHilos, -1), domicilios(kHilos, -1);
  std::vector<std::thread> hilos;
  for (int h = 0; h < kHilos; ++h) {
    hilos.emplace_back([&, h] {
      TServerMethodsSync metodos;
      const std::string token = TokenDe(2, kComercial);
      try {
        clientes[h] = metodos.AgregaCliente(token, TextoCliente({{0, "C" + std::to_string(h)}}));
        DomicilioPrueba d;
        d.catalogo = clientes[h];
        d.calle = "Calle " + std::to_string(h);
        domicilios[h] = AltaDomicilio(metodos, token, d);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    });
  }
  for (auto& hilo : hilos) hilo.join();
  // Sixteen distinct ids, together with sixteen rows in each table, mean no two registrations
  // shared an id or overwrote a row.
  EXPECT_EQ(std::set<std::int32_t>(clientes.begin(), clientes.end()).size(), std::size_t{kHilos});
  EXPECT_EQ(std::set<std::int32_t>(domicilios.begin(), domicilios.end()).size(), std::size_t{kHilos});
  EXPECT_EQ(Cuenta(kComercial, "admClientes"), std::size_t{kHilos});
  EXPECT_EQ(Cuenta(kComercial, "admDomicilios"), std::size_t{kHilos});
  for (int h = 0; h < kHilos; ++h) {
    EXPECT_GT(clientes[h], 0);
    EXPECT_EQ(Fila(kComercial, "admClientes", "CIDCLIENTEPROVEEDOR", clientes[h]).at("CCODIGOCLIENTE"),
              std::string("C").append(std::to_string(h)));
    const auto domicilio = DomicilioComercial(domicilios[h]);
    // Stops here before at() is called on a missing address row.
    ASSERT_FALSE(domicilio.empty()) << h;
    // Each address must point to the client registered by the same thread.
    EXPECT_EQ(domicilio.at("CIDCATALOGO"), std::to_string(clientes[h]));
    EXPECT_EQ(domicilio.at("CNOMBRECALLE"), "Calle " + std::to_string(h));
  }
}

// A SAP Business One company whose connector is a local fake.
class DomiciliosSap : public Domicilios {
 protected:
  static constexpr const char* kSap = "sbo Demo";

  void SetUp() override {
    Domicilios::SetUp();
    // Created after the base SetUp. Contesta queues the body the fake replies with, and Recibidas
    // lists the requests it got.
    conector_ = std::make_unique<pruebas::ConectorSapFalso>(kSap);
  }
  void Contesta(const std::string& cuerpo) { conector_->Contesta(cuerpo); }
  // System type 3 on the SAP company name.
  std::int32_t Alta(const DomicilioPrueba& d) { return AltaDomicilio(m_, TokenDe(3, kSap), d); }

  std::unique_ptr<pruebas::ConectorSapFalso> conector_;
};

TEST_F(DomiciliosSap, ElDomicilioLlegaAlConectorComoContactoYSuRespuestaEsElResultado) {
  // The queued reply carries 57 as the PersonalContacto result, and the call returns that number.
  Contesta(pruebas::SobreResultado("PersonalContacto", "57"));
  DomicilioPrueba d;
  d.catalogo = 12;
  d.interior = "";
  EXPECT_EQ(Alta(d), 57);
  // Two requests reach the connector: first the WSDL path, then the SOAP call.
  ASSERT_EQ(conector_->Recibidas().size(), 2u);
  EXPECT_EQ(conector_->Recibidas()[0].objetivo, "/ServiceCorvanSAP.asmx?WSDL");
  // Mapping shown in the body: Carcode is the catalog (12), FirstName and Title are the branch,
  // and Address joins street, exterior and interior with spaces, which leaves "Reforma 10 " when
  // the interior is empty. Phones 1 and 2 are sent as phones, phone 3 as MobilePhone and phone 4
  // as Fax. The extra text goes in Pager.
  EXPECT_EQ(
      conector_->Recibidas()[1].cuerpo,
      R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
      R"(<soap:Body><PersonalContacto xmlns="http://sap.velmor.mx/"><IdCompania>SBO_Demo</IdCompania>)"
      R"(<UUID>SITIO-1</UUID><Carcode>12</Carcode><FirstName>Matriz</FirstName><Title>Matriz</Title>)"
      R"(<Midlename></Midlename><Position></Position><LastName></LastName><Address>Reforma 10 </Address>)"
      R"(<Telephone1>555-1</Telephone1><Telephone2>555-2</Telephone2><MobilePhone>555-3</MobilePhone>)"
      R"(<Fax>555-4</Fax><email>a@b.mx</email><Pager>Portón azul</Pager></PersonalContacto>)"
      R"(</soap:Body></soap:Envelope>)");
}

TEST_F(DomiciliosSap, UnaRespuestaQueNoEsEnteroDaCero) {
  Contesta(pruebas::SobreResultado("PersonalContacto", "Contacto creado"));
  // A result that does not parse as an integer makes the call return 0.
  EXPECT_EQ(Alta(DomicilioPrueba{}), 0);
}

TEST_F(DomiciliosSap, UnaFallaDelConectorTerminaLaLlamadaConSuMensaje) {
  // A SOAP fault ends the call with ErrorServicioExterno, whose what() is the fault text. The FAIL
  // after Alta catches the case where nothing was thrown.
  Contesta(pruebas::SobreFalla("Socio C12 inexistente"));
  try {
    Alta(DomicilioPrueba{});
    FAIL() << "se esperaba ErrorServicioExterno";
  } catch (const ErrorServicioExterno& e) {
    EXPECT_STREQ(e.what(), "Socio C12 inexistente");
  }
}

TEST_F(DomiciliosSap, ElDomicilioDeUnDocumentoNoSeEnvia) {
  Contesta(pruebas::SobreResultado("PersonalContacto", "57"));
  DomicilioPrueba d;
  d.tipoCatalogo = 3;
  // Catalog type 3 answers 1 without any request to the connector.
  EXPECT_EQ(Alta(d), 1);
  EXPECT_TRUE(conector_->Recibidas().empty());
  // System type 5 answers 0 and also sends nothing.
  EXPECT_EQ(AltaDomicilio(m_, TokenDe(5, kSap), DomicilioPrueba{}), 0);
  EXPECT_TRUE(conector_->Recibidas().empty());
}

}  // namespace
}  // namespace quorvex
