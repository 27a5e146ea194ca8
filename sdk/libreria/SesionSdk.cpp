/*
 * Holds the single library session and the steps that open, close and query its company.
 * AbreEmpresa closes whatever was open, starts the core on the installation directory when that
 * differs from the program's, and keeps the new company only after it answers a query on
 * admParametros. Column lists are read once per table and cached until CierraEmpresa clears them;
 * name lookups use that cache without regard to case.
 */
#include "sdk/libreria/SesionSdk.h"

#include <cstdlib>
#include <filesystem>

#include "base/Utiles.h"
#include "core/Arranque.h"
#include "core/Programa.h"
#include "sdk/libreria/CodigosSdk.h"

namespace quorvex::sdk {

namespace {

// The installation whose configuration store and log this library uses: the
// server sets QUORVEX_HOME at start; a program without it is taken to live in
// its installation directory.
std::filesystem::path DirectorioInstalacion() {
  // An unset or empty variable falls through to the running program's folder, and to the working
  // directory when /proc/self/exe cannot be read.
  const char* home = std::getenv("QUORVEX_HOME");
  if (home != nullptr && *home != '\0') return home;
  std::error_code error;
  const auto programa = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : programa.parent_path();
}

// Takes the last component after the last backslash or slash of the trimmed text, so
// C:\Empresas\adDEMO gives adDEMO; a trailing separator gives an empty name, which AbreEmpresa
// refuses.
std::string NombreBase(const std::string& pDirectorio) {
  const std::string_view directorio = Recorta(pDirectorio);
  const std::size_t barra = directorio.find_last_of("\\/");
  return std::string(barra == std::string_view::npos ? directorio : directorio.substr(barra + 1));
}

// Only ASCII letters are raised; every other byte, including those of multi-byte UTF-8, passes
// unchanged.
std::string Mayusculas(std::string_view pTexto) {
  std::string r(pTexto);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

}  // namespace

SesionSdk& Sesion() {
  // Never destroyed: at process exit the database layer's own statics may be
  // gone before it, and a company left open must not be closed into them.
  static SesionSdk& sesion = *new SesionSdk;
  return sesion;
}

void AbreEmpresa(SesionSdk& pSesion, const std::string& pDirectorio) {
  // Closing first means a failed open leaves no company open, rather than the previous one.
  CierraEmpresa(pSesion);
  const std::filesystem::path home = DirectorioInstalacion();
  if (home != DirectorioPrograma()) IniciaNucleo(home);
  const std::string nombre = NombreBase(pDirectorio);
  if (nombre.empty()) throw ErrorSdk(kEmpresaNoAbre, pDirectorio);
  auto empresa = std::make_unique<Empresa>();
  empresa->ApuntaStringConeccion(nombre, TipoSistema::Comercial);
  if (empresa->Conexion() == nullptr) throw ErrorSdk(kEmpresaNoAbre, nombre);
  // A database that connects but lacks the table, or whose query fails, is reported as not a
  // Comercial company rather than as a database error.
  try {
    // Every Comercial Premium company has its parameters row.
    auto prueba = empresa->Prepara("Select CIDEMPRESA from admParametros");
    if (!prueba->Abre().Siguiente()) throw ErrorSdk(kNoEsComercial, nombre);
  } catch (const db::Error&) {
    throw ErrorSdk(kNoEsComercial, nombre);
  }
  pSesion.empresa = std::move(empresa);
}

void CierraEmpresa(SesionSdk& pSesion) {
  pSesion.documento = 0;
  pSesion.camposDocumento.clear();
  pSesion.movimiento = 0;
  pSesion.camposMovimiento.clear();
  // The column cache describes the company being closed, so it is cleared with it.
  pSesion.columnas.clear();
  pSesion.empresa.reset();
}

const Empresa& EmpresaAbierta(SesionSdk& pSesion) {
  if (!pSesion.empresa || pSesion.empresa->Conexion() == nullptr) throw ErrorSdk(kSinEmpresa);
  return *pSesion.empresa;
}

const std::vector<db::Columna>& ColumnasDe(SesionSdk& pSesion, const std::string& pTabla) {
  auto it = pSesion.columnas.find(pTabla);
  if (it != pSesion.columnas.end()) return it->second;
  // The false condition returns no rows but still yields the column list.
  auto consulta = EmpresaAbierta(pSesion).Prepara("Select * from " + pTabla + " where 1 = 0");
  const db::Cursor& cursor = consulta->Abre();
  return pSesion.columnas[pTabla] = cursor.Columnas();
}

std::string CampoDeTabla(SesionSdk& pSesion, const std::string& pTabla, const std::string& pCampo) {
  for (const auto& columna : ColumnasDe(pSesion, pTabla))
    if (IgualSinMayusculas(columna.nombre, pCampo)) return Mayusculas(columna.nombre);
  throw ErrorSdk(kCampoNoExiste, pCampo);
}

db::TipoDato TipoColumna(SesionSdk& pSesion, const std::string& pTabla, const std::string& pCampo) {
  for (const auto& columna : ColumnasDe(pSesion, pTabla))
    if (IgualSinMayusculas(columna.nombre, pCampo)) return columna.tipo;
  throw ErrorSdk(kCampoNoExiste, pCampo);
}

void ActualizaFila(const Empresa& pEmpresa, const std::string& pTabla, const std::string& pLlave, std::int32_t pId,
                   const std::map<std::string, db::Valor>& pValores) {
  if (pValores.empty()) return;
  std::string sql = "Update " + pTabla + " set ";
  // Right after "set " the text ends in a blank, so no comma goes before the first column: columns
  // CA and CB give "Update T set CA = :CA, CB = :CB where K = :K".
  for (const auto& [campo, valor] : pValores) sql += (sql.back() == ' ' ? "" : ", ") + campo + " = :" + campo;
  sql += " where " + pLlave + " = :" + pLlave;
  auto sentencia = pEmpresa.Prepara(sql);
  for (const auto& [campo, valor] : pValores) sentencia->Asigna(campo, valor);
  sentencia->Asigna(pLlave, std::int64_t{pId});
  sentencia->Ejecuta();
}

}  // namespace quorvex::sdk
