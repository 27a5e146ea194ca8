#pragma once
// The recording SDK library of the tests (tests/sdk_grabadora) seen from a
// test: its control functions, the calls it recorded, and a fixture whose
// installation points "RutaSDK" at it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Bitacora.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "sdk/MetodosSDKContpaq.h"
#include "tests/DirectorioTemporal.h"

namespace quorvex::pruebas {

struct LlamadaSdk {
  std::string nombre;
  std::vector<std::string> argumentos;
};

// The library through a handle of the test's own: the same file as the
// bridge's, so one copy in the process, whose record both see.
class Grabadora {
 public:
  Grabadora() {
    h_ = dlopen((std::string(QUORVEX_SDK_GRABADORA) + "/" + kArchivoSdk).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h_ == nullptr) throw std::runtime_error(dlerror());
    reinicia_ = reinterpret_cast<void (*)()>(dlsym(h_, "GrabadoraReinicia"));
    resultado_ = reinterpret_cast<void (*)(const char*, int)>(dlsym(h_, "GrabadoraResultado"));
    pausa_ = reinterpret_cast<void (*)(int)>(dlsym(h_, "GrabadoraPausa"));
    registro_ = reinterpret_cast<const char* (*)()>(dlsym(h_, "GrabadoraRegistro"));
    if (!reinicia_ || !resultado_ || !pausa_ || !registro_) throw std::runtime_error("grabadora incompleta");
    reinicia_();
  }
  ~Grabadora() {
    reinicia_();
    dlclose(h_);
  }
  Grabadora(const Grabadora&) = delete;
  Grabadora& operator=(const Grabadora&) = delete;

  // Clears the record and every set code.
  void Reinicia() { reinicia_(); }
  void Resultado(const char* entrada, int codigo) { resultado_(entrada, codigo); }
  void Pausa(int microsegundos) { pausa_(microsegundos); }

  std::vector<LlamadaSdk> Llamadas() const {
    std::vector<LlamadaSdk> llamadas;
    std::istringstream lineas(registro_());
    for (std::string linea; std::getline(lineas, linea);) {
      LlamadaSdk llamada;
      std::size_t desde = 0;
      for (std::size_t barra; (barra = linea.find('|', desde)) != std::string::npos; desde = barra + 1)
        (llamada.nombre.empty() ? llamada.nombre : llamada.argumentos.emplace_back()) =
            linea.substr(desde, barra - desde);
      (llamada.nombre.empty() ? llamada.nombre : llamada.argumentos.emplace_back()) = linea.substr(desde);
      llamadas.push_back(std::move(llamada));
    }
    return llamadas;
  }
  // The entry points called, in order.
  std::vector<std::string> Nombres() const {
    std::vector<std::string> nombres;
    for (const auto& l : Llamadas()) nombres.push_back(l.nombre);
    return nombres;
  }
  // The calls of one entry point, in order.
  std::vector<LlamadaSdk> De(const std::string& nombre) const {
    std::vector<LlamadaSdk> llamadas;
    for (auto& l : Llamadas())
      if (l.nombre == nombre) llamadas.push_back(std::move(l));
    return llamadas;
  }
  // "name=value" of every field set on the document (or movement), in order.
  std::vector<std::string> Campos(const std::string& entrada = "fSetDatoDocumento") const {
    std::vector<std::string> campos;
    for (const auto& l : De(entrada)) campos.push_back(l.argumentos.at(0) + "=" + l.argumentos.at(1));
    return campos;
  }

 private:
  void* h_ = nullptr;
  void (*reinicia_)() = nullptr;
  void (*resultado_)(const char*, int) = nullptr;
  void (*pausa_)(int) = nullptr;
  const char* (*registro_)() = nullptr;
};

// The raw bytes a hex text spells.
inline std::string Bytes(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// The bytes of a record as the bridge should send it: a text field is its
// text, blanks up to `relleno` characters, and zeros to the field's end.
inline std::string Campo(const std::string& texto, std::size_t relleno, std::size_t ancho) {
  std::string campo = texto;
  if (campo.size() < relleno) campo.append(relleno - campo.size(), ' ');
  campo.resize(ancho, '\0');
  return campo;
}

template <typename T>
std::string BytesDe(T valor) {
  std::string bytes(sizeof valor, '\0');
  std::memcpy(bytes.data(), &valor, sizeof valor);
  return bytes;
}

// Today's log of the installation, whole.
inline std::string LeeBitacora() {
  std::ifstream archivo(DirectorioPrograma() / NombreArchivoBitacora(std::chrono::system_clock::now()));
  std::ostringstream texto;
  texto << archivo.rdbuf();
  return texto.str();
}

// Points the installation at the recording library ("RutaSDK", an SDK user)
// and its companies at /srv/empresas (a company's directory is
// /srv/empresas/<database>), and closes the process's bridge so that the
// next operation signs in and opens its company afresh.
inline void UsaGrabadora() {
  GuardaDatoRegestry("RutaEmpresas", "/srv/empresas");
  GuardaDatoRegestry("RutaSDK", QUORVEX_SDK_GRABADORA);
  GuardaDatoRegestry("UsuarioSDK", "SUPERVISOR");
  FormMetodosSDKContpaq().CierraSDKEmpresa();
}

// An installation whose "RutaSDK" names the recording library and whose SDK
// user is set, with the library's record cleared.
class ConGrabadora : public ConDirectorioTemporal {
 protected:
  void SetUp() override {
    GuardaDatoRegestry("RutaSDK", QUORVEX_SDK_GRABADORA);
    GuardaDatoRegestry("UsuarioSDK", "SUPERVISOR");
  }
  void TearDown() override { FijaBitacoraMActiva(false); }

  Grabadora grabadora_;
};

}  // namespace quorvex::pruebas
