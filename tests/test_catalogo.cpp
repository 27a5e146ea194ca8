/*
 * Checks the catalogue of remote methods that the REST layer serves. It checks the names in their
 * declared order and that the token comes first as a parameter. It checks that internal operations
 * and wrong-case names are not found by BuscaMetodo. It also checks that each entry's invoker
 * takes null arguments of its declared parameter types and answers the result kind it declares.
 * The invoker check builds a fresh TServerMethodsSync for each entry and compares the index of the
 * returned Resultado alternative.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SyncServermethods.h"
#include "hosting/rest/ArgumentosRest.h"
#include "hosting/rest/Catalogo.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex {
namespace {

// The remote API in the order the module declares it: what the metadata and
// the JavaScript proxy list.
const std::vector<std::string> kMetodos = {
    "MSfAltaDocumento", "CancelaDocumento", "EliminaDocumento", "GetExitenciaProducto", "GetExitenciaPaquete",
    "GetExitenciaProductoCapa", "GetExitenciaCaracteristica", "ValidaCreditoCliente", "DameIdTipoDocumentos",
    "AgregaPago", "SaldaDocumento", "BorrarAsociacion", "ActualizaMovimientoOrigen", "ActualizaPendientePedido",
    "AgregaEncabezado", "AgregaEncabezadoValidaDuplicado", "AgregaDetalle", "AgregaDetalleValidaDuplicado",
    "AgregaDetalleUM", "AgregaMovimientoCapaValidaDuplicado", "AgregaMovimientoCapaUM",
    "AgregaMovimientoCaracteristicaValidaDuplicado", "AgregaMovimientoCaracteristicaUM", "AgregaCapa",
    "AgregaCliente", "ModificaCliente", "ModificaClienteDomicilio", "AltaDomicilio", "ModificaDomicilio",
    "LlamaTimbradoComercial", "GetAlmacenes", "DameConsultaSQL", "GetAgentes", "GetClientesCompleto",
    "GetProveedoresCompleto", "GetProductos", "GetUnidadesMedidaPeso", "GetConversionesUnidad",
    "GetCaracteristicasProducto", "GetCaracteristicas", "GetCaracteristicasValores", "GetSiguienteFolio",
    "GetEmpresasComercialPremium", "GetGUIDDSLComercialPremium", "GetEmpresasContabilidadyBancos",
    "GetGUIDDSLContabilidadyBancos", "GetEmpresasNomina", "ValidaToken", "VersionSync", "DameToken", "ValidaIP",
    "InsertaUUID", "InsertaUUIDTotal", "InsertaXMLUUID", "TerminaAplicacion"};

// Compares the whole list, so an added, dropped or reordered method fails the test.
TEST(Catalogo, ListaLosMetodosRemotosEnSuOrden) {
  std::vector<std::string> nombres;
  for (const auto& m : Catalogo()) nombres.emplace_back(m.nombre);
  EXPECT_EQ(nombres, kMetodos);
}

// DameToken takes nothing and ValidaToken takes only pValue; every other method takes Token first,
// as text.
TEST(Catalogo, ElTokenEsElPrimerArgumentoSalvoEnDameTokenYValidaToken) {
  for (const auto& m : Catalogo()) {
    if (m.nombre == "DameToken") {
      EXPECT_TRUE(m.parametros.empty());
    } else if (m.nombre == "ValidaToken") {
      ASSERT_EQ(m.parametros.size(), 1u);
      EXPECT_EQ(m.parametros[0].nombre, "pValue");
    } else {
      ASSERT_FALSE(m.parametros.empty()) << m.nombre;
      EXPECT_EQ(m.parametros[0].nombre, "Token") << m.nombre;
      EXPECT_EQ(m.parametros[0].tipo, TipoParametro::Texto) << m.nombre;
    }
  }
}

TEST(Catalogo, LasOperacionesInternasNoSonRemotas) {
  // Lookup is by exact name: "getproductos" and the empty name give nullptr, while "GetProductos"
  // is found.
  for (const char* interna : {"AltaDocumento", "EjecutaConsulta", "ApuntaStringConeccion", "EjecutaQuery",
                              "Timer1Timer", "DSServerModuleCreate", "getproductos", ""})
    EXPECT_EQ(BuscaMetodo(interna), nullptr) << interna;
  EXPECT_NE(BuscaMetodo("GetProductos"), nullptr);
}

// The catalogue types are deduced from each member's signature: a deduction
// that names the wrong type would hand the member an argument it cannot take,
// or declare a result kind other than the one it answers.
TEST(Catalogo, CadaMetodoConstruidoAceptaSusArgumentosDeclarados) {
  pruebas::DirectorioTemporal directorio;
  for (const auto& m : Catalogo()) {
    // Entries without an invoker are skipped.
    if (!m.invoca) continue;
    std::vector<Argumento> nulos;
    // One null argument per declared parameter, of that parameter's type.
    for (const auto& p : m.parametros) nulos.push_back(ArgumentoNulo(p.tipo));
    TServerMethodsSync instancia;
    Resultado r;
    ASSERT_NO_THROW(r = m.invoca(instancia, nulos)) << m.nombre;
    const std::size_t esperado = [&] {
      // Maps the declared kind to its Resultado alternative index, 0 to 4; 99 matches no
      // alternative, so an unmapped kind fails the check.
      switch (m.resultado) {
        case TipoResultado::Texto: return 0u;
        case TipoResultado::Entero: return 1u;
        case TipoResultado::Doble: return 2u;
        case TipoResultado::Booleano: return 3u;
        case TipoResultado::ConjuntoDatos: return 4u;
      }
      return 99u;
    }();
    EXPECT_EQ(r.index(), esperado) << m.nombre << " answers another type than it declares";
  }
}

}  // namespace
}  // namespace quorvex
