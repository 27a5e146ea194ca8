// The bridge's own state: loading the library, signing in, the open company,
// error texts, the keep-alive and the field setters. The document operations
// are in DocumentosSdk.cpp and PagosSdk.cpp.
#include "sdk/MetodosSDKContpaq.h"

#include <dlfcn.h>

#include <exception>
#include <filesystem>
#include <vector>

#include "base/Ansi.h"
#include "core/Bitacora.h"
#include "core/Cifrado.h"
#include "core/Registro.h"

namespace quorvex {

namespace {

// This is shorthand for the UTF-8 to Windows-1252 conversion that every text sent to the library
// passes through.
std::string Ansi(const std::string& pTexto) { return Utf8AAnsi(pTexto); }

// The value to send: an empty text or "0" is never sent.
bool SeEnvia(const std::string& pDato) { return !pDato.empty() && pDato != "0"; }

}  // namespace

// The trace switch is read first so that the load's own trace lines follow it. An exception from
// the configuration or the load is logged and leaves the bridge not ready, and a later open
// retries.
TFormMetodosSDKContpaq::TFormMetodosSDKContpaq() {
  try {
    FijaBitacoraMActiva(LeeDatoRegestry("BitacoraMActiva") == "S");
    // With no user configured nothing is loaded here. AbreEmpresa still attempts the load on first
    // use.
    if (!LeeDatoRegestry("UsuarioSDK").empty()) ConectaDLL();
  } catch (const std::exception& e) {
    Bitacora(std::string("SDK: ") + e.what());
  }
}

TFormMetodosSDKContpaq::~TFormMetodosSDKContpaq() { Libera(); }

// The entry points are reset together with the handle, so e_ never holds pointers into a released
// handle. dlclose does not unmap a library opened with RTLD_NODELETE.
void TFormMetodosSDKContpaq::Libera() {
  if (Hbar_ != nullptr) dlclose(Hbar_);
  Hbar_ = nullptr;
  e_ = {};
  // A library loaded afresh has no company open.
  EmpresaAnterior_.clear();
}

int TFormMetodosSDKContpaq::bandera() const {
  // The recursive lock makes the flag wait for any operation in progress.
  std::lock_guard bloqueo(mutex_);
  return bandera_;
}

void TFormMetodosSDKContpaq::ConectaDLL() {
  std::lock_guard bloqueo(mutex_);
  // The flag is cleared first, so every early return below leaves the bridge not ready.
  bandera_ = 0;
  Libera();
  try {
    const std::string carpeta = LeeDatoRegestry("RutaSDK");
    // For example, "/opt/sdk" gives "/opt/sdk/MGWServicios.so". The path is built before the empty
    // check so that it can be traced.
    const std::string archivo = (std::filesystem::path(carpeta) / kArchivoSdk).string();
    BitacoraM("Lectura dll " + archivo);
    if (carpeta.empty()) {
      Bitacora("No se cargó la librería del SDK de CONTPAQi: \"RutaSDK\" está vacío");
      return;
    }
    // Never unmapped: a library may keep process-lifetime state (ours keeps
    // its open company and database pools), which an unload would strand on
    // every reload. Loading the same file again finds it still there.
    void* libreria = dlopen(archivo.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (libreria == nullptr) {
      const char* motivo = dlerror();
      Bitacora("No se cargó la librería del SDK de CONTPAQi " + archivo + ": " + (motivo ? motivo : ""));
      return;
    }
    BitacoraM("dll leida " + archivo);
    // A library without every entry point is not used at all: a call through
    // a missing one would have nowhere to go.
    Entradas e;
    std::vector<std::string> faltan;
// The macro expands once per entry point in QUORVEX_ENTRADAS_SDK, casting each dlsym result to its
// pointer type. Every missing name is collected so that all are logged, not only the first.
#define QUORVEX_BUSCA_SDK(nombre)                                    \
  e.nombre = reinterpret_cast<nombre##_t>(dlsym(libreria, #nombre)); \
  if (e.nombre == nullptr) faltan.emplace_back(#nombre);
    QUORVEX_ENTRADAS_SDK(QUORVEX_BUSCA_SDK)
#undef QUORVEX_BUSCA_SDK
    if (!faltan.empty()) {
      for (const std::string& nombre : faltan) Bitacora("Error no se pudo cargar " + nombre + " de " + archivo);
      // This handle is not kept, so Hbar_ stays null and AbreEmpresa reports the library as not
      // loaded.
      dlclose(libreria);
      return;
    }
    // Handle and entry points are kept before the sign-in. A failure from here on is therefore
    // reported as a session not started rather than a missing library.
    Hbar_ = libreria;
    e_ = e;

    const std::string usuario = LeeDatoRegestry("UsuarioSDK");
    BitacoraM("Iniciando sesión SDK  " + usuario);
    // The sign-in codes are not examined; fSetNombrePAQ's code alone decides readiness.
    e_.fInicioSesionSDK(Ansi(usuario).c_str(), Ansi(Descifrar(LeeDatoRegestry("PassSDK"))).c_str());
    if (LeeDatoRegestry("Interface contabilidad") == "S") {
      const std::string contador = LeeDatoRegestry("UsuarioContabilidad");
      BitacoraM("Iniciando sesión SDK contabilidad  " + contador);
      e_.fInicioSesionSDKCONTPAQi(Ansi(contador).c_str(),
                                  Ansi(Descifrar(LeeDatoRegestry("PasswordContabilidad"))).c_str());
    }
    BitacoraM(std::string("fSetNombrePAQ  ") + kSistemaSdk);
    const int codigo = e_.fSetNombrePAQ(kSistemaSdk);
    // This is the only place where the bridge becomes ready.
    if (codigo == 0) {
      bandera_ = 1;
    } else {
      RegistraError(codigo, kSistemaSdk);
    }
  } catch (const std::exception& e) {
    Bitacora(std::string("SDK: ") + e.what());
  }
}

bool TFormMetodosSDKContpaq::AbreEmpresa(const std::string& NombreEmpresa, std::string& pError) {
  std::lock_guard bloqueo(mutex_);
  try {
    // The recursive lock lets ConectaDLL take it again. A bridge that is not ready retries the
    // whole load and sign-in on each open.
    if (bandera_ != 1) ConectaDLL();
    if (bandera_ != 1) {
      pError = NombreEmpresa + (Hbar_ == nullptr ? " No se cargó la librería del SDK de CONTPAQi"
                                                 : " No se inició la sesión del SDK de CONTPAQi");
      Bitacora(pError);
      return false;
    }
    BitacoraM("NombreEmpresa " + NombreEmpresa);
    if (!EmpresaAnterior_.empty()) {
      // When the name matches the open company nothing is called, so consecutive operations on one
      // company cost a single fAbreEmpresa.
      if (NombreEmpresa == EmpresaAnterior_) return true;
      BitacoraM("fCierra");
      e_.fCierraEmpresa();
      // Closed now: a failed switch leaves no company open, and naming the
      // previous one again must open it again.
      EmpresaAnterior_.clear();
    } else {
      BitacoraM("fAbre" + NombreEmpresa);
    }
    // On refusal EmpresaAnterior_ stays empty, so the next call opens the company afresh.
    const int codigo = e_.fAbreEmpresa(Ansi(NombreEmpresa).c_str());
    if (codigo != 0) {
      ErrorSDK(codigo, NombreEmpresa, pError);
      return false;
    }
    EmpresaAnterior_ = NombreEmpresa;
    return true;
  } catch (const std::exception& e) {
    pError = NombreEmpresa + " " + e.what();
    Bitacora(pError);
    return false;
  }
}

bool TFormMetodosSDKContpaq::Abre(const std::string& Empresa) {
  std::string error;
  return AbreEmpresa(Empresa, error);
}

void TFormMetodosSDKContpaq::RegistraFalla(const char* pOperacion, const std::exception& e) {
  Bitacora(std::string(pOperacion) + " " + e.what());
}

void TFormMetodosSDKContpaq::CierraSDKEmpresa() {
  std::lock_guard bloqueo(mutex_);
  if (bandera_ != 1) return;
  BitacoraM("fTermina");
  RegistraError(e_.fCierraEmpresa(), "fCierra");
  RegistraError(e_.fTerminaSDK(), "fTermina");
  bandera_ = 0;
  // The session is over: no company stays open across it.
  EmpresaAnterior_.clear();
}

// Code 0 returns before taking the lock, so successful setter calls add nothing here.
void TFormMetodosSDKContpaq::ErrorSDK(int numError, const std::string& pAdional, std::string& pTexto) {
  if (numError == 0) return;
  std::lock_guard bloqueo(mutex_);
  // Without the message entry point only the code is reported, for example "Error SDK 5".
  if (e_.fError == nullptr) {
    pTexto = "Error SDK " + std::to_string(numError);
    Bitacora(pTexto);
    return;
  }
  // The library may write at most 255 characters, and the last byte is forced to NUL, so AnsiAUtf8
  // always receives a terminated text.
  char mensaje[256] = {};
  e_.fError(numError, mensaje, sizeof mensaje - 1);
  mensaje[sizeof mensaje - 1] = '\0';
  const std::string texto = AnsiAUtf8(mensaje);
  pTexto = texto + " Error SDK " + std::to_string(numError) + " " + pAdional + " " + texto;
  Bitacora(pTexto);
}

void TFormMetodosSDKContpaq::RegistraError(int numError, const std::string& pAdional) {
  std::string texto;
  ErrorSDK(numError, pAdional, texto);
}

std::optional<int> TFormMetodosSDKContpaq::sdkBuscaIDProducto(int pIdProducto) {
  std::lock_guard bloqueo(mutex_);
  // No handle means the entry points are null, so nothing is called.
  if (Hbar_ == nullptr) return std::nullopt;
  return e_.fBuscaIdProducto(pIdProducto);
}

int TFormMetodosSDKContpaq::AsignafSetDDocto(const std::string& pNombre, const std::string& pDato,
                                             std::string& pError) {
  // A skipped value answers 0 and leaves pError untouched.
  if (!SeEnvia(pDato)) return 0;
  const int codigo = e_.fSetDatoDocumento(Ansi(pNombre).c_str(), Ansi(pDato).c_str());
  ErrorSDK(codigo, pNombre + " " + pDato, pError);
  return codigo;
}

int TFormMetodosSDKContpaq::AsignafSetDetalle(const std::string& pNombre, const std::string& pDato,
                                              std::string& pError) {
  // This trace line comes before the skip, so skipped movement fields still appear in the trace.
  BitacoraM("fSetDMovto " + pNombre + " " + pDato);
  if (!SeEnvia(pDato)) return 0;
  const int codigo = e_.fSetDatoMovimiento(Ansi(pNombre).c_str(), Ansi(pDato).c_str());
  ErrorSDK(codigo, pNombre + " " + pDato, pError);
  return codigo;
}

void TFormMetodosSDKContpaq::AsignaCampoDocumento(const std::string& pNombre, const std::string& pDato) {
  std::string error;
  AsignafSetDDocto(pNombre, pDato, error);
}

void TFormMetodosSDKContpaq::AsignaCampoMovimiento(const std::string& pNombre, const std::string& pDato) {
  std::string error;
  AsignafSetDetalle(pNombre, pDato, error);
}

// The instance is a function-local static. It is initialised once, even with concurrent first
// callers, and destroyed at exit, which releases the library through Libera.
TFormMetodosSDKContpaq& FormMetodosSDKContpaq() {
  static TFormMetodosSDKContpaq instancia;
  return instancia;
}

}  // namespace quorvex
