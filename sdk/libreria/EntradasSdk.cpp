// The entry points of our SDK library (MGWServicios.so), with C linkage and
// the signatures of sdk/RegistrosSdk.h: the only symbols it exports. Each
// takes the session's mutex for its whole call, turns its arguments into the
// library's operations and their failures into result codes.
#include <exception>
#include <type_traits>

#include "base/Utiles.h"
#include "core/Bitacora.h"
#include "sdk/RegistrosSdk.h"
#include "sdk/libreria/BusquedasSdk.h"
#include "sdk/libreria/CapasSdk.h"
#include "sdk/libreria/CodigosSdk.h"
#include "sdk/libreria/DocumentosSdk.h"
#include "sdk/libreria/MovimientosSdk.h"
#include "sdk/libreria/PagosSdk.h"
#include "sdk/libreria/SesionSdk.h"
#include "sdk/libreria/ValoresSdk.h"

#define QUORVEX_EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

using namespace quorvex;
using namespace quorvex::sdk;

// The product this library stands in for.
constexpr const char* kSistema = "CONTPAQ I COMERCIAL";

// Runs pOperacion on the session, under its mutex; 0, or the failure's code.
// A failure of the database is also logged: the code alone does not say which.
template <typename Operacion>
int Ejecuta(const char* pEntrada, Operacion&& pOperacion) {
  SesionSdk& sesion = Sesion();
  const std::lock_guard<std::mutex> guarda(sesion.mutex);
  try {
    pOperacion(sesion);
    return kExito;
  } catch (const ErrorSdk& e) {
    return e.Codigo();
  } catch (const std::exception& e) {
    Bitacora(std::string("MGWServicios ") + pEntrada + ": " + e.what());
    return kErrorBaseDatos;
  } catch (...) {
    return kErrorInterno;
  }
}

void Acepta(SesionSdk&) {}

}  // namespace

QUORVEX_EXPORTA int fSetNombrePAQ(const char* aSistema) {
  return Ejecuta("fSetNombrePAQ", [&](SesionSdk&) {
    if (!IgualSinMayusculas(Recorta(aSistema == nullptr ? "" : aSistema), kSistema))
      throw ErrorSdk(kSistemaNoSoportado, aSistema == nullptr ? "" : aSistema);
  });
}

// Sign-in is accepted: the company database's own credentials come from the
// installation's configuration.
QUORVEX_EXPORTA int fInicioSesionSDK(const char*, const char*) { return Ejecuta("fInicioSesionSDK", Acepta); }
QUORVEX_EXPORTA int fInicioSesionSDKCONTPAQi(const char*, const char*) {
  return Ejecuta("fInicioSesionSDKCONTPAQi", Acepta);
}
QUORVEX_EXPORTA int fInicializaSDK() { return Ejecuta("fInicializaSDK", Acepta); }
QUORVEX_EXPORTA int fTerminaSDK() { return Ejecuta("fTerminaSDK", CierraEmpresa); }

QUORVEX_EXPORTA int fAbreEmpresa(const char* aDirectorioEmpresa) {
  return Ejecuta("fAbreEmpresa", [&](SesionSdk& s) { AbreEmpresa(s, TextoArgumento(aDirectorioEmpresa)); });
}
QUORVEX_EXPORTA int fCierraEmpresa() { return Ejecuta("fCierraEmpresa", CierraEmpresa); }

QUORVEX_EXPORTA void fError(int aNumError, char* aMensaje, int aLen) {
  CopiaAnsi(TextoCodigo(aNumError), aMensaje, aLen);
}

QUORVEX_EXPORTA int fAltaDocumento(int* aIdDocumento, TDocumento* aDocumento) {
  return Ejecuta("fAltaDocumento", [&](SesionSdk& s) {
    if (aIdDocumento == nullptr || aDocumento == nullptr) throw ErrorSdk(kValorNoValido);
    *aIdDocumento = AltaDocumento(s, *aDocumento, false);
  });
}

QUORVEX_EXPORTA int fAltaDocumentoCargoAbono(TDocumento* aDocumento) {
  return Ejecuta("fAltaDocumentoCargoAbono", [&](SesionSdk& s) {
    if (aDocumento == nullptr) throw ErrorSdk(kValorNoValido);
    AltaDocumento(s, *aDocumento, true);
  });
}

QUORVEX_EXPORTA int fSaldarDocumento(tLlaveDocto* aDoctoaPagar, tLlaveDocto* aDoctoPago, double aImporte, int,
                                     const char* aFecha) {
  return Ejecuta("fSaldarDocumento", [&](SesionSdk& s) {
    if (aDoctoaPagar == nullptr || aDoctoPago == nullptr) throw ErrorSdk(kValorNoValido);
    SaldaDocumento(s, *aDoctoaPagar, *aDoctoPago, aImporte, TextoArgumento(aFecha));
  });
}

QUORVEX_EXPORTA int fBorrarAsociacion(tLlaveDocto* aDoctoaPagar, tLlaveDocto* aDoctoPago) {
  return Ejecuta("fBorrarAsociacion", [&](SesionSdk& s) {
    if (aDoctoaPagar == nullptr || aDoctoPago == nullptr) throw ErrorSdk(kValorNoValido);
    BorraAsociacion(s, *aDoctoaPagar, *aDoctoPago);
  });
}

// aSerie is read, never written: the caller's buffer size is not known.
QUORVEX_EXPORTA int fSiguienteFolio(const char* aCodigoConcepto, char* aSerie, double* aFolio) {
  return Ejecuta("fSiguienteFolio", [&](SesionSdk& s) {
    if (aFolio == nullptr) throw ErrorSdk(kValorNoValido);
    *aFolio = SiguienteFolio(s, TextoArgumento(aCodigoConcepto), TextoArgumento(aSerie));
  });
}

