#pragma once
// Outside programs made at test time and the files they leave behind.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace quorvex::pruebas {

inline std::string Lee(const std::filesystem::path& ruta) {
  std::ifstream archivo(ruta, std::ios::binary);
  std::ostringstream texto;
  texto << archivo.rdbuf();
  return texto.str();
}

// Waits, at most a generous while, for a file that a detached program writes.
inline bool EsperaArchivo(const std::filesystem::path& ruta) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(ruta)) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// An executable shell script made at test time.
inline void EscribeGuion(const std::filesystem::path& ruta, const std::string& cuerpo) {
  std::ofstream(ruta) << "#!/bin/sh\n" << cuerpo;
  std::filesystem::permissions(ruta, std::filesystem::perms::owner_all);
}

}  // namespace quorvex::pruebas
