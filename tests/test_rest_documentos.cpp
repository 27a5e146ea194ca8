// Documents end to end: a remote caller writes a header, its movements and a
// layer link over HTTPS into the demo company, and reads the effects back
// through the same front; the same for the AdminPAQ demo company; then
// sixteen callers write at once into each.
#include <gtest/gtest.h>

#include <string>

#include "core/Registro.h"
#include "demo/Catalogo.h"
#include "tests/LlamadasDemoPrueba.h"

namespace quorvex {
namespace {

using pruebas::Encabezado;
const std::string& kToken = pruebas::kTokenDemo;
const std::string kTokenAdminpaq = "1111111111apDemo";

using RestDocumentos = pruebas::ConLlamadasDemo;

TEST_F(RestDocumentos, UnDocumentoCompletoConConsignacionCostosYCapa) {
  // The consignment kind goes through the SDK unless told otherwise.
  GuardaDatoRegestry("ErrorSDK", "T");
  const auto& capa = demo::CapasDemo()[0];
  const auto& producto = demo::ProductoDemo(capa.producto);
  const std::string codigo = producto.codigo;
  ASSERT_GT(producto.costo, 0);

  const int documento = Entero("AgregaEncabezado", {kToken, "0", Encabezado(3, 9001)});
  ASSERT_GT(documento, 0);
  const std::string id = std::to_string(documento);
  const int primero =
      Entero("AgregaDetalle", {kToken, "0", "0", "0", "0", "0",
                               pruebas::MovimientoDe(documento, codigo, "ALM01", "2", "2024-07-01",
                                                     {{6, "40"}, {9, "80"}, {10, "12.8"}, {30, "92.8"}})});
  const int segundo = Entero("AgregaDetalle", {kToken, "0", "0", "0", "0", "0",
                                               pruebas::MovimientoDe(documento, codigo, "ALM01", "3", "2024-07-01",
                                                                     {{6, "40"}, {9, "120"}, {30, "120"}})});
  ASSERT_GT(primero, 0);
  ASSERT_GT(segundo, primero);

  // The header carries the sums of its own movements, not of the hidden ones.
  EXPECT_DOUBLE_EQ(Numero("select CTOTAL from admDocumentos where CIDDOCUMENTO = " + id, "CTOTAL"), 212.8);
  EXPECT_DOUBLE_EQ(Numero("select CPENDIENTE from admDocumentos where CIDDOCUMENTO = " + id, "CPENDIENTE"), 212.8);
  EXPECT_DOUBLE_EQ(Numero("select CTOTALUNIDADES from admDocumentos where CIDDOCUMENTO = " + id, "CTOTALUNIDADES"), 5);

  // Each movement has its hidden partner in the consignment warehouse.
  auto ocultos = Consulta(
      "select CIDMOVTOOWNER, CIDALMACEN, CUNIDADES from admMovimientos "
      "where CMOVTOOCULTO = 1 and CIDDOCUMENTO = 0 and CIDMOVTOOWNER in (" +
      std::to_string(primero) + ", " + std::to_string(segundo) + ") order by CIDMOVTOOWNER");
  ASSERT_EQ(ocultos["CIDMOVTOOWNER"].Size(), 2u);
  EXPECT_EQ(ocultos["CIDALMACEN"][0].GetInt(), 3);
  EXPECT_DOUBLE_EQ(ocultos["CUNIDADES"][1].GetDouble(), 3);

  // The cost of the day, carried forward for the company, the warehouse and
  // the consignment warehouse, once.
  EXPECT_DOUBLE_EQ(
      Numero("select CCOSTOESPECIFICO from admMovimientos where CIDMOVIMIENTO = " + std::to_string(primero),
             "CCOSTOESPECIFICO"),
      2 * producto.costo);
  auto costos = Consulta("select CIDALMACEN, CCOSTOH from admCostosHistoricos where CIDPRODUCTO = " +
                         std::to_string(capa.producto) + " and CFECHACOSTOH >= \"2024-07-01\" order by CIDALMACEN");
  ASSERT_EQ(costos["CIDALMACEN"].Size(), 3u);
  EXPECT_EQ(costos["CIDALMACEN"][0].GetInt(), 0);
  EXPECT_EQ(costos["CIDALMACEN"][1].GetInt(), 1);
  EXPECT_EQ(costos["CIDALMACEN"][2].GetInt(), 3);
  EXPECT_DOUBLE_EQ(costos["CCOSTOH"][2].GetDouble(), producto.costo);

  // Linking both outflows to the layer takes their units out of it.
  const std::string sqlCapa = "select CEXISTENCIA from admCapasProducto where CIDCAPA = " + std::to_string(capa.id);
  EXPECT_EQ(Entero("AgregaCapa",
                   {kToken, std::to_string(primero), std::to_string(capa.id), "1", codigo, "2024-07-01 10:00:00", "2"}),
            1);
  const double tras1 = Numero(sqlCapa, "CEXISTENCIA");
  EXPECT_EQ(Entero("AgregaCapa",
                   {kToken, std::to_string(segundo), std::to_string(capa.id), "1", codigo, "2024-07-01 10:00:00", "3"}),
            1);
  EXPECT_DOUBLE_EQ(Numero(sqlCapa, "CEXISTENCIA"), tras1 - 3);
  EXPECT_EQ(Entero("AgregaCapa", {"9999999992adDemo", std::to_string(segundo), std::to_string(capa.id), "1", codigo,
                                  "2024-07-01 10:00:00", "3"}),
            0);
}

TEST_F(RestDocumentos, DieciseisLlamadoresALaVezNoPierdenNiRepitenNada) {
  EscribenALaVez(kToken, 1, "QA");
  // Every header equals the sums of its movements, and every movement is there.
  CuadranLosDocumentos("QA", kLlamadores * kDocumentos);
}

TEST_F(RestDocumentos, UnDocumentoDeAdminpaq) {
  const auto& producto = demo::ProductoDemo(1);
  ASSERT_GT(producto.costo, 0);
  // An invoice: AdminPAQ has no SDK route.
  const int documento = Entero("AgregaEncabezado", {kTokenAdminpaq, "0", Encabezado(4, 9001)});
  ASSERT_GT(documento, 0);
  const std::string id = std::to_string(documento);
  const int primero =
      Entero("AgregaDetalle", {kTokenAdminpaq, "0", "0", "0", "0", "0",
                               pruebas::MovimientoDe(documento, producto.codigo, "ALM01", "2", "2024-07-01",
                                                     {{6, "40"}, {9, "80"}, {10, "12.8"}, {30, "92.8"}})});
  const int segundo =
      Entero("AgregaDetalle", {kTokenAdminpaq, "0", "0", "0", "0", "0",
                               pruebas::MovimientoDe(documento, producto.codigo, "NOEXISTE", "3", "2024-07-01")});
  ASSERT_GT(primero, 0);
  ASSERT_GT(segundo, primero);

  // The header keeps the amounts it was sent with.
  auto encabezado =
      Consulta("select ciddocum02, cidclien01, ctotal from mgw10008 where ciddocum01 = " + id, kTokenAdminpaq);
  ASSERT_EQ(encabezado["ctotal"].Size(), 1u);
  EXPECT_EQ(encabezado["ciddocum02"][0].GetInt(), 4);
  EXPECT_EQ(encabezado["cidclien01"][0].GetInt(), 1);
  EXPECT_DOUBLE_EQ(encabezado["ctotal"][0].GetDouble(), 116.58);

  auto movimientos = Consulta(
      "select cidmovim01, cidalmacen, cidunidad, cafectae01, ccostoes01 from mgw10010 "
      "where ciddocum01 = " +
          id + " order by cidmovim01",
      kTokenAdminpaq);
  ASSERT_EQ(movimientos["cidmovim01"].Size(), 2u);
  EXPECT_EQ(movimientos["cidalmacen"][0].GetInt(), 1);
  EXPECT_EQ(movimientos["cidalmacen"][1].GetInt(), 0);  // an unknown warehouse does not stop the movement
  EXPECT_EQ(movimientos["cidunidad"][0].GetInt(), producto.unidadBase);
  EXPECT_EQ(movimientos["cafectae01"][0].GetInt(), 2);  // an invoice takes stock out
  EXPECT_DOUBLE_EQ(movimientos["ccostoes01"][0].GetDouble(), 2 * producto.costo);
  EXPECT_DOUBLE_EQ(movimientos["ccostoes01"][1].GetDouble(), 3 * producto.costo);
}

TEST_F(RestDocumentos, DieciseisLlamadoresALaVezEnAdminpaq) {
  EscribenALaVez(kTokenAdminpaq, 1, "QA");

  // Every movement is there, under its own document.
  auto tabla = Consulta(
      "select d.ciddocum01, (select count(*) from mgw10010 m where m.ciddocum01 = d.ciddocum01) CUANTOS "
      "from mgw10008 d where d.cseriedo01 = \"QA\"",
      kTokenAdminpaq);
  ASSERT_EQ(tabla["ciddocum01"].Size(), static_cast<rapidjson::SizeType>(kLlamadores * kDocumentos));
  for (rapidjson::SizeType i = 0; i < tabla["ciddocum01"].Size(); ++i)
    EXPECT_EQ(tabla["CUANTOS"][i].GetInt(), kMovimientos) << tabla["ciddocum01"][i].GetInt();
}

}  // namespace
}  // namespace quorvex
