// The SDK bridge's own state: loading and signing in, the one open company,
// error texts, the trace, the keep-alive, a library that is missing or
// incomplete, and callers on many threads.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/Cifrado.h"
#include "sdk/TextosSdk.h"
#include "tests/GrabadoraSdk.h"

namespace quorvex {
namespace {

using pruebas::LeeBitacora;
using pruebas::LlamadaSdk;
using Nombres = std::vector<std::string>;

// Fixture with no members of its own. Each test builds its own TFormMetodosSDKContpaq, so the
// bridge starts from its constructor and the configuration stored just before it, and is checked
// through the inherited grabadora_ recording.
class PuenteSdk : public pruebas::ConGrabadora {};

// Both passwords are stored encrypted with Cifrar, and the expected arguments show the bridge
// decrypts each one before the call. With "Interface contabilidad" set to "S", a second sign-in
// with the accounting user follows the SDK one.
TEST_F(PuenteSdk, FirmaConLasCredencialesDescifradasYNombraElProducto) {
  GuardaDatoRegestry("PassSDK", Cifrar("contraseña"));
  GuardaDatoRegestry("Interface contabilidad", "S");
  GuardaDatoRegestry("UsuarioContabilidad", "contador");
  GuardaDatoRegestry("PasswordContabilidad", Cifrar("conta"));
  TFormMetodosSDKContpaq puente;
  // A bandera() of 1 right after construction means loading and signing in finished in the
  // constructor. Contrast the 0 returned when no user is configured.
  EXPECT_EQ(puente.bandera(), 1);
  const auto llamadas = grabadora_.Llamadas();
  // Exactly three calls, in this order: SDK sign-in, accounting sign-in, product name. ASSERT
  // stops the test before indexing if the count differs.
  ASSERT_EQ(llamadas.size(), 3u);
  EXPECT_EQ(llamadas[0].nombre, "fInicioSesionSDK");
  // The "a" is a separate literal so that the hex escape ends after F1; written as one literal,
  // "\xF1a" would be read as a single escape. The ñ reaches the library as one byte.
  EXPECT_EQ(llamadas[0].argumentos, Nombres({"SUPERVISOR",
                                             "contrase\xF1"
                                             "a"}));  // Windows-1252
  EXPECT_EQ(llamadas[1].nombre, "fInicioSesionSDKCONTPAQi");
  EXPECT_EQ(llamadas[1].argumentos, Nombres({"contador", "conta"}));
  EXPECT_EQ(llamadas[2].nombre, "fSetNombrePAQ");
  EXPECT_EQ(llamadas[2].argumentos, Nombres({"CONTPAQ I COMERCIAL"}));
}

// An empty "UsuarioSDK" defers everything. The constructor calls nothing and leaves bandera at 0,
// and the first AbreEmpresa then loads, signs in, names the product and opens the company in one
// go.
TEST_F(PuenteSdk, SinUsuarioNoCargaHastaLaPrimeraOperacion) {
  GuardaDatoRegestry("UsuarioSDK", "");
  TFormMetodosSDKContpaq puente;
  EXPECT_EQ(puente.bandera(), 0);
  EXPECT_TRUE(grabadora_.Llamadas().empty());
  std::string error;
  EXPECT_TRUE(puente.AbreEmpresa("A", error));
  // No fInicioSesionSDKCONTPAQi appears here, since this test stores no "Interface contabilidad"
  // value.
  EXPECT_EQ(grabadora_.Nombres(), Nombres({"fInicioSesionSDK", "fSetNombrePAQ", "fAbreEmpresa"}));
}

// One company stays open; the library is asked to switch only when another
// is named, and a company that failed to open is tried again.
TEST_F(PuenteSdk, AbreOtraEmpresaSoloCuandoSeNombraOtra) {
  // One bridge lives through every row, so each row's expected calls depend on what the rows
  // before it left open. For example, the second "A" row records nothing because the first row
  // opened A.
  TFormMetodosSDKContpaq puente;
  // Each row holds the company named, the code fAbreEmpresa returns for that step, whether
  // AbreEmpresa must report success, and the exact calls the step must record.
  const struct {
    const char* empresa;
    int codigoAbre;
    bool abierta;
    Nombres llamadas;
  } pasos[] = {
      {"A", 0, true, {"fAbreEmpresa"}},
      {"A", 0, true, {}},
      {"B", 0, true, {"fCierraEmpresa", "fAbreEmpresa"}},
      {"B", 0, true, {}},
      // B is closed before C fails to open: none is open afterwards.
      {"C", 7, false, {"fCierraEmpresa", "fAbreEmpresa", "fError"}},
      {"C", 0, true, {"fAbreEmpresa"}},
      {"B", 7, false, {"fCierraEmpresa", "fAbreEmpresa", "fError"}},
      // Naming the company open before the failure opens it again.
      {"C", 0, true, {"fAbreEmpresa"}},
  };
  for (const auto& paso : pasos) {
    // The recording is cleared and the fAbreEmpresa result is set again at the start of every row,
    // so Nombres() holds only this step's calls and each row's code applies to its own step.
    grabadora_.Reinicia();
    grabadora_.Resultado("fAbreEmpresa", paso.codigoAbre);
    // Seeded with a marker so a successful open can be shown to leave the caller's error text
    // untouched.
    std::string error = "sin tocar";
    EXPECT_EQ(puente.AbreEmpresa(paso.empresa, error), paso.abierta) << paso.empresa;
    EXPECT_EQ(grabadora_.Nombres(), paso.llamadas) << paso.empresa;
    // On failure the library's message for code 7 appears twice, around "Error SDK 7" and the
    // company name, which is the ErrorSDK layout. "C\xC3\xB3" is split from "digo" because d is a
    // hex digit and would otherwise be swallowed by the escape.
    if (!paso.abierta)
      EXPECT_EQ(error,
                "C\xC3\xB3"
                "digo 7 Error SDK 7 " +
                    std::string(paso.empresa) +
                    " C\xC3\xB3"
                    "digo 7");
    else
      EXPECT_EQ(error, "sin tocar");
    // Every fAbreEmpresa in the step must carry the company named in that step, so a retry after a
    // failure never reopens a stale name.
    for (const auto& abre : grabadora_.De("fAbreEmpresa")) EXPECT_EQ(abre.argumentos.at(0), paso.empresa);
  }
}

// Company paths get the same Windows-1252 conversion as the password. Only the first fAbreEmpresa
// after the reset is checked.
TEST_F(PuenteSdk, AbreLaEmpresaConSuNombreEnWindows1252) {
  TFormMetodosSDKContpaq puente;
  grabadora_.Reinicia();
  std::string error;
  ASSERT_TRUE(puente.AbreEmpresa("/empresas/Compañía", error));
  EXPECT_EQ(grabadora_.De("fAbreEmpresa").at(0).argumentos.at(0),
            "/empresas/Compa\xF1\xED"
            "a");
}

TEST_F(PuenteSdk, TrasCerrarLaSiguienteOperacionFirmaYAbreDeNuevo) {
  TFormMetodosSDKContpaq puente;
  std::string error;
  ASSERT_TRUE(puente.AbreEmpresa("A", error));
  grabadora_.Reinicia();
  // CierraSDKEmpresa closes the open company, then ends the SDK session with fTerminaSDK, and
  // drops bandera to 0.
  puente.CierraSDKEmpresa();
  EXPECT_EQ(grabadora_.Nombres(), Nombres({"fCierraEmpresa", "fTerminaSDK"}));
  EXPECT_EQ(puente.bandera(), 0);
  grabadora_.Reinicia();
  puente.CierraSDKEmpresa();  // closed already: nothing to do
  EXPECT_TRUE(grabadora_.Llamadas().empty());
  // The session ended, so the company last opened is opened again too.
  ASSERT_TRUE(puente.AbreEmpresa("A", error));
  EXPECT_EQ(grabadora_.Nombres(), Nombres({"fInicioSesionSDK", "fSetNombrePAQ", "fAbreEmpresa"}));
  // Likewise after loading the library again.
  puente.ConectaDLL();
  grabadora_.Reinicia();
  ASSERT_TRUE(puente.AbreEmpresa("A", error));
  EXPECT_EQ(grabadora_.Nombres(), Nombres({"fAbreEmpresa"}));
}

TEST_F(PuenteSdk, UnInicioRechazadoDejaAlPuenteSinUsarYSeReintenta) {
  // The result is set before construction, so the constructor's fSetNombrePAQ fails with 3.
  // bandera stays 0, and the failure is logged in the ErrorSDK layout with the product name as the
  // extra text.
  grabadora_.Resultado("fSetNombrePAQ", 3);
  TFormMetodosSDKContpaq puente;
  EXPECT_EQ(puente.bandera(), 0);
  EXPECT_NE(LeeBitacora().find("C\xC3\xB3"
                               "digo 3 Error SDK 3 CONTPAQ I COMERCIAL"),
            std::string::npos);
  std::string error;
  // While sign-in stays refused, AbreEmpresa answers with the session error and never reaches
  // fAbreEmpresa.
  EXPECT_FALSE(puente.AbreEmpresa("A", error));
  EXPECT_NE(error.find("No se inició la sesión del SDK"), std::string::npos) << error;
  EXPECT_TRUE(grabadora_.De("fAbreEmpresa").empty());
  // Once fSetNombrePAQ succeeds, the same bridge object opens the company. This shows the
  // operation retries the sign-in itself, not only the constructor.
  grabadora_.Resultado("fSetNombrePAQ", 0);
  EXPECT_TRUE(puente.AbreEmpresa("A", error));
  EXPECT_EQ(puente.bandera(), 1);
  EXPECT_EQ(grabadora_.De("fAbreEmpresa").size(), 1u);
}

// A library that cannot be used answers every operation with its failure
// value, calls nothing, logs why, and is tried again by the next operation.
TEST_F(PuenteSdk, SinLibreriaUtilizableCadaOperacionFallaYSeReintenta) {
  // Three unusable setups: an empty "RutaSDK", a directory path whose logged reason names
  // MGWServicios.so, and a library whose logged reason is that fBorrarAsociacion could not be
  // loaded.
  const struct {
    std::string ruta;
    const char* motivo;
  } casos[] = {
      {"", "\"RutaSDK\" está vacío"},
      {directorio_.Ruta().string(), "MGWServicios.so"},
      {QUORVEX_SDK_INCOMPLETA, "Error no se pudo cargar fBorrarAsociacion"},
  };
  for (const auto& caso : casos) {
    GuardaDatoRegestry("RutaSDK", caso.ruta);
    // A new bridge is built for each case, so it reads that case's "RutaSDK" at construction.
    TFormMetodosSDKContpaq puente;
    EXPECT_EQ(puente.bandera(), 0) << caso.ruta;
    EXPECT_NE(LeeBitacora().find(caso.motivo), std::string::npos) << caso.ruta;
    std::string error;
    EXPECT_FALSE(puente.AbreEmpresa("A", error)) << caso.ruta;
    EXPECT_EQ(error, "A No se cargó la librería del SDK de CONTPAQi");
    // Each operation has its own failure value: nullopt, 0, kSinEmpresaSdk, false, 1 for
    // SDKMSfAltaDocumentoCargoAbono, or a JSON reply with "0" ids and the open error under
    // "fAbre".
    EXPECT_EQ(puente.sdkBuscaIDProducto(1), std::nullopt);
    EXPECT_EQ(puente.AgregaDocumentoPremium("A", {}), 0);
    EXPECT_EQ(puente.AgregaDetallePremium("A", {}), 0);
    EXPECT_EQ(puente.CancelaDocumentoPremium("A", "FAC", "A", "1", ""), kSinEmpresaSdk);
    EXPECT_FALSE(puente.EliminaDocumentoPremium("A", "FAC", "A", "1"));
    EXPECT_EQ(puente.SDKMSfAltaDocumentoCargoAbono("A", {}), 1);
    EXPECT_EQ(puente.SDKMSfSaldarDocumento("A", {}, {}, 1, 1, {}), kSinEmpresaSdk);
    EXPECT_EQ(puente.SDKMSfBorrarAsociacion("A", {}, {}), kSinEmpresaSdk);
    EXPECT_EQ(puente.SDKMSfAltaDocumento("A", {}, ""),
              "{\"idDocto\": \"0\",\"fAbre\": \"A No se cargó la librería del SDK de CONTPAQi\","
              "\"fAltaDocumento\": \"0\",\"fSetdDocto\":[{}],\"fGuardaDocto\": \"\"}");
    // The Reinicia at the end of the previous iteration drops that case's recovery calls, so any
    // call recorded here would come from this case.
    EXPECT_TRUE(grabadora_.Llamadas().empty());
    // Put right, the next operation loads it without a restart.
    GuardaDatoRegestry("RutaSDK", QUORVEX_SDK_GRABADORA);
    EXPECT_TRUE(puente.AbreEmpresa("A", error)) << caso.ruta;
    grabadora_.Reinicia();
  }
}

// sdkBuscaIDProducto passes its argument to fBuscaIdProducto as the product id and returns the
// library's result unchanged, here 4, in a single call.
TEST_F(PuenteSdk, ElMantenimientoBuscaElProductoUno) {
  TFormMetodosSDKContpaq puente;
  grabadora_.Reinicia();
  grabadora_.Resultado("fBuscaIdProducto", 4);
  EXPECT_EQ(puente.sdkBuscaIDProducto(1), 4);
  ASSERT_EQ(grabadora_.Llamadas().size(), 1u);
  EXPECT_EQ(grabadora_.De("fBuscaIdProducto").at(0).argumentos, Nombres({"1"}));
}

TEST_F(PuenteSdk, ErrorSdkConCodigoCeroNoTocaElTexto) {
  TFormMetodosSDKContpaq puente;
  grabadora_.Reinicia();
  std::string texto = "anterior";
  // Code 0 counts as success: the text keeps its previous value and fError is not called.
  puente.ErrorSDK(0, "extra", texto);
  EXPECT_EQ(texto, "anterior");
  EXPECT_TRUE(grabadora_.Llamadas().empty());
  // Any other code is a failure with the library's message, negative ones too.
  for (int codigo : {12, -3}) {
    puente.ErrorSDK(codigo, "extra", texto);
    const std::string mensaje =
        "C\xC3\xB3"
        "digo " +
        std::to_string(codigo);
    // The layout is "message Error SDK code extra message", where message is the library's text
    // for the code. For code 12 that gives "message Error SDK 12 extra message"; -3 follows the
    // same path.
    EXPECT_EQ(texto, mensaje + " Error SDK " + std::to_string(codigo) + " extra " + mensaje);
    // Every formatted error is also written to the log.
    EXPECT_NE(LeeBitacora().find(texto), std::string::npos);
  }
  EXPECT_EQ(grabadora_.De("fError").at(0).argumentos, Nombres({"12", "255"}));
}

TEST_F(PuenteSdk, LaTrazaSigueCadaPasoCuandoEstaActiva) {
  // With "BitacoraMActiva" set to "S", the bridge writes a trace line for each step it takes.
  GuardaDatoRegestry("BitacoraMActiva", "S");
  TFormMetodosSDKContpaq puente;
  std::string error;
  puente.AbreEmpresa("A", error);
  puente.AbreEmpresa("B", error);
  const std::string bitacora = LeeBitacora();
  const std::string archivo = std::string(QUORVEX_SDK_GRABADORA) + "/MGWServicios.so";
  std::size_t desde = 0;
  for (const std::string& linea :
       {"Lectura dll " + archivo, "dll leida " + archivo, std::string("Iniciando sesión SDK  SUPERVISOR"),
        std::string("fSetNombrePAQ  CONTPAQ I COMERCIAL"), std::string("NombreEmpresa A"), std::string("fAbreA"),
        std::string("NombreEmpresa B"), std::string("fCierra")}) {
    // Each expected line must appear whole, newline included, at or after the previous match. This
    // enforces the order: load, sign in, name the product, open A, then close before switching to
    // B.
    const std::size_t en = bitacora.find(linea + "\n", desde);
    ASSERT_NE(en, std::string::npos) << linea << "\n" << bitacora;
    desde = en;
  }
}

// Each caller's whole sequence runs before the next caller's begins: the
// library's current company and document are the process's.
TEST_F(PuenteSdk, LasOperacionesConcurrentesNoSeIntercalan) {
  TFormMetodosSDKContpaq puente;
  grabadora_.Reinicia();
  grabadora_.Pausa(200);
  constexpr int kHilos = 4, kPorHilo = 5;
  // One slot per call, at index h*kPorHilo+i, so the threads write disjoint elements and need no
  // lock. With 4 threads of 5 calls each, that is 20 slots.
  std::vector<std::int32_t> ids(kHilos * kPorHilo);
  {
    // A jthread joins when the vector is destroyed at the block's end, so the checks below run
    // only after every thread has finished.
    std::vector<std::jthread> hilos;
    for (int h = 0; h < kHilos; ++h)
      hilos.emplace_back([&, h] {
        for (int i = 0; i < kPorHilo; ++i) {
          DocumentoPremium d;
          d.pTipo = "FAC";
          d.pCRAZONSOCIAL = "Hilo " + std::to_string(h);
          // Odd threads name "A" and even ones "B", which forces company switches between callers.
          ids[static_cast<std::size_t>(h * kPorHilo + i)] = puente.AgregaDocumentoPremium(h % 2 ? "A" : "B", d);
        }
      });
  }
  // Twenty distinct ids show that no two callers were given the same document.
  EXPECT_EQ(std::set<std::int32_t>(ids.begin(), ids.end()).size(), ids.size());
  std::string dentroDe;  // the caller whose document is current
  // The recording is replayed as a state machine. The state is "" outside any document, "?" after
  // fAltaDocumento until CRAZONSOCIAL names the caller, then that caller's name until
  // fGuardaDocumento clears it.
  for (const LlamadaSdk& l : grabadora_.Llamadas()) {
    ASSERT_NE(l.nombre, "REENTRADA");
    if (l.nombre == "fAltaDocumento") {
      EXPECT_EQ(dentroDe, "");
      dentroDe = "?";
    } else if (l.nombre == "fSetDatoDocumento" && l.argumentos.at(0) == "CRAZONSOCIAL") {
      EXPECT_EQ(dentroDe, "?");
      dentroDe = l.argumentos.at(1);
    } else if (l.nombre == "fSetDatoDocumento") {
      EXPECT_NE(dentroDe, "");
    } else if (l.nombre == "fGuardaDocumento") {
      EXPECT_NE(dentroDe, "");
      dentroDe.clear();
    } else {
      // Any other call, such as a company open or close, must fall between two documents.
      EXPECT_EQ(dentroDe, "") << l.nombre << " inside another caller's document";
    }
  }
}

// RellenaCadena trims the surrounding spaces, then cuts or pads with spaces to ancho, counting
// characters rather than bytes. "ñandú" is 5 characters, so width 6 adds one space and width 2
// keeps "ña".
TEST(TextosSdk, RellenaCadenaRecortaYRellenaPorCaracteres) {
  const struct {
    const char* texto;
    std::size_t ancho;
    const char* esperado;
  } casos[] = {
      {"  ab ", 4, "ab  "}, {"abcdef", 3, "abc"}, {"", 3, "   "}, {"ñandú", 6, "ñandú "}, {"ñandú", 2, "ña"},
  };
  for (const auto& caso : casos) EXPECT_EQ(RellenaCadena(caso.texto, caso.ancho), caso.esperado) << caso.texto;
}

TEST(TextosSdk, NumerosConPuntoEnSuFormaMasCorta) {
  const struct {
    double valor;
    const char* texto;
  } casos[] = {{85.34, "85.34"}, {2, "2"},       {-0.0, "0"}, {0.1 + 0.2, "0.30000000000000004"},
               {-1.5, "-1.5"},   {1e21, "1e+21"}};
  for (const auto& caso : casos) EXPECT_EQ(TextoNumero(caso.valor), caso.texto);
}

}  // namespace
}  // namespace quorvex