QUORVEX_EXPORTA int fAltaMovimiento(int aIdDocumento, int* aIdMovimiento, TRegMovimiento* aMovimiento) {
  return Ejecuta("fAltaMovimiento", [&](SesionSdk& s) {
    if (aIdMovimiento == nullptr || aMovimiento == nullptr) throw ErrorSdk(kValorNoValido);
    *aIdMovimiento = AltaMovimiento(s, aIdDocumento, *aMovimiento);
  });
}

QUORVEX_EXPORTA int fAltaMovimientoSeriesCapas(int aIdMovimiento, TSeriesCapas* aSeriesCapas) {
  return Ejecuta("fAltaMovimientoSeriesCapas", [&](SesionSdk& s) {
    if (aSeriesCapas == nullptr) throw ErrorSdk(kValorNoValido);
    AltaSeriesCapas(s, aIdMovimiento, *aSeriesCapas);
  });
}

// Characteristics (variants) of movements are not written by this library.
QUORVEX_EXPORTA int fAltaMovimientoCaracteristicas(int, int, int*) {
  return Ejecuta("fAltaMovimientoCaracteristicas", [](SesionSdk&) { throw ErrorSdk(kNoSoportado); });
}
QUORVEX_EXPORTA int fAltaMovimientoCaracteristicas_Param(const char*, const char*, char*) {
  return Ejecuta("fAltaMovimientoCaracteristicas_Param", [](SesionSdk&) { throw ErrorSdk(kNoSoportado); });
}

QUORVEX_EXPORTA int fSetDatoMovimiento(const char* aCampo, const char* aValor) {
  return Ejecuta("fSetDatoMovimiento",
                 [&](SesionSdk& s) { SetDatoMovimiento(s, TextoArgumento(aCampo), TextoArgumento(aValor)); });
}
QUORVEX_EXPORTA int fGuardaMovimiento() { return Ejecuta("fGuardaMovimiento", GuardaMovimiento); }
QUORVEX_EXPORTA int fEditarMovimiento() { return Ejecuta("fEditarMovimiento", EditaMovimiento); }
QUORVEX_EXPORTA int fBuscarIdMovimiento(int aIdMovimiento) {
  return Ejecuta("fBuscarIdMovimiento", [&](SesionSdk& s) { BuscaMovimiento(s, aIdMovimiento); });
}

// Documents are not held locked between calls: every store is its own transaction.
QUORVEX_EXPORTA int fDesbloqueaDocumento() {
  return Ejecuta("fDesbloqueaDocumento", [](SesionSdk& s) { EmpresaAbierta(s); });
}

QUORVEX_EXPORTA int fSetDatoDocumento(const char* aCampo, const char* aValor) {
  return Ejecuta("fSetDatoDocumento",
                 [&](SesionSdk& s) { SetDatoDocumento(s, TextoArgumento(aCampo), TextoArgumento(aValor)); });
}
QUORVEX_EXPORTA int fGuardaDocumento() { return Ejecuta("fGuardaDocumento", GuardaDocumento); }
QUORVEX_EXPORTA int fEditarDocumento() {
  return Ejecuta("fEditarDocumento", [](SesionSdk& s) {
    if (s.documento == 0) throw ErrorSdk(kSinDocumento);
    s.camposDocumento.clear();
  });
}

QUORVEX_EXPORTA int fBuscarDocumento(const char* aCodConcepto, const char* aSerie, const char* aFolio) {
  return Ejecuta("fBuscarDocumento", [&](SesionSdk& s) {
    const Empresa& empresa = EmpresaAbierta(s);
    const double folio = LeeNumero(TextoArgumento(aFolio));
    BuscaDocumento(s, IdDocumento(empresa, TextoArgumento(aCodConcepto), TextoArgumento(aSerie), folio));
  });
}
QUORVEX_EXPORTA int fBuscarIdDocumento(int aIdDocumento) {
  return Ejecuta("fBuscarIdDocumento", [&](SesionSdk& s) { BuscaDocumento(s, aIdDocumento); });
}

QUORVEX_EXPORTA int fBuscaIdProducto(int aIdProducto) {
  return Ejecuta("fBuscaIdProducto", [&](SesionSdk& s) {
    auto consulta = EmpresaAbierta(s).Prepara("Select CIDPRODUCTO from admProductos where CIDPRODUCTO = :id");
    consulta->Asigna("id", std::int64_t{aIdProducto});
    if (!consulta->Abre().Siguiente()) throw ErrorSdk(kProductoNoExiste, std::to_string(aIdProducto));
  });
}

// The certificate password is only needed to cancel a stamped invoice with
// the tax authority, which this library does not do.
QUORVEX_EXPORTA int fCancelaDoctoInfo(const char*) {
  return Ejecuta("fCancelaDoctoInfo", [](SesionSdk& s) {
    if (s.documento == 0) throw ErrorSdk(kSinDocumento);
  });
}
QUORVEX_EXPORTA int fCancelaDocumento() { return Ejecuta("fCancelaDocumento", CancelaDocumento); }
QUORVEX_EXPORTA int fBorraDocumento() { return Ejecuta("fBorraDocumento", BorraDocumento); }

// Every entry point has exactly the signature the bridge calls it with.
#define QUORVEX_VERIFICA_FIRMA(nombre) static_assert(std::is_same_v<decltype(&nombre), nombre##_t>);
QUORVEX_ENTRADAS_SDK(QUORVEX_VERIFICA_FIRMA)
