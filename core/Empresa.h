#pragma once
// The company database that a session's calls work on, as the last token
// check named it: its system type, name, folder, connection string and open
// connection. The operations of queries/, documents/ and the subsystems to
// come take it instead of the whole server-methods class.
//
// Owned by one TServerMethodsSync (one per REST session) and used by one call
// at a time: the REST front serialises a session's calls. Not thread-safe.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/TipoSistema.h"
#include "db/Conexion.h"

namespace quorvex {

class Empresa {
 public:
  Empresa();
  ~Empresa();
  Empresa(const Empresa&) = delete;
  Empresa& operator=(const Empresa&) = delete;

  // Takes the type and company name of a valid token and points the
  // connection at that database, with the connection string built
  // from the configuration read afresh. The open connection is kept while
  // the string stays the same. Type Ninguno leaves the string empty and the
  // folder unchanged. A connection that cannot be opened is logged and left
  // closed: the call's statements then fail and answer their rejected value.
  void ApuntaStringConeccion(const std::string& pNombre, TipoSistema pTipoSistema);
  // The same with the store values already read, named as kValoresConexion
  // and in its order (ignored for type Ninguno).
  void ApuntaStringConeccion(const std::string& pNombre, TipoSistema pTipoSistema,
                             std::span<const std::string> pValores);
  // The store values the connection string is built from.
  static const std::array<std::string, 5> kValoresConexion;
  // Gives the connection back between calls: an idle session holds no
  // database connection (the back ends keep idle ones for reuse). The next
  // token check takes one again.
  void SueltaConexion();

  TipoSistema Tipo() const { return tipo_; }
  // The company database name of the token text, "1" when it named none.
  const std::string& Nombre() const { return nombre_; }
  // The company's folder: "RutaEmpresas" + the name.
  const std::string& Directorio() const { return directorio_; }
  // The connection string.
  const std::string& Cadena() const { return cadena_; }
  // nullptr while closed.
  db::Conexion* Conexion() const { return conexion_.get(); }

  // Prepares a statement on the connection; db::Error while it is closed.
  std::unique_ptr<db::Sentencia> Prepara(std::string_view pSql) const;
  // The same for a text the caller wrote (db::Conexion::PreparaTextoLibre).
  std::unique_ptr<db::Sentencia> PreparaTextoLibre(std::string_view pSql) const;
  // The open connection; db::Error while it is closed.
  db::Conexion& ConexionAbierta() const;

  // admParametros.CVERSIONACTUAL of a Comercial Premium company, read once
  // per database. Throws db::Error, and std::runtime_error when the stored
  // version is not a whole number.
  int VersionBaseDatos();

 private:
  TipoSistema tipo_ = TipoSistema::Comercial;
  std::string nombre_;
  std::string directorio_;
  std::string cadena_;
  // The store values cadena_ and directorio_ were built from; nullopt until
  // they are built once.
  std::optional<std::vector<std::string>> valores_;
  std::unique_ptr<db::Conexion> conexion_;
  std::optional<int> versionBaseDatos_;
};

}  // namespace quorvex
