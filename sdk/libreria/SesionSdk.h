#pragma once
// The library's process-wide state: the open company, the current document
// and movement, and the fields set on them waiting for their store call. One
// instance (Sesion()), never destroyed (fCierraEmpresa or fTerminaSDK close
// the company). Not thread-safe
// by itself: every entry point holds Sesion().mutex for its whole call, so
// calls from several threads take turns.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Empresa.h"
#include "db/Conexion.h"
#include "documents/escritura/MovimientoDocumento.h"

namespace quorvex::sdk {

// Field name (upper case) -> value text (UTF-8), in the order of the names.
using CamposPendientes = std::map<std::string, std::string>;

struct SesionSdk {
  std::mutex mutex;
  std::unique_ptr<Empresa> empresa;
  std::int32_t documento = 0;
  CamposPendientes camposDocumento;
  std::int32_t movimiento = 0;
  // The current movement as last written, which its set fields change.
  MovimientoDocumento baseMovimiento;
  CamposPendientes camposMovimiento;
  // The columns of the company's tables, read once per opened company.
  std::map<std::string, std::vector<db::Columna>> columnas;
};

SesionSdk& Sesion();

// Opens the company whose directory is pDirectorio (its last component after
// "\" or "/" is the database name), reading the configuration store of the
// installation (QUORVEX_HOME, else the running program's folder). The
// previous company is closed first. Throws ErrorSdk: kEmpresaNoAbre,
// kNoEsComercial.
void AbreEmpresa(SesionSdk& pSesion, const std::string& pDirectorio);
// Closes the company and forgets the current document and movement.
void CierraEmpresa(SesionSdk& pSesion);
// The open company; ErrorSdk kSinEmpresa when none is.
const Empresa& EmpresaAbierta(SesionSdk& pSesion);
// The columns of pTabla in the open company. Throws db::Error.
const std::vector<db::Columna>& ColumnasDe(SesionSdk& pSesion, const std::string& pTabla);
// pCampo in upper case when it is a column of pTabla; ErrorSdk kCampoNoExiste otherwise.
std::string CampoDeTabla(SesionSdk& pSesion, const std::string& pTabla, const std::string& pCampo);
// The declared type of column pCampo (upper case) of pTabla.
db::TipoDato TipoColumna(SesionSdk& pSesion, const std::string& pTabla, const std::string& pCampo);

// "Update pTabla set c = :c, ... where pLlave = pId" for the columns of
// pValores (checked column names). Throws db::Error.
void ActualizaFila(const Empresa& pEmpresa, const std::string& pTabla, const std::string& pLlave, std::int32_t pId,
                   const std::map<std::string, db::Valor>& pValores);

}  // namespace quorvex::sdk
