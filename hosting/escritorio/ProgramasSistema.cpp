/*
 * Runs system programs for the desktop build through QProcess with explicit argument lists and
 * turns any failure into a message. ReglaFireWall hands the port, direction, address and name to
 * the firewall helper. InstalaServicio copies the unit template, rewriting its ExecStart line to
 * quote the server path and home, and writes it into the unit folder. It then runs systemctl
 * daemon-reload and, only if that succeeded, enable --now.
 */
#include "hosting/escritorio/ProgramasSistema.h"

#include <QProcess>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "hosting/servicio/ArranqueProceso.h"

namespace quorvex::escritorio {

namespace {

// One minute, used both for the program to start and for it to finish.
constexpr int kEsperaMs = 60'000;

// Runs the program and waits for it: nullopt when it ended with status 0,
// otherwise a text with its error output (or its output when it wrote none).
std::optional<std::string> Ejecuta(const std::string& programa, const std::vector<std::string>& argumentos) {
  QStringList lista;
  for (const auto& a : argumentos) lista << QString::fromStdString(a);
  QProcess proceso;
  proceso.start(QString::fromStdString(programa), lista);
  if (!proceso.waitForStarted(kEsperaMs))
    return "No se pudo ejecutar " + programa + ": " + proceso.errorString().toStdString();
  if (!proceso.waitForFinished(kEsperaMs)) {
    // The program is waited for after the kill, so it has ended before the QProcess goes out of
    // scope.
    proceso.kill();
    proceso.waitForFinished();
    return programa + " no terminó en un minuto";
  }
  // A crash counts as a failure even when its exit code reads 0.
  if (proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0) return std::nullopt;
  QString texto = QString::fromLocal8Bit(proceso.readAllStandardError()).trimmed();
  if (texto.isEmpty()) texto = QString::fromLocal8Bit(proceso.readAllStandardOutput()).trimmed();
  return programa + " terminó con el estado " + std::to_string(proceso.exitCode()) +
         (texto.isEmpty() ? std::string() : ": " + texto.toStdString());
}

// The template's text with its ExecStart line running servidor on home. Values
// are quoted as systemd reads them, so a folder with blanks stays one argument.
std::string UnidadPara(const std::string& plantilla, const std::filesystem::path& servidor,
                       const std::filesystem::path& home) {
  const auto comillas = [](const std::filesystem::path& p) {
    std::string texto = "\"";
    for (char c : p.string()) {
      // Backslash-escapes quotes and backslashes inside the double quotes, e.g. a folder a"b
      // becomes "a\"b".
      if (c == '"' || c == '\\') texto += '\\';
      texto += c;
    }
    return texto + "\"";
  };
  std::istringstream lineas(plantilla);
  std::string unidad, linea;
  while (std::getline(lineas, linea)) {
    // Only lines beginning with ExecStart= are replaced, each with the same command; every other
    // line is copied unchanged, and each line ends in a newline.
    if (linea.rfind("ExecStart=", 0) == 0) linea = "ExecStart=" + comillas(servidor) + " --home " + comillas(home);
    unidad += linea + "\n";
  }
  return unidad;
}

}  // namespace

std::optional<std::string> ReglaFireWall(const OpcionesSistema& opciones, const std::string& nombreEntrada,
                                         unsigned numeroPuerto, const std::string& direccion) {
  const std::filesystem::path ayudante =
      opciones.ayudanteFirewall.empty() ? DirectorioEjecutable() / kAyudanteFirewall : opciones.ayudanteFirewall;
  return Ejecuta(ayudante.string(), {"--port", std::to_string(numeroPuerto), "--direction", "in", "--ip", direccion,
                                     "--name", nombreEntrada});
}

std::optional<std::string> InstalaServicio(const OpcionesSistema& opciones, const std::filesystem::path& home) {
  const std::filesystem::path programas = DirectorioEjecutable();
  std::ifstream entrada(programas / kUnidadServicio);
  if (!entrada) return "No se encuentra " + (programas / kUnidadServicio).string();
  std::ostringstream plantilla;
  plantilla << entrada.rdbuf();

  const std::filesystem::path destino = opciones.carpetaUnidades / kUnidadServicio;
  {
    std::ofstream salida(destino, std::ios::trunc);
    if (salida) salida << UnidadPara(plantilla.str(), programas / "servidorquorvex", home);
    if (!salida || !salida.flush()) {
      // errno is captured at once, before any later call can change it; EACCES or EPERM selects
      // the message about root.
      const int error = errno;
      return (error == EACCES || error == EPERM ? "Instalar el servicio requiere permisos de administrador (root): "
                                                : std::string("No se pudo escribir ")) +
             destino.string() + ": " + std::strerror(error);
    }
  }
  // The unit is enabled only after systemd has reloaded and can see the new file.
  if (auto falla = Ejecuta(opciones.systemctl, {"daemon-reload"})) return falla;
  return Ejecuta(opciones.systemctl, {"enable", "--now", kUnidadServicio});
}

}  // namespace quorvex::escritorio
