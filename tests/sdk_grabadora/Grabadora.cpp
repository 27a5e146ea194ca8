// A stand-in SDK library for the bridge's tests. Every entry point records one
// line "name|argument|..." (texts as the bytes received, records as the hex of
// their raw bytes, padding included) and answers the code the test set for it
// (0 by default). A call that begins while another is still inside the
// library records "REENTRADA": the bridge must never let two interleave.
//
// Test control, with C linkage: GrabadoraReinicia, GrabadoraResultado,
// GrabadoraPausa, GrabadoraRegistro (see each).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "sdk/RegistrosSdk.h"

#define GRABADORA_EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

std::mutex gMutex;
std::string gRegistro;
std::string gCopia;  // what GrabadoraRegistro hands out
std::map<std::string, int> gResultados;
std::atomic<int> gPausa{0};
std::atomic<int> gDentro{0};
std::atomic<int> gSiguienteDocumento{1};
std::atomic<int> gSiguienteMovimiento{1};

template <typename Registro>
std::string Hex(const Registro* r) {
  static constexpr char kCifras[] = "0123456789abcdef";
  std::string texto;
  const auto* bytes = reinterpret_cast<const unsigned char*>(r);
  for (std::size_t i = 0; i < sizeof(Registro); ++i) {
    texto += kCifras[bytes[i] >> 4];
    texto += kCifras[bytes[i] & 0xF];
  }
  return texto;
}

std::string Numero(double v) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.17g", v);
  return texto;
}

// Records the call and answers its code; held inside for the set pause, so
// that a second caller let in at the same time is seen.
int Graba(const char* nombre, std::initializer_list<std::string> argumentos) {
  if (gDentro.fetch_add(1) != 0) {
    std::lock_guard bloqueo(gMutex);
    gRegistro += "REENTRADA\n";
  }
  if (const int pausa = gPausa.load(); pausa > 0) std::this_thread::sleep_for(std::chrono::microseconds(pausa));
  int codigo = 0;
  {
    std::lock_guard bloqueo(gMutex);
    gRegistro += nombre;
    for (const std::string& a : argumentos) gRegistro += "|" + a;
    gRegistro += "\n";
    if (auto r = gResultados.find(nombre); r != gResultados.end()) codigo = r->second;
  }
  gDentro.fetch_sub(1);
  return codigo;
}

std::string Texto(const char* t) { return t != nullptr ? t : "(null)"; }

}  // namespace

// Clears the record, every set code and the pause; ids start at 1 again.
GRABADORA_EXPORTA void GrabadoraReinicia() {
  std::lock_guard bloqueo(gMutex);
  gRegistro.clear();
  gResultados.clear();
  gPausa = 0;
  gSiguienteDocumento = 1;
  gSiguienteMovimiento = 1;
}

// From now on, the entry point `entrada` answers `codigo`.
GRABADORA_EXPORTA void GrabadoraResultado(const char* entrada, int codigo) {
  std::lock_guard bloqueo(gMutex);
  gResultados[entrada] = codigo;
}

// Every call stays this many microseconds inside the library.
GRABADORA_EXPORTA void GrabadoraPausa(int microsegundos) { gPausa = microsegundos; }

// The calls recorded so far, one line each; valid until the next call of this.
GRABADORA_EXPORTA const char* GrabadoraRegistro() {
  std::lock_guard bloqueo(gMutex);
  gCopia = gRegistro;
  return gCopia.c_str();
}

using namespace quorvex::sdk;

