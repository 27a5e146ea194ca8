#include "db/CadenaConexion.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "base/Utiles.h"
#include "db/Conexion.h"

namespace quorvex::db {
namespace {

// Connection strings are written by hand: blanks and tabs around a piece do not count.
constexpr std::string_view kBlancos = " \t";

// A value up to the next ";", trimmed; or, when it opens with a quote, up to
// the closing quote, a doubled quote standing for itself. Consumes the ";".
std::string LeeValor(std::string_view& cadena) {
  cadena = Recorta(cadena, kBlancos);
  if (cadena.empty() || (cadena.front() != '"' && cadena.front() != '\'')) {
    const auto fin = std::min(cadena.find(';'), cadena.size());
    std::string valor(Recorta(cadena.substr(0, fin), kBlancos));
    cadena.remove_prefix(std::min(fin + 1, cadena.size()));
    return valor;
  }
  const char comilla = cadena.front();
  std::string valor;
  std::size_t i = 1;
  for (;; ++i) {
    if (i >= cadena.size()) throw Error("Cadena de conexión mal formada: falta cerrar las comillas de un valor");
    if (cadena[i] != comilla) {
      valor += cadena[i];
    } else if (i + 1 < cadena.size() && cadena[i + 1] == comilla) {
      valor += comilla;
      ++i;
    } else {
      break;
    }
  }
  cadena.remove_prefix(i + 1);
  const auto fin = std::min(cadena.find(';'), cadena.size());
  if (!Recorta(cadena.substr(0, fin), kBlancos).empty())
    throw Error("Cadena de conexión mal formada: texto después de las comillas de un valor");
  cadena.remove_prefix(std::min(fin + 1, cadena.size()));
  return valor;
}

}  // namespace

std::string ValorCadenaConexion(std::string_view valor) {
  const bool simple = valor.find(';') == std::string_view::npos && Recorta(valor, kBlancos) == valor &&
                      (valor.empty() || (valor.front() != '"' && valor.front() != '\''));
  if (simple) return std::string(valor);
  std::string entre = "\"";
  for (char c : valor) entre += c == '"' ? std::string("\"\"") : std::string(1, c);
  return entre + '"';
}

CadenaConexion LeeCadenaConexion(std::string_view cadena) {
  CadenaConexion partes;
  const std::pair<std::string_view, std::string CadenaConexion::*> kClaves[] = {
      {"Provider", &CadenaConexion::proveedor},         {"Password", &CadenaConexion::contrasena},
      {"User ID", &CadenaConexion::usuario},            {"Initial Catalog", &CadenaConexion::catalogo},
      {"Data Source", &CadenaConexion::origen},
  };
  while (!cadena.empty()) {
    const auto igual = cadena.find('=');
    const auto puntoYComa = cadena.find(';');
    if (puntoYComa < igual) {
      // The piece stays out of the message: it may be part of a password.
      if (!Recorta(cadena.substr(0, puntoYComa), kBlancos).empty())
        throw Error("Cadena de conexión mal formada: falta \"=\" en una parte");
      cadena.remove_prefix(puntoYComa + 1);
      continue;
    }
    if (igual == std::string_view::npos) {
      if (!Recorta(cadena, kBlancos).empty()) throw Error("Cadena de conexión mal formada: falta \"=\" en una parte");
      break;
    }
    const std::string_view clave = Recorta(cadena.substr(0, igual), kBlancos);
    cadena.remove_prefix(igual + 1);
    const std::string valor = LeeValor(cadena);
    for (const auto& [nombre, campo] : kClaves)
      if (IgualSinMayusculas(clave, nombre)) partes.*campo = valor;
  }
  return partes;
}

ArchivoBase ArchivoBaseDatos(const std::string& carpeta, const std::string& base) {
  if (carpeta.empty()) throw Error("Falta la carpeta de las bases de datos (Data Source)");
  if (base.empty()) throw Error("Falta el nombre de la base de datos (Initial Catalog)");
  if (base.find_first_of("/\\") != std::string::npos || base.find('\0') != std::string::npos)
    throw Error("Nombre de base de datos no válido: " + base);
  const std::string nombre = base + ".db";
  // Joined as text: every call without a kept connection comes here, and a
  // filesystem::path splits itself into components on each construction.
  const std::string exacto = carpeta + (carpeta.back() == '/' ? "" : "/") + nombre;
  if (struct stat datos{}; ::stat(exacto.c_str(), &datos) == 0 && S_ISREG(datos.st_mode))
    return {exacto, {datos.st_dev, datos.st_ino}};
  // Database names are not case-sensitive on SQL Server, and callers name
  // their company as they would there.
  std::optional<std::filesystem::path> hallado;
  std::error_code error;
  for (std::filesystem::directory_iterator i(carpeta, error), fin; !error && i != fin; i.increment(error)) {
    std::error_code tipo;
    if (!IgualSinMayusculas(i->path().filename().string(), nombre) || !i->is_regular_file(tipo)) continue;
    if (hallado) throw Error("Más de una base de datos se llama " + base + " sin distinguir mayúsculas en " + carpeta);
    hallado = i->path();
  }
  if (!hallado) throw Error("No existe la base de datos " + exacto);
  return {hallado->string(), IdentidadDe(*hallado)};
}

}  // namespace quorvex::db
