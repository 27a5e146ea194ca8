#pragma once
// What both programs, the service build and the desktop build, do at start
// before their first window or request: the installation directory, the
// environment our SDK library reads, and the console's options wired to the
// token registration and the SDK keep-alive.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "config/RegistradorToken.h"
#include "hosting/servicio/FormConsola.h"
#include "sdk/MetodosSDKContpaq.h"

namespace quorvex {

// The running program's folder (/proc/self/exe), the current directory when
// it cannot be read.
std::filesystem::path DirectorioEjecutable();

// Takes a leading "--home DIR" off argumentos: DIR made absolute, or else the
// running program's folder.
std::filesystem::path TomaHome(std::vector<std::string>& argumentos);

// Makes home the installation directory of the process and sets QUORVEX_HOME
// to it, by which our SDK library finds the installation once the bridge
// loads it. Call once, before any thread exists.
void PreparaInstalacion(const std::filesystem::path& home);

// Before serving: the page templates of the installation directory and the
// report-script installer.
void PreparaServicio();

// "SegundosToken": the token's lifetime in whole seconds; five minutes when
// empty or not a positive number.
std::chrono::milliseconds IntervaloToken();

// The console's options: the configured rotation, each token handed to
// registrador and the keep-alive calling sdk. Both must outlive the console.
OpcionesConsola OpcionesConsolaProceso(RegistradorToken& registrador, TFormMetodosSDKContpaq& sdk);

}  // namespace quorvex