GRABADORA_EXPORTA int fSetNombrePAQ(const char* aSistema) { return Graba("fSetNombrePAQ", {Texto(aSistema)}); }
GRABADORA_EXPORTA int fInicioSesionSDK(const char* aUsuario, const char* aPassword) {
  return Graba("fInicioSesionSDK", {Texto(aUsuario), Texto(aPassword)});
}
GRABADORA_EXPORTA int fInicioSesionSDKCONTPAQi(const char* aUsuario, const char* aPassword) {
  return Graba("fInicioSesionSDKCONTPAQi", {Texto(aUsuario), Texto(aPassword)});
}
GRABADORA_EXPORTA int fAbreEmpresa(const char* aDirectorioEmpresa) {
  return Graba("fAbreEmpresa", {Texto(aDirectorioEmpresa)});
}
// The message is Windows-1252, as the real library's: "Código <n>".
GRABADORA_EXPORTA void fError(int aNumError, char* aMensaje, int aLen) {
  Graba("fError", {std::to_string(aNumError), std::to_string(aLen)});
  std::snprintf(aMensaje, static_cast<std::size_t>(aLen),
                "C\xF3"
                "digo %d",
                aNumError);
}
GRABADORA_EXPORTA int fInicializaSDK() { return Graba("fInicializaSDK", {}); }
GRABADORA_EXPORTA int fTerminaSDK() { return Graba("fTerminaSDK", {}); }
GRABADORA_EXPORTA int fCierraEmpresa() { return Graba("fCierraEmpresa", {}); }
GRABADORA_EXPORTA int fAltaDocumento(int* aIdDocumento, TDocumento* aDocumento) {
  const int codigo = Graba("fAltaDocumento", {Hex(aDocumento)});
  if (codigo == 0) *aIdDocumento = gSiguienteDocumento++;
  return codigo;
}
GRABADORA_EXPORTA int fAltaDocumentoCargoAbono(TDocumento* aDocumento) {
  return Graba("fAltaDocumentoCargoAbono", {Hex(aDocumento)});
}
GRABADORA_EXPORTA int fSaldarDocumento(tLlaveDocto* aDoctoaPagar, tLlaveDocto* aDoctoPago, double aImporte,
                                       int aIdMoneda, const char* aFecha) {
  return Graba("fSaldarDocumento",
               {Hex(aDoctoaPagar), Hex(aDoctoPago), Numero(aImporte), std::to_string(aIdMoneda), Texto(aFecha)});
}
#ifndef QUORVEX_GRABADORA_INCOMPLETA
GRABADORA_EXPORTA int fBorrarAsociacion(tLlaveDocto* aDoctoaPagar, tLlaveDocto* aDoctoPago) {
  return Graba("fBorrarAsociacion", {Hex(aDoctoaPagar), Hex(aDoctoPago)});
}
#endif
GRABADORA_EXPORTA int fSiguienteFolio(const char* aCodigoConcepto, char* /*aSerie*/, double* aFolio) {
  *aFolio = 1;
  return Graba("fSiguienteFolio", {Texto(aCodigoConcepto)});
}
GRABADORA_EXPORTA int fAltaMovimiento(int aIdDocumento, int* aIdMovimiento, TRegMovimiento* aMovimiento) {
  const int codigo = Graba("fAltaMovimiento", {std::to_string(aIdDocumento), Hex(aMovimiento)});
  if (codigo == 0) *aIdMovimiento = gSiguienteMovimiento++;
  return codigo;
}
GRABADORA_EXPORTA int fAltaMovimientoSeriesCapas(int aIdMovimiento, TSeriesCapas* aSeriesCapas) {
  return Graba("fAltaMovimientoSeriesCapas", {std::to_string(aIdMovimiento), Hex(aSeriesCapas)});
}
GRABADORA_EXPORTA int fAltaMovimientoCaracteristicas(int aIdMovimiento, int aIdUnidad,
                                                     int* aIdMovimientoCaracteristica) {
  *aIdMovimientoCaracteristica = 1;
  return Graba("fAltaMovimientoCaracteristicas", {std::to_string(aIdMovimiento), std::to_string(aIdUnidad)});
}
GRABADORA_EXPORTA int fSetDatoMovimiento(const char* aCampo, const char* aValor) {
  return Graba("fSetDatoMovimiento", {Texto(aCampo), Texto(aValor)});
}
GRABADORA_EXPORTA int fGuardaMovimiento() { return Graba("fGuardaMovimiento", {}); }
GRABADORA_EXPORTA int fDesbloqueaDocumento() { return Graba("fDesbloqueaDocumento", {}); }
GRABADORA_EXPORTA int fSetDatoDocumento(const char* aCampo, const char* aValor) {
  return Graba("fSetDatoDocumento", {Texto(aCampo), Texto(aValor)});
}
GRABADORA_EXPORTA int fBuscarDocumento(const char* aCodConcepto, const char* aSerie, const char* aFolio) {
  return Graba("fBuscarDocumento", {Texto(aCodConcepto), Texto(aSerie), Texto(aFolio)});
}
GRABADORA_EXPORTA int fBuscarIdDocumento(int aIdDocumento) {
  return Graba("fBuscarIdDocumento", {std::to_string(aIdDocumento)});
}
GRABADORA_EXPORTA int fBuscaIdProducto(int aIdProducto) {
  return Graba("fBuscaIdProducto", {std::to_string(aIdProducto)});
}
GRABADORA_EXPORTA int fGuardaDocumento() { return Graba("fGuardaDocumento", {}); }
GRABADORA_EXPORTA int fEditarDocumento() { return Graba("fEditarDocumento", {}); }
GRABADORA_EXPORTA int fBorraDocumento() { return Graba("fBorraDocumento", {}); }
GRABADORA_EXPORTA int fCancelaDocumento() { return Graba("fCancelaDocumento", {}); }
GRABADORA_EXPORTA int fCancelaDoctoInfo(const char* aPassword) {
  return Graba("fCancelaDoctoInfo", {Texto(aPassword)});
}
GRABADORA_EXPORTA int fAltaMovimientoCaracteristicas_Param(const char* aIdMovimiento, const char* aIdUnidad,
                                                           char* aIdMovimientoCaracteristica) {
  std::strcpy(aIdMovimientoCaracteristica, "1");
  return Graba("fAltaMovimientoCaracteristicas_Param", {Texto(aIdMovimiento), Texto(aIdUnidad)});
}
GRABADORA_EXPORTA int fBuscarIdMovimiento(int aIdMovimiento) {
  return Graba("fBuscarIdMovimiento", {std::to_string(aIdMovimiento)});
}
GRABADORA_EXPORTA int fEditarMovimiento() { return Graba("fEditarMovimiento", {}); }

#ifndef QUORVEX_GRABADORA_INCOMPLETA
// Each entry point has the type the bridge calls it through.
#define GRABADORA_COMPRUEBA(nombre) static_assert(std::is_same_v<decltype(&::nombre), ::nombre##_t>);
QUORVEX_ENTRADAS_SDK(GRABADORA_COMPRUEBA)
#endif
