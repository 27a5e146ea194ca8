#include "core/Empresa.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "base/Utiles.h"
#include "core/Bitacora.h"
#include "core/Cifrado.h"
#include "core/Registro.h"
#include "db/CadenaConexion.h"

namespace quorvex {

namespace {

int VersionLeida(db::Cursor& filas) {
  if (!filas.Siguiente()) return 0;
  if (filas.Tipo(0) == db::TipoDato::Entero) return static_cast<int>(filas.Entero(0));
  const std::string_view texto = filas.Texto(0);
  int version = 0;
  const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), version);
  if (error != std::errc{} || fin != texto.data() + texto.size() || texto.empty())
    throw std::runtime_error("'" + std::string(texto) + "' no es un valor entero válido");
  return version;
}

}  // namespace

Empresa::Empresa() = default;
Empresa::~Empresa() = default;

const std::array<std::string, 5> Empresa::kValoresConexion{"RutaEmpresas", "Provider", "PasswordDB", "UsuarioDB",
                                                           "ServidorDB"};

void Empresa::ApuntaStringConeccion(const std::string& pNombre, TipoSistema pTipoSistema) {
  // One read of the store for every value the connection needs.
  std::vector<std::string> v;
  if (pTipoSistema != TipoSistema::Ninguno) v = LeeDatosRegestry(kValoresConexion);
  ApuntaStringConeccion(pNombre, pTipoSistema, v);
}

void Empresa::ApuntaStringConeccion(const std::string& pNombre, TipoSistema pTipoSistema,
                                    std::span<const std::string> pValores) {
  if (pTipoSistema == TipoSistema::Ninguno) pValores = {};
  // The same company and values as the last check: the same string, not built
  // again (building it was a fifth of a small call), and the values compared
  // where they are, not copied first.
  const bool mismaCadena =
      valores_ && std::ranges::equal(*valores_, pValores) && pTipoSistema == tipo_ && pNombre == nombre_;
  tipo_ = pTipoSistema;
  nombre_ = pNombre;
  if (!mismaCadena) {
    std::vector<std::string> v(pValores.begin(), pValores.end());
    std::string candidata;
    if (pTipoSistema != TipoSistema::Ninguno) {
      directorio_ = (std::filesystem::path(v[0]) / Recorta(pNombre, " ")).string();
      // A value is quoted when it holds a ";", a leading quote or blanks at
      // its ends: no character of one (the company name is the caller's,
      // every character of a password counts) can set another part of the
      // connection. Ordinary values go as they are. The blank before the
      // database name is the connection string's own.
      using db::ValorCadenaConexion;
      candidata = "Provider=" + ValorCadenaConexion(v[1]) + ";Persist Security Info=True;" +
                  "Password=" + ValorCadenaConexion(Descifrar(v[2])) + ";" + "User ID=" + ValorCadenaConexion(v[3]) +
                  ";" + "Initial Catalog= " + ValorCadenaConexion(pNombre) + ";" +
                  "Data Source=" + ValorCadenaConexion(v[4]);
    }
    valores_ = std::move(v);
    if (candidata != cadena_) {
      conexion_.reset();
      // Read once per database, not once per session: a session may change company.
      versionBaseDatos_.reset();
      cadena_ = std::move(candidata);
    }
  }
  if (conexion_) return;
  try {
    conexion_ = db::AbreConexion(cadena_);
  } catch (const std::exception& e) {
    Bitacora(e.what());
  }
}

void Empresa::SueltaConexion() { conexion_.reset(); }

db::Conexion& Empresa::ConexionAbierta() const {
  if (!conexion_) throw db::Error("No hay conexión con la base de datos de la empresa");
  return *conexion_;
}

std::unique_ptr<db::Sentencia> Empresa::Prepara(std::string_view pSql) const { return ConexionAbierta().Prepara(pSql); }

std::unique_ptr<db::Sentencia> Empresa::PreparaTextoLibre(std::string_view pSql) const {
  return ConexionAbierta().PreparaTextoLibre(pSql);
}

int Empresa::VersionBaseDatos() {
  if (!versionBaseDatos_)
    versionBaseDatos_ = VersionLeida(Prepara("Select CVERSIONACTUAL from  admParametros")->Abre());
  return *versionBaseDatos_;
}

}  // namespace quorvex
