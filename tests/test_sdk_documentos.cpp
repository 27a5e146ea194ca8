// The SDK bridge's document operations: the bytes of the records the library
// receives, the fields set and their order, the field-setter rule, failures,
// and the JSON outcome of a caller-built document.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <string>
#include <vector>

#include "sdk/TextosSdk.h"
#include "tests/GrabadoraSdk.h"

namespace quorvex {
namespace {

using pruebas::BytesDe;
using pruebas::Campo;
using Textos = std::vector<std::string>;

// Midnight UTC of the given day, at millisecond precision. Fecha(2024, 3, 5) reaches the SDK
// fields as "03/05/2024", month first.
db::FechaHora Fecha(int anio, unsigned mes, unsigned dia) {
  using namespace std::chrono;
  return time_point_cast<milliseconds>(sys_days(year{anio} / month{mes} / day{dia}));
}

class DocumentosSdk : public pruebas::ConGrabadora {
 protected:
  void SetUp() override {
    ConGrabadora::SetUp();
    std::string error;
    // The company is opened once here. Reinicia then empties the recorder so that every test sees
    // only its own calls.
    ASSERT_TRUE(puente_->AbreEmpresa(kEmpresa, error));
    grabadora_.Reinicia();
  }

  // The raw bytes of the i-th record argument of the entry point's first call.
  std::string Registro(const char* entrada, std::size_t argumento = 0) {
    // An entry point that was never called yields an empty string, so the comparison fails instead
    // of indexing an empty list. A missing argument index throws from at().
    const auto llamadas = grabadora_.De(entrada);
    return llamadas.empty() ? std::string() : pruebas::Bytes(llamadas[0].argumentos.at(argumento));
  }

