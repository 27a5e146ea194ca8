#pragma once
// The two changes the desktop build makes to the machine outside its own
// installation: a firewall rule for the server's port, and the service build
// as a systemd unit. Each runs a program from an argument vector (never a
// shell), waits for it and answers its failure as text for the window to
// show. They block the calling thread until the program ends (at most a
// minute each). Any thread; Qt's QProcess needs no event loop for this.
#include <filesystem>
#include <optional>
#include <string>

namespace quorvex::escritorio {

// Our firewall helper (scripts/quorvex-firewall), installed beside the programs.
inline constexpr const char* kAyudanteFirewall = "quorvex-firewall";
// The service build's unit, installed beside the programs as its template.
inline constexpr const char* kUnidadServicio = "quorvex.service";

struct OpcionesSistema {
  // The firewall helper; empty: kAyudanteFirewall in the running program's folder.
  std::filesystem::path ayudanteFirewall{};
  // Where systemd reads the administrator's units.
  std::filesystem::path carpetaUnidades = "/etc/systemd/system";
  // The systemctl program (looked up on PATH when it has no folder).
  std::string systemctl = "systemctl";
};

// Opens the inbound TCP port numeroPuerto for the address direccion (empty:
// every address of the machine) under the rule named nombreEntrada, with the
// helper's arguments "--port N --direction in --ip ADDRESS --name NAME".
// nullopt when done; otherwise why not (the helper's own words included).
std::optional<std::string> ReglaFireWall(const OpcionesSistema& opciones, const std::string& nombreEntrada,
                                         unsigned numeroPuerto, const std::string& direccion);

// Installs the service build (servidorquorvex beside the running program)
// serving the installation directory home: writes kUnidadServicio into
// carpetaUnidades from the template beside the program, its ExecStart
// pointing at both, then reloads systemd and enables and starts the unit.
// nullopt when done; otherwise why not, naming root when the unit folder
// could not be written for want of permission.
std::optional<std::string> InstalaServicio(const OpcionesSistema& opciones, const std::filesystem::path& home);

}  // namespace quorvex::escritorio
