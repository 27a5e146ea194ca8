// The SDK route end to end: remote callers write Comercial Premium documents
// of the SDK kinds over HTTPS, the server hands them to the SDK bridge, which
// drives our SDK library; what it wrote is read back through the same front.
// Failures answer the methods' failure values and the server keeps serving.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Registro.h"
#include "demo/Catalogo.h"
#include "sdk/MetodosSDKContpaq.h"
#include "tests/LlamadasDemoPrueba.h"

namespace quorvex {
namespace {

using pruebas::Encabezado;
using pruebas::MovimientoDe;
const std::string& kToken = pruebas::kTokenDemo;
constexpr int kFactura = 4;

struct Linea {
  int producto;
  int unidades;
  double precio;
};

class RestSdk : public pruebas::ConLlamadasDemo {
 protected:
  // A movement of `linea` on `documento`, priced before VAT (16 %).
  std::string Movimiento(int documento, const Linea& linea) {
    const double neto = linea.unidades * linea.precio;
    return MovimientoDe(documento, demo::ProductoDemo(linea.producto).codigo, "ALM01", std::to_string(linea.unidades),
                        "2024-07-01",
                        {{6, std::to_string(linea.precio)},
                         {9, std::to_string(neto)},
                         {10, std::to_string(neto * 0.16)},
                         {30, std::to_string(neto * 1.16)}});
  }
  int AgregaDetalle(const std::string& movimiento) {
    return Entero("AgregaDetalle", {kToken, "0", "0", "0", "0", "0", movimiento});
  }
  // An invoice of series `serie` with the given lines: its id, 0 when any write failed.
  int Factura(const std::string& serie, int folio, const std::vector<Linea>& lineas) {
    const int documento = Entero("AgregaEncabezado", {kToken, "0", Encabezado(kFactura, folio, serie)});
    if (documento <= 0) return 0;
    for (const Linea& l : lineas)
      if (AgregaDetalle(Movimiento(documento, l)) <= 0) return 0;
    return documento;
  }
  double Pendiente(int documento) {
    return Numero("select CPENDIENTE from admDocumentos where CIDDOCUMENTO = " + std::to_string(documento),
                  "CPENDIENTE");
  }
  // A quotation (not an SDK kind): the server still writes.
  void SigueAtendiendo() { EXPECT_GT(Entero("AgregaEncabezado", {kToken, "0", Encabezado(1, 1, "QV")}), 0); }
};

TEST_F(RestSdk, UnaFacturaPorElSdkCuadraConSusMovimientosCostosYFolioDigital) {
  // The last folio of the series, as callers read it before they write.
  ASSERT_EQ(Entero("GetSiguienteFolio", {kToken, std::to_string(kFactura), "FS"}), 0);
  const int folio = 12;
  const std::vector<Linea> lineas{{1, 2, 40}, {2, 3, 15.5}, {3, 1, 99.99}};
  const int documento = Factura("FS", folio, lineas);
  ASSERT_GT(documento, 0);
  // Only the library can have written it: without it the SDK kinds are refused.
  EXPECT_EQ(FormMetodosSDKContpaq().bandera(), 1);
  const std::string id = std::to_string(documento);

  EXPECT_EQ(Entero("GetSiguienteFolio", {kToken, std::to_string(kFactura), "FS"}), folio);
  auto encabezado = Consulta(
      "select d.CIDDOCUMENTODE, d.CFOLIO, d.CNETO, d.CIMPUESTO1, d.CTOTAL, d.CPENDIENTE, d.CTOTALUNIDADES, "
      "(select sum(m.CNETO) from admMovimientos m where m.CIDDOCUMENTO = d.CIDDOCUMENTO) NETOS, "
      "(select sum(m.CIMPUESTO1) from admMovimientos m where m.CIDDOCUMENTO = d.CIDDOCUMENTO) IMPUESTOS, "
      "(select sum(m.CTOTAL) from admMovimientos m where m.CIDDOCUMENTO = d.CIDDOCUMENTO) TOTALES "
      "from admDocumentos d where d.CIDDOCUMENTO = " +
      id);
  ASSERT_EQ(encabezado["CTOTAL"].Size(), 1u);
  EXPECT_EQ(encabezado["CIDDOCUMENTODE"][0].GetInt(), kFactura);
  EXPECT_DOUBLE_EQ(encabezado["CFOLIO"][0].GetDouble(), folio);
  EXPECT_GT(encabezado["CTOTAL"][0].GetDouble(), 0);
  EXPECT_DOUBLE_EQ(encabezado["CNETO"][0].GetDouble(), encabezado["NETOS"][0].GetDouble());
  EXPECT_DOUBLE_EQ(encabezado["CIMPUESTO1"][0].GetDouble(), encabezado["IMPUESTOS"][0].GetDouble());
  EXPECT_DOUBLE_EQ(encabezado["CTOTAL"][0].GetDouble(), encabezado["TOTALES"][0].GetDouble());
  EXPECT_DOUBLE_EQ(encabezado["CPENDIENTE"][0].GetDouble(), encabezado["CTOTAL"][0].GetDouble());
  EXPECT_DOUBLE_EQ(encabezado["CTOTALUNIDADES"][0].GetDouble(), 6);

  // Each movement in order, with the cost of its units.
  auto movimientos =
      Consulta("select CIDPRODUCTO, CUNIDADES, CCOSTOESPECIFICO from admMovimientos where CIDDOCUMENTO = " + id +
               " order by CNUMEROMOVIMIENTO");
  ASSERT_EQ(movimientos["CIDPRODUCTO"].Size(), lineas.size());
  for (rapidjson::SizeType i = 0; i < lineas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(movimientos["CIDPRODUCTO"][i].GetInt(), lineas[i].producto);
    EXPECT_DOUBLE_EQ(movimientos["CUNIDADES"][i].GetDouble(), lineas[i].unidades);
    EXPECT_DOUBLE_EQ(movimientos["CCOSTOESPECIFICO"][i].GetDouble(),
                     lineas[i].unidades * demo::ProductoDemo(lineas[i].producto).costo);
  }

  // An electronic invoice has its digital-folio row.
  auto folioDigital = Consulta("select CIDDOCTODE, CSERIE, CFOLIO from admFoliosDigitales where CIDDOCTO = " + id);
  ASSERT_EQ(folioDigital["CSERIE"].Size(), 1u);
  EXPECT_EQ(folioDigital["CIDDOCTODE"][0].GetInt(), kFactura);
  EXPECT_STREQ(folioDigital["CSERIE"][0].GetString(), "FS");
  EXPECT_DOUBLE_EQ(folioDigital["CFOLIO"][0].GetDouble(), folio);
}

TEST_F(RestSdk, AltaDeDocumentoConCamposLibresDaElResultadoDeCadaPasoYLosGuarda) {
  const std::string resultado =
      Texto("MSfAltaDocumento",
            {kToken, "7001", "1", "1", "0", "0", "0", "4", "FL", "2024-07-01 00:00:00", "CL001", "AG001", "Ref libre",
             "205", "0", "0", "0", "0", "{CTEXTOEXTRA1=Entrega en andén,COBSERVACIONES=Sin prisa}"});
  rapidjson::Document d;
  d.Parse(resultado.c_str());
  ASSERT_FALSE(d.HasParseError()) << resultado;
  EXPECT_STREQ(d["fAltaDocumento"].GetString(), "0") << resultado;
  EXPECT_STREQ(d["fGuardaDocto"].GetString(), "0") << resultado;
  // One object naming the outcome of each free field.
  ASSERT_EQ(d["fSetdDocto"].Size(), 1u) << resultado;
  EXPECT_STREQ(d["fSetdDocto"][0]["CTEXTOEXTRA1"].GetString(), "0") << resultado;
  EXPECT_STREQ(d["fSetdDocto"][0]["COBSERVACIONES"].GetString(), "0") << resultado;

  auto documento = Consulta(
      "select CIDDOCUMENTODE, CFOLIO, CREFERENCIA, CTEXTOEXTRA1, COBSERVACIONES from admDocumentos "
      "where CIDDOCUMENTO = " +
      std::string(d["idDocto"].GetString()));
  ASSERT_EQ(documento["CFOLIO"].Size(), 1u);
  EXPECT_EQ(documento["CIDDOCUMENTODE"][0].GetInt(), kFactura);
  EXPECT_DOUBLE_EQ(documento["CFOLIO"][0].GetDouble(), 7001);
  EXPECT_STREQ(documento["CREFERENCIA"][0].GetString(), "Ref libre");
  EXPECT_STREQ(documento["CTEXTOEXTRA1"][0].GetString(), "Entrega en andén");
  EXPECT_STREQ(documento["COBSERVACIONES"][0].GetString(), "Sin prisa");
}

TEST_F(RestSdk, UnPagoSaldaLaFacturaYBorrarLaAsociacionDevuelveLosPendientes) {
  const int factura = Factura("FP", 1, {{1, 4, 50}});
  ASSERT_GT(factura, 0);
  const double total = Pendiente(factura);
  ASSERT_GT(total, 100);

  ASSERT_EQ(Entero("AgregaPago", {kToken, "31", "1", "1", "100", "12", "PG", "2024-07-02 00:00:00", "CL001", "Abono",
                                  "01", "", "", "", "Primer abono", "1", "1"}),
            0);
  const int pago = static_cast<int>(Numero(
      "select CIDDOCUMENTO from admDocumentos where CIDDOCUMENTODE = 12 and CSERIEDOCUMENTO = \"PG\" and CFOLIO = 31",
      "CIDDOCUMENTO"));
  EXPECT_DOUBLE_EQ(Pendiente(pago), 100);

  const std::vector<std::string> llaves{kToken, "adDemo", "4", "FP", "1", "12", "PG", "31"};
  std::vector<std::string> salda = llaves;
  salda.insert(salda.end(), {"100", "1", "2024-07-02 00:00:00"});
  EXPECT_EQ(Entero("SaldaDocumento", salda), 0);
  EXPECT_NEAR(Pendiente(factura), total - 100, 1e-9);
  EXPECT_DOUBLE_EQ(Pendiente(pago), 0);
  // The payment has nothing left to apply: refused, nothing moves.
  EXPECT_GT(Entero("SaldaDocumento", salda), 0);
  EXPECT_NEAR(Pendiente(factura), total - 100, 1e-9);

  EXPECT_EQ(Entero("BorrarAsociacion", llaves), 0);
  EXPECT_DOUBLE_EQ(Pendiente(factura), total);
  EXPECT_DOUBLE_EQ(Pendiente(pago), 100);
  // Gone already: refused, and the amounts are not given back twice.
  EXPECT_GT(Entero("BorrarAsociacion", llaves), 0);
  EXPECT_DOUBLE_EQ(Pendiente(factura), total);
}

// A call that fails, what it answers, and what must not have been written.
struct Falla {
  const char* caso;
  std::function<void(RestSdk&)> prepara;
  const char* metodo;
  std::vector<std::string> argumentos;
  int esperado;
};

class RestSdkFallas : public RestSdk, public ::testing::WithParamInterface<Falla> {};

// With the library missing (an empty "RutaSDK" folder), every SDK operation
// answers its failure value; so does a company whose database is not there,
// and a product the company lacks.
void SinLibreria(RestSdk&) {
  const auto vacia = std::filesystem::path(LeeDatoRegestry("ServidorDB")).parent_path() / "sdk_vacio";
  std::filesystem::create_directories(vacia);
  GuardaDatoRegestry("RutaSDK", vacia.string());
  FormMetodosSDKContpaq().ConectaDLL();
}
const std::string kEncabezadoFalla = Encabezado(kFactura, 1, "FX");
const std::vector<std::string> kPago{kToken, "41", "1", "1", "100", "12", "FX", "2024-07-02 00:00:00", "CL001", "Abono",
                                     "01",   "",   "",  "",  "",    "1",  "1"};
const std::vector<std::string> kSalda{
    kToken, "adDemo", "4", "FX", "1", "12", "FX", "41", "100", "1", "2024-07-02 00:00:00"};
// The same calls on a company whose database is not there.
std::vector<std::string> SinEmpresa(std::vector<std::string> argumentos) {
  argumentos[0] = "1111111112adNoExiste";
  return argumentos;
}
const std::vector<std::string> kPagoSinEmpresa = SinEmpresa(kPago), kSaldaSinEmpresa = SinEmpresa(kSalda);

TEST_P(RestSdkFallas, DaSuValorDeFallaNoEscribeYElServidorSigueAtendiendo) {
  const Falla& f = GetParam();
  f.prepara(*this);
  EXPECT_EQ(Entero(f.metodo, f.argumentos), f.esperado);
  EXPECT_EQ(Numero("select count(*) N from admDocumentos where CSERIEDOCUMENTO = \"FX\"", "N"), 0);
  EXPECT_EQ(Numero("select count(*) N from admMovimientos m join admProductos p on p.CIDPRODUCTO = m.CIDPRODUCTO "
                   "where p.CCODIGOPRODUCTO = \"NOEXISTE\"",
                   "N"),
            0);
  SigueAtendiendo();
}

INSTANTIATE_TEST_SUITE_P(
    Sdk, RestSdkFallas,
    ::testing::Values(
        Falla{"SinLibreriaElEncabezado", SinLibreria, "AgregaEncabezado", {kToken, "0", kEncabezadoFalla}, 0},
        Falla{"SinLibreriaElPago", SinLibreria, "AgregaPago", kPago, 1},
        Falla{"SinLibreriaElSaldo", SinLibreria, "SaldaDocumento", kSalda, kSinEmpresaSdk},
        Falla{"EmpresaInexistenteElPago", [](RestSdk&) {}, "AgregaPago", kPagoSinEmpresa, 1},
        Falla{"EmpresaInexistenteElSaldo", [](RestSdk&) {}, "SaldaDocumento", kSaldaSinEmpresa, kSinEmpresaSdk}),
    [](const ::testing::TestParamInfo<Falla>& i) { return std::string(i.param.caso); });

TEST_F(RestSdk, UnProductoQueNoExisteSeRechazaYElDocumentoQuedaComoEstaba) {
  const int documento = Factura("FN", 1, {{1, 2, 40}});
  ASSERT_GT(documento, 0);
  const std::string sqlTotal = "select CTOTAL from admDocumentos where CIDDOCUMENTO = " + std::to_string(documento);
  const double total = Numero(sqlTotal, "CTOTAL");
  EXPECT_EQ(AgregaDetalle(MovimientoDe(documento, "NOEXISTE", "ALM01", "1", "2024-07-01", {{6, "10"}})), 0);
  EXPECT_DOUBLE_EQ(Numero(sqlTotal, "CTOTAL"), total);
  EXPECT_EQ(Numero("select count(*) N from admMovimientos where CIDDOCUMENTO = " + std::to_string(documento), "N"), 1);
  // The bridge is still good for the next movement.
  EXPECT_GT(AgregaDetalle(Movimiento(documento, {2, 1, 10})), 0);
  SigueAtendiendo();
}

TEST_F(RestSdk, DieciseisLlamadoresALaVezPorElSdkNoPierdenNiMezclanNada) {
  EscribenALaVez(kToken, kFactura, "FZ");
  CuadranLosDocumentos("FZ", kLlamadores * kDocumentos);
}

}  // namespace
}  // namespace quorvex