  static constexpr const char* kEmpresa = "/empresas/demo";
  std::unique_ptr<TFormMetodosSDKContpaq> puente_ = std::make_unique<TFormMetodosSDKContpaq>();
};

DocumentoPremium Factura() {
  // Every value is distinct so that each one shows where it lands; Peña and Razón check the
  // Windows-1252 encoding.
  DocumentoPremium d;
  d.pTipo = "FAC";
  d.pCSERIEDOCUMENTO = "A";
  d.pCFOLIO = 7;
  d.pCFECHA = Fecha(2024, 3, 5);
  d.Clinte = "Peña";
  d.pCRAZONSOCIAL = "Razón";
  d.Agente = "AG1";
  d.pCFECHAVENCIMIENTO = Fecha(2024, 4, 5);
  d.pCFECHAPRONTOPAGO = Fecha(2024, 3, 20);
  d.pCFECHAENTREGARECEPCION = Fecha(2024, 3, 6);
  d.pCREFERENCIA = "Ref";
  d.pCOBSERVACIONES = "Obs";
  d.pCNETO = 100.5;
  d.pCDESCUENTODOC1 = 1;
  d.pCGASTO3 = 3.25;
  d.pCPORCENTAJEINTERES = 1.5;
  d.pCFECHAEXTRA = Fecha(2024, 5, 1);
  d.pCNUMEROCAJAS = 2.5;
  d.pCLUGAREXPE = "Guadalajara";
  d.pCNUMPARCIA = 3;
  d.pCMETODOPAGO = "PUE";
  d.pCIDMONEDA = 2;
  d.pCTIPOCAMBIO = 17.25;
  d.pUSOCFDI = "G03";
  return d;
}

TEST_F(DocumentosSdk, ElEncabezadoLlegaComoRegistroYCampos) {
  // With no refusal recorded, the header returns id 1.
  EXPECT_EQ(puente_->AgregaDocumentoPremium(kEmpresa, Factura()), 1);
  // The series is cut to what its field holds with the terminating zero.
  const std::string esperado =
      BytesDe(7.0) + BytesDe<std::int32_t>(2) + std::string(4, '\0') + BytesDe(17.25) + BytesDe(100.5) + BytesDe(1.0) +
      BytesDe(0.0) + Campo("FAC", 30, 31) + Campo("A", 11, 12) + Campo("03/05/2024", 0, 24) +
      Campo(
          "Pe\xF1"
          "a",
          30, 31) +
      Campo("AG1", 30, 31) + Campo("Ref", 20, 21) + std::string(2, '\0') + BytesDe<std::int32_t>(205) +
      BytesDe<std::int32_t>(0) + BytesDe(0.0) + BytesDe(0.0) + BytesDe(3.25);
  // The expected bytes include the zero bytes between members, such as the 4 after the int32 2 and
  // the 2 before 205, and this size check proves they cover the whole record. "Pe\xF1" and "a" are
  // separate literals because 'a' is a hex digit and would join the escape.
  ASSERT_EQ(esperado.size(), sizeof(sdk::TDocumento));
  // Only the first fAltaDocumento call's first argument is compared.
  EXPECT_EQ(Registro("fAltaDocumento"), esperado);
  // Empty texts and zeros are not sent; the rest in this order, in Windows-1252.
  EXPECT_EQ(grabadora_.Campos(),
            Textos({"CRAZONSOCIAL=Raz\xF3n", "CFECHAVENCIMIENTO=04/05/2024", "CFECHAPRONTOPAGO=03/20/2024",
                    "CFECHAENTREGARECEPCION=03/06/2024", "CREFERENCIA=Ref", "COBSERVACIONES=Obs",
                    "CPORCENTAJEINTERES=1.5", "CFECHAEXTRA=05/01/2024", "CNUMEROCAJAS=2.5", "CLUGAREXPE=Guadalajara",
                    "CNUMPARCIA=3", "CMETODOPAG=PUE", "ccodconcba=G03"}));
  // The field list above has 13 entries, the count FallasDelEncabezado expects. CMETODOPAG carries
  // pCMETODOPAGO, ccodconcba carries pUSOCFDI, and saving comes after every field.
  EXPECT_EQ(grabadora_.Nombres().back(), "fGuardaDocumento");
}

TEST_F(DocumentosSdk, FallasDelEncabezado) {
  const struct {
    const char* entrada;
    std::int32_t id;
    bool camposYGuardado;
  } casos[] = {
      {"fAltaDocumento", 0, false},    // refused: nothing more
      {"fSetDatoDocumento", 1, true},  // a refused field: the rest still go
      {"fGuardaDocumento", 1, true},   // the document exists: its id stands
  };
  for (const auto& caso : casos) {
    grabadora_.Reinicia();
    // Resultado makes every call to that entry answer 9. A refused fSetDatoDocumento therefore
    // refuses all 13 fields, yet all 13 are still sent.
    grabadora_.Resultado(caso.entrada, 9);
    EXPECT_EQ(puente_->AgregaDocumentoPremium(kEmpresa, Factura()), caso.id) << caso.entrada;
    EXPECT_EQ(grabadora_.De("fSetDatoDocumento").size(), caso.camposYGuardado ? 13u : 0u) << caso.entrada;
    EXPECT_EQ(grabadora_.De("fGuardaDocumento").size(), caso.camposYGuardado ? 1u : 0u) << caso.entrada;
    // Every refusal is followed by a call to fError.
    EXPECT_FALSE(grabadora_.De("fError").empty()) << caso.entrada;
  }
  // The log line joins the code 9 with the concept, series and reference, as in "FAC" + "A" +
  // "Ref".
  EXPECT_NE(pruebas::LeeBitacora().find("Error SDK 9 FACARef"), std::string::npos);
}

DetallePremium Movimiento() {
  DetallePremium m;
  // The spaces around the concept are trimmed before it reaches the log.
  m.pConcepto = " FAC ";
  m.pSerie = "A";
  m.pFolio = "7";
  m.pCIDDOCUMENTO = 3;
  m.Codigo = "P001";
  m.Almacen = "A01";
  m.pCUNIDADES = 2;
  m.pCPRECIO = 10.13;
  m.pCPRECIOCAPTURADO = 10.13;
  m.pCREFERENCIA = "Ref";
  m.pCIDUNIDAD = 5;
  m.pCFECHAEXTRA = Fecha(2024, 5, 1);
  return m;
}

TEST_F(DocumentosSdk, ElMovimientoLlegaSinImportesYLosCamposDespues) {
  DetallePremium m = Movimiento();
  m.pCUNIDADESCAPTURADAS = 0;  // zero: not sent
  EXPECT_EQ(puente_->AgregaDetallePremium(kEmpresa, m), 1);
  // The three leading doubles are zero because the amounts travel as fields after the record, not
  // inside it.
  const std::string esperado = BytesDe(0.0) + BytesDe(0.0) + BytesDe(0.0) + Campo("11", 0, 4) + Campo("P001", 30, 31) +
                               Campo("A01", 30, 31) + Campo("Ref", 20, 21) + Campo("", 30, 31) + std::string(2, '\0') +
                               BytesDe<std::int32_t>(100) + std::string(4, '\0');
  // The size check ties the expected bytes, zero bytes included, to TRegMovimiento.
  ASSERT_EQ(esperado.size(), sizeof(sdk::TRegMovimiento));
  // The document is looked up by its id as text, "3", and the same text is fAltaMovimiento's first
  // argument; the record is its second.
  EXPECT_EQ(grabadora_.De("fBuscarIdDocumento").at(0).argumentos, Textos({"3"}));
  EXPECT_EQ(grabadora_.De("fAltaMovimiento").at(0).argumentos.at(0), "3");
  EXPECT_EQ(Registro("fAltaMovimiento", 1), esperado);
  // CPRECIO is sent twice, once in its place and once at the end. CUNIDADESCAPTURADAS is zero and
  // so never appears.
  EXPECT_EQ(grabadora_.Campos("fSetDatoMovimiento"),
            Textos({"CIDUNIDAD=5", "CPRECIO=10.13", "CPRECIOCAPTURADO=10.13", "CREFERENCIA=Ref",
                    "CFECHAEXTRA=05/01/2024", "CPRECIO=10.13"}));
  const Textos nombres = grabadora_.Nombres();
  // The movement is saved first, and only then is the document unlocked.
  EXPECT_EQ(Textos(nombres.end() - 2, nombres.end()), Textos({"fGuardaMovimiento", "fDesbloqueaDocumento"}));
}

TEST_F(DocumentosSdk, CadaCampoDelMovimientoEnSuOrden) {
  DetallePremium m = Movimiento();
  // The doubles get 1.5, 2.5, 3.5 and so on, all nonzero, so every one of them is sent.
  double v = 1;
  for (double* campo : {&m.pCUNIDADESCAPTURADAS,
                        &m.pCUNIDADESNC,
                        &m.pCCOSTOCAPTURADO,
                        &m.pCDESCUENTO1,
                        &m.pCPORCENTAJEDESCUENTO1,
                        &m.pCDESCUENTO2,
                        &m.pCPORCENTAJEDESCUENTO2,
                        &m.pCDESCUENTO3,
                        &m.pCPORCENTAJEDESCUENTO3,
                        &m.pCDESCUENTO4,
                        &m.pCPORCENTAJEDESCUENTO4,
                        &m.pCDESCUENTO5,
                        &m.pCPORCENTAJEDESCUENTO5,
                        &m.pCPORCENTAJECOMISION,
                        &m.pCUNIDADESORIGEN,
                        &m.pCIMPORTEEXTRA1,
                        &m.pCIMPORTEEXTRA2,
                        &m.pCIMPORTEEXTRA3,
                        &m.pCIMPORTEEXTRA4,
                        &m.pCGTOMOVTO,
                        &m.pCCOMVENTA})
    *campo = v++ + 0.5;
  m.pCIDUNIDADNC = 6;
  // The chained assignment sets both flags to 1.
  m.pCAFECTADOSALDOS = m.pCAFECTADOINVENTARIO = 1;
  m.pCTIPOTRASPASO = 2;
  m.pCIDVALORCLASIFICACION = 9;
  m.pCOBSERVAMOV = "Obs";
  m.pCTEXTOEXTRA1 = "T1";
  m.pCTEXTOEXTRA2 = "T2";
  m.pCTEXTOEXTRA3 = "T3";
  m.pCSCMOVTO = "SC";
  ASSERT_EQ(puente_->AgregaDetallePremium(kEmpresa, m), 1);
  Textos nombres;
  // Only the name before '=' is kept, since this test checks the order alone.
  for (const std::string& campo : grabadora_.Campos("fSetDatoMovimiento"))
    nombres.push_back(campo.substr(0, campo.find('=')));
  // The expected order interleaves the loop's fields with those set by Movimiento, such as
  // CIDUNIDAD and CREFERENCIA, and ends with CPRECIO repeated.
  EXPECT_EQ(nombres, Textos({"CUNIDADESCAPTURADAS",
                             "CUNIDADESNC",
                             "CIDUNIDAD",
                             "CIDUNIDADNC",
                             "CPRECIO",
                             "CPRECIOCAPTURADO",
                             "CCOSTOCAPTURADO",
                             "CDESCUENTO1",
                             "CPORCENTAJEDESCUENTO1",
                             "CDESCUENTO2",
                             "CPORCENTAJEDESCUENTO2",
                             "CDESCUENTO3",
                             "CPORCENTAJEDESCUENTO3",
                             "CDESCUENTO4",
                             "CPORCENTAJEDESCUENTO4",
                             "CDESCUENTO5",
                             "CPORCENTAJEDESCUENTO5",
                             "CPORCENTAJECOMISION",
                             "CREFERENCIA",
                             "COBSERVAMOV",
                             "CAFECTADOSALDOS",
                             "CAFECTADOINVENTARIO",
                             "CUNIDADESORIGEN",
                             "CTIPOTRASPASO",
                             "CIDVALORCLASIFICACION",
                             "CTEXTOEXTRA1",
                             "CTEXTOEXTRA2",
                             "CTEXTOEXTRA3",
                             "CFECHAEXTRA",
                             "CIMPORTEEXTRA1",
                             "CIMPORTEEXTRA2",
                             "CIMPORTEEXTRA3",
                             "CIMPORTEEXTRA4",
                             "CGTOMOVTO",
                             "CSCMOVTO",
                             "CCOMVENTA",
                             "CPRECIO"}));
}

TEST_F(DocumentosSdk, UnMovimientoSinDocumentoOSinAltaDevuelveCero) {
  // The lookup and then the creation are each made to answer 2. Either refusal returns 0 before
  // any field is set or any save is made.
  for (const char* entrada : {"fBuscarIdDocumento", "fAltaMovimiento"}) {
    grabadora_.Reinicia();
    grabadora_.Resultado(entrada, 2);
    EXPECT_EQ(puente_->AgregaDetallePremium(kEmpresa, Movimiento()), 0) << entrada;
    EXPECT_TRUE(grabadora_.De("fSetDatoMovimiento").empty()) << entrada;
    EXPECT_TRUE(grabadora_.De("fGuardaMovimiento").empty()) << entrada;
  }
  EXPECT_NE(pruebas::LeeBitacora().find("Error SDK 2 FACA7"), std::string::npos);  // concept trimmed
}

TEST_F(DocumentosSdk, SeriesYCapasConSusFechasDelRegistro) {
  SeriesCapasPremium s;
  s.pIdMovimiento = 4;
  s.pUNIDADES = 3;
  s.pTIPOCAMBIO = 1;
  s.pSERIES = "S-1";
  s.pPEDIMENTO = "PED";
  s.pAGENCIA = "Agencia";
  s.pFECHAPEDIMENTO = Fecha(2024, 3, 5);
  s.pNUMEROLOTE = "L7";
  s.pFECHAFABRICACION = Fecha(2023, 12, 31);
  s.pFECHACADUCIDAD = Fecha(2025, 1, 2);
  grabadora_.Resultado("fAltaMovimientoSeriesCapas", 5);  // the result is 0 whatever the SDK says
  EXPECT_EQ(puente_->AgregaMovimientoSeriesCapas(kEmpresa, s), 0);
  // Dates in this record are written year first, as in "20240305", followed by 13 spaces.
  const std::string blancos(13, ' ');
  const std::string esperado = BytesDe(3.0) + BytesDe(1.0) + Campo("S-1", 30, 31) + Campo("PED", 60, 61) +
                               Campo("Agencia", 60, 61) + Campo("20240305" + blancos, 0, 24) + Campo("L7", 60, 61) +
                               Campo("20231231" + blancos, 0, 24) + Campo("20250102" + blancos, 0, 24) +
                               std::string(2, '\0');
  ASSERT_EQ(esperado.size(), sizeof(sdk::TSeriesCapas));
  // The movement id 4 goes as text in the first argument; the record is the second.
  EXPECT_EQ(grabadora_.De("fAltaMovimientoSeriesCapas").at(0).argumentos.at(0), "4");
  EXPECT_EQ(Registro("fAltaMovimientoSeriesCapas", 1), esperado);
}

TEST_F(DocumentosSdk, ModificaElPrecioDosVeces) {
  // The price is set twice, first to 1000 and then to the requested 85.34, each time inside its
  // own edit and save. The document is unlocked once, at the end.
  EXPECT_EQ(puente_->ModificaDetallePremium(kEmpresa, 3, 8, 85.34), 0);
  EXPECT_EQ(grabadora_.Nombres(), Textos({"fBuscarIdDocumento", "fBuscarIdMovimiento", "fEditarMovimiento",
                                          "fSetDatoMovimiento", "fGuardaMovimiento", "fEditarMovimiento",
                                          "fSetDatoMovimiento", "fGuardaMovimiento", "fDesbloqueaDocumento"}));
  EXPECT_EQ(grabadora_.Campos("fSetDatoMovimiento"), Textos({"CPRECIOCAPTURADO=1000", "CPRECIOCAPTURADO=85.34"}));
  grabadora_.Reinicia();
  // When the movement lookup answers 3, the call stops at fError without editing anything.
  grabadora_.Resultado("fBuscarIdMovimiento", 3);
  puente_->ModificaDetallePremium(kEmpresa, 3, 8, 85.34);
  EXPECT_EQ(grabadora_.Nombres(), Textos({"fBuscarIdDocumento", "fBuscarIdMovimiento", "fError"}));
}

TEST_F(DocumentosSdk, CancelaYElimina) {
  const struct {
    const char* pass;
    int buscar, cancelar;
    std::int32_t resultado;
    Textos llamadas;
  } casos[] = {
      {"", 0, 0, 0, {"fBuscarDocumento", "fCancelaDocumento"}},
      {"clave", 0, 0, 0, {"fBuscarDocumento", "fCancelaDoctoInfo", "fCancelaDocumento"}},
      {"", 0, 6, 6, {"fBuscarDocumento", "fCancelaDocumento", "fError"}},
      // Not found is not cancelled: the SDK's code, not 0.
      {"", 8, 0, 8, {"fBuscarDocumento", "fError"}},
  };
  for (const auto& caso : casos) {
    grabadora_.Reinicia();
    grabadora_.Resultado("fBuscarDocumento", caso.buscar);
    grabadora_.Resultado("fCancelaDocumento", caso.cancelar);
    // A nonempty password adds fCancelaDoctoInfo before fCancelaDocumento. A refused cancel
    // returns its own code, here 6.
    EXPECT_EQ(puente_->CancelaDocumentoPremium(kEmpresa, "FAC", "A", "7", caso.pass), caso.resultado);
    EXPECT_EQ(grabadora_.Nombres(), caso.llamadas);
    // The concept, series and folio reach the lookup as texts.
    EXPECT_EQ(grabadora_.De("fBuscarDocumento").at(0).argumentos, Textos({"FAC", "A", "7"}));
  }
  grabadora_.Reinicia();
  // When another path fails to open, cancelling returns kSinEmpresaSdk and deleting returns false.
  grabadora_.Resultado("fAbreEmpresa", 1);
  EXPECT_EQ(puente_->CancelaDocumentoPremium("/empresas/otra", "FAC", "A", "7", ""), kSinEmpresaSdk);
  EXPECT_FALSE(puente_->EliminaDocumentoPremium("/empresas/otra", "FAC", "A", "7"));
  grabadora_.Resultado("fAbreEmpresa", 0);
  EXPECT_TRUE(puente_->EliminaDocumentoPremium(kEmpresa, "FAC", "A", "7"));
  // A successful delete is logged as "Documento Eliminado".
  EXPECT_NE(pruebas::LeeBitacora().find("Documento Eliminado"), std::string::npos);
  // A refused fBorraDocumento turns the result false.
  grabadora_.Resultado("fBorraDocumento", 2);
  EXPECT_FALSE(puente_->EliminaDocumentoPremium(kEmpresa, "FAC", "A", "7"));
}

CamposDocumento DocumentoLibre() {
  CamposDocumento c;
  c.AFOLIO = 12;
  c.ANUMMONEDA = 1;
  c.ATIPOCAMBIO = 1;
  c.AIMPORTE = 50;
  c.ACODCONCEPTO = "FAC";
  c.ASERIE = "B";
  // Setting 13:00 on the day checks that the hour is dropped, since the record's date holds only
  // "20240305" and spaces.
  c.AFECHA = Fecha(2024, 3, 5) + std::chrono::hours(13);
  c.ACODIGOCTEPROV = "C012";
  c.AREFERENCIA = "Ref";
  c.ASISTEMAORIGEN = 205;
  c.AAFECTA = 1;
  return c;
}

TEST_F(DocumentosSdk, DocumentoLibreInformaCadaPaso) {
  // The free-field text loses the quotes around names and values, keeps the comma inside "Uno,
  // dos", and trims spaces, so "CRFC"= "XAXX" is sent as CRFC=XAXX. Each field's entry in
  // fSetdDocto is "0" on success.
  EXPECT_EQ(puente_->SDKMSfAltaDocumento(kEmpresa, DocumentoLibre(), "{CRAZONSOCIAL=\"Uno, dos\",\"CRFC\"= \"XAXX\" }"),
            "{\"idDocto\": \"1\",\"fAbre\": \"0\",\"fAltaDocumento\": \"0\","
            "\"fSetdDocto\":[{\"CRAZONSOCIAL\": \"0\",\"CRFC\": \"0\"}],\"fGuardaDocto\": \"0\"}");
  const std::string registro = Registro("fAltaDocumento");
  // offsetof picks the AFECHA and AAFECTA slots out of the raw record bytes.
  EXPECT_EQ(registro.substr(offsetof(sdk::TDocumento, AFECHA), 24), Campo("20240305" + std::string(13, ' '), 0, 24));
  EXPECT_EQ(registro.substr(offsetof(sdk::TDocumento, AAFECTA), 4), BytesDe<std::int32_t>(1));
  // CFECHA goes first, month first, before the caller's fields.
  EXPECT_EQ(grabadora_.Campos(), Textos({"CFECHA=03/05/2024", "CRAZONSOCIAL=Uno, dos", "CRFC=XAXX"}));

  const struct {
    const char* campos;
    const char* entrada;  // answers 5
    const char* resultado;
    Textos enviados;
  } casos[] = {
      {"",
       "",
       "{\"idDocto\": \"1\",\"fAbre\": \"0\",\"fAltaDocumento\": \"0\",\"fSetdDocto\":[{}],\"fGuardaDocto\": \"0\"}",
       {"CFECHA=03/05/2024"}},
      // "0" and an empty value are never sent, and count as done.
      {"{CPESO=0,CRFC=}",
       "",
       "{\"idDocto\": \"1\",\"fAbre\": \"0\",\"fAltaDocumento\": \"0\",\"fSetdDocto\":[{\"CPESO\": \"0\",\"CRFC\": "
       "\"0\"}],\"fGuardaDocto\": \"0\"}",
       {"CFECHA=03/05/2024"}},
      {"{CRFC=X}",
       "fSetDatoDocumento",
       "{\"idDocto\": \"1\",\"fAbre\": \"0\",\"fAltaDocumento\": \"0\",\"fSetdDocto\":[{\"CRFC\": \"C\xC3\xB3"
       "digo 5 "
       "Error SDK 5 CRFC X C\xC3\xB3"
       "digo 5\"}],\"fGuardaDocto\": \"0\"}",
       {"CFECHA=03/05/2024", "CRFC=X"}},
      {"{CRFC=X}",
       "fGuardaDocumento",
       "{\"idDocto\": \"1\",\"fAbre\": \"0\",\"fAltaDocumento\": \"0\",\"fSetdDocto\":[{\"CRFC\": \"0\"}],"
       "\"fGuardaDocto\": \"C\xC3\xB3"
       "digo 5 Error SDK 5 FACBRef C\xC3\xB3"
       "digo 5\"}",
       {"CFECHA=03/05/2024", "CRFC=X"}},
      {"{CRFC=X}",
       "fAltaDocumento",
       "{\"idDocto\": \"0\",\"fAbre\": \"0\",\"fAltaDocumento\": \"C\xC3\xB3"
       "digo 5 Error SDK 5 FACBRef "
       "C\xC3\xB3"
       "digo 5\",\"fSetdDocto\":[{}],\"fGuardaDocto\": \"\"}",
       {}},
  };
  // A refused field's entry holds the message, written in UTF-8 ("\xC3\xB3") although fields go
  // out in Windows-1252. A refused save fills fGuardaDocto. A refused alta gives idDocto "0", no
  // field at all, not even CFECHA, and an empty fGuardaDocto.
  for (const auto& caso : casos) {
    grabadora_.Reinicia();
    // Only a named entry is made to answer 5; an empty one leaves every call succeeding.
    if (*caso.entrada) grabadora_.Resultado(caso.entrada, 5);
    EXPECT_EQ(puente_->SDKMSfAltaDocumento(kEmpresa, DocumentoLibre(), caso.campos), caso.resultado) << caso.campos;
    EXPECT_EQ(grabadora_.Campos(), caso.enviados) << caso.campos;
  }
}

// Whatever the company, concept or field texts hold, the outcome is JSON that
// reads back as the very texts.
TEST_F(DocumentosSdk, ElResultadoDelDocumentoLibreEsSiempreJsonValido) {
  CamposDocumento c = DocumentoLibre();
  // A quote, a backslash and a tab in the concept and series must come out escaped in the JSON.
  c.ACODCONCEPTO = "F\"A\\C";
  c.ASERIE = "\t";
  grabadora_.Resultado("fAltaDocumento", 5);
  const std::string empresa = "C:\\\"x\"\n";
  for (const std::string& abre : {std::string(kEmpresa), empresa}) {
    // Only the odd path fails to open, with 7. kEmpresa opens and goes on to the refused
    // fAltaDocumento.
    grabadora_.Resultado("fAbreEmpresa", abre == empresa ? 7 : 0);
    // The free fields hold a backslash inside a name, a control byte as a value, and a lone
    // backslash used as both name and value.
    const std::string resultado = puente_->SDKMSfAltaDocumento(abre, c, "{a\\b=\x01,\\=\\}");
    rapidjson::Document d;
    ASSERT_FALSE(d.Parse(resultado.c_str(), resultado.size()).HasParseError()) << resultado;
    ASSERT_TRUE(d.IsObject());
    const std::string fAbre = d["fAbre"].GetString(), fAlta = d["fAltaDocumento"].GetString();
    if (abre == empresa) {
      // The message for the failed opening holds the path unchanged once the JSON is read back.
      EXPECT_EQ(fAbre,
                "C\xC3\xB3"
                "digo 7 Error SDK 7 " +
                    empresa +
                    " C\xC3\xB3"
                    "digo 7");
    } else {
      // The refusal's message joins the concept, series and reference as given: F"A\C, a tab, then
      // Ref.
      EXPECT_EQ(fAlta,
                "C\xC3\xB3"
                "digo 5 Error SDK 5 F\"A\\C\tRef C\xC3\xB3"
                "digo 5");
    }
  }
  // The free fields with backslashes and control characters as names.
  grabadora_.Resultado("fAbreEmpresa", 0);
  grabadora_.Resultado("fAltaDocumento", 0);
  // A quoted name holding the 0x7f byte is added to the earlier names.
  const std::string resultado =
      puente_->SDKMSfAltaDocumento(kEmpresa, DocumentoLibre(), "{a\\b=\x01,\\=\\,\"\x7f\"=1}");
  rapidjson::Document d;
  ASSERT_FALSE(d.Parse(resultado.c_str(), resultado.size()).HasParseError()) << resultado;
  // The names read back exactly as they were written in the field text.
  const auto& campos = d["fSetdDocto"][0];
  EXPECT_TRUE(campos.HasMember("a\\b"));
  EXPECT_TRUE(campos.HasMember("\\"));
  EXPECT_TRUE(campos.HasMember("\x7f"));
}

PagoPremium Pago(db::FechaHora fecha) {
  PagoPremium p;
  p.AFOLIO = 3;
  p.ANUMMONEDA = 1;
  p.ATIPOCAMBIO = 1;
  p.AIMPORTE = 250.75;
  p.ACODCONCEPTO = "PAG";
  p.ASERIE = "P";
  p.AFECHA = fecha;
  p.ACODIGOCTEPROV = "C012";
  p.AREFERENCIA = "Pago";
  p.AMETODOPAG = "03";
  p.pCTEXTOEXTRA1 = "E1";
  p.pOBSERVACION = "Obs";
  p.ACANTPARCI = 1;
  p.ANUMPARCI = 2;
  return p;
}

TEST_F(DocumentosSdk, PagoConSuFechaSoloDelMesEnCurso) {
  const auto hoy = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  // The two dates are today and 40 days earlier. Forty days back always falls in an earlier month.
  for (const db::FechaHora fecha : {hoy, hoy - std::chrono::days(40)}) {
    grabadora_.Reinicia();
    EXPECT_EQ(puente_->SDKMSfAltaDocumentoCargoAbono(kEmpresa, Pago(fecha)), 0);
    const std::string registro = Registro("fAltaDocumentoCargoAbono");
    // The payment record's date is month first, unlike the year-first form used by the free
    // document.
    EXPECT_EQ(registro.substr(offsetof(sdk::TDocumento, AFECHA), 24), Campo(FechaMDA(fecha), 23, 24));
    // Payments carry system origin 6, while the free document's record carried 205.
    EXPECT_EQ(registro.substr(offsetof(sdk::TDocumento, ASISTEMAORIGEN), 4), BytesDe<std::int32_t>(6));
    EXPECT_EQ(registro.substr(offsetof(sdk::TDocumento, ACODCONCEPTO), 31), Campo("PAG", 30, 31));
    // CTOTAL and CNETO both take the amount. CMETODOPAG is first set to 01 and later to the
    // caller's 03.
    Textos esperados{"CTOTAL=250.75", "CNETO=250.75", "CMETODOPAG=01"};
    // CFECHA is sent only for today's date.
    if (fecha == hoy) esperados.push_back("CFECHA=" + FechaMDA(fecha));
    for (const char* campo : {"CMETODOPAG=03", "CTEXTOEXTRA1=E1", "COBSERVACION=Obs", "CNUMPARCIA=2", "CCANTPARCI=1"})
      esperados.push_back(campo);
    EXPECT_EQ(grabadora_.Campos(), esperados);
    EXPECT_EQ(grabadora_.Nombres().back(), "fGuardaDocumento");
  }
  // A refused fAltaDocumentoCargoAbono returns the SDK's code, 4.
  grabadora_.Resultado("fAltaDocumentoCargoAbono", 4);
  EXPECT_EQ(puente_->SDKMSfAltaDocumentoCargoAbono(kEmpresa, Pago(hoy)), 4);
  // Here a company that does not open returns fAbreEmpresa's own code, 1, not kSinEmpresaSdk.
  grabadora_.Resultado("fAbreEmpresa", 1);
  EXPECT_EQ(puente_->SDKMSfAltaDocumentoCargoAbono("/empresas/otra", Pago(hoy)), 1);
}

TEST_F(DocumentosSdk, SaldaYBorraConLasLlavesDeAmbosDocumentos) {
  const LlaveDocumento pagar{"FAC", "ABCDEFGHIJKLMN", 7}, pago{"PAG", "P", 3};
  // A series longer than its field is cut to 11 characters plus the terminating zero. One zero
  // byte then comes before the folio, which is stored as a double.
  const std::string llavePagar =
      Campo("FAC", 30, 31) + Campo("ABCDEFGHIJK", 11, 12) + std::string(1, '\0') + BytesDe(7.0);
  const std::string llavePago = Campo("PAG", 30, 31) + Campo("P", 11, 12) + std::string(1, '\0') + BytesDe(3.0);
  ASSERT_EQ(llavePagar.size(), sizeof(sdk::tLlaveDocto));
  grabadora_.Resultado("fSaldarDocumento", 11);
  // The SDK's answer, 11, is returned as it is.
  EXPECT_EQ(puente_->SDKMSfSaldarDocumento(kEmpresa, pagar, pago, 99.5, 2, Fecha(2024, 3, 5)), 11);
  const auto saldar = grabadora_.De("fSaldarDocumento").at(0).argumentos;
  EXPECT_EQ(pruebas::Bytes(saldar.at(0)), llavePagar);
  EXPECT_EQ(pruebas::Bytes(saldar.at(1)), llavePago);
  // The amount, the 2 and the date follow the two keys as texts, with the date month first.
  EXPECT_EQ(Textos(saldar.begin() + 2, saldar.end()), Textos({"99.5", "2", "03/05/2024"}));
  EXPECT_EQ(puente_->SDKMSfBorrarAsociacion(kEmpresa, pagar, pago), 0);
  const auto borrar = grabadora_.De("fBorrarAsociacion").at(0).argumentos;
  EXPECT_EQ(pruebas::Bytes(borrar.at(0)), llavePagar);
  EXPECT_EQ(pruebas::Bytes(borrar.at(1)), llavePago);
  // A company that does not open is no success.
  grabadora_.Resultado("fAbreEmpresa", 1);
  // Both operations return kSinEmpresaSdk, not the opening's code, when the company does not open.
  EXPECT_EQ(puente_->SDKMSfSaldarDocumento("/empresas/otra", pagar, pago, 1, 1, {}), kSinEmpresaSdk);
  EXPECT_EQ(puente_->SDKMSfBorrarAsociacion("/empresas/otra", pagar, pago), kSinEmpresaSdk);
}

}  // namespace
}  // namespace quorvex
