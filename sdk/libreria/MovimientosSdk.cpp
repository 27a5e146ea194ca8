/*
 * Creates, edits and reloads the movements of a document. The session keeps the last stored state
 * of the current movement in baseMovimiento and the texts set since in camposMovimiento. kCampos
 * maps column names to members of MovimientoDocumento through member pointers held in a variant.
 * That one table drives text assignment, row reading and the split between fields that go through
 * the movement write path and those written as plain columns. CalculaMovimiento works out each
 * amount not set, rounded to the concept's decimals. Escribe replaces the stored rows in one
 * transaction under the company lock and sets the document's pending amount again. The expected
 * order is AltaMovimiento or BuscaMovimiento, then SetDatoMovimiento, then GuardaMovimiento.
 */
#include "sdk/libreria/MovimientosSdk.h"

#include <array>
#include <chrono>
#include <cmath>
#include <tuple>
#include <type_traits>
#include <variant>

#include "db/Columnas.h"
#include "db/Transaccion.h"
#include "documents/Detalle.h"
#include "documents/LecturasMovimiento.h"
#include "documents/escritura/BloqueoEmpresa.h"
#include "sdk/libreria/BusquedasSdk.h"
#include "sdk/libreria/CodigosSdk.h"
#include "sdk/libreria/ValoresSdk.h"

namespace quorvex::sdk {

namespace {

using M = MovimientoDocumento;
using Miembro = std::variant<double M::*, std::int32_t M::*, std::string M::*, db::FechaHora M::*>;

// The columns of admMovimientos that the movement path takes from the
// movement itself; the others it works out (keys, product, warehouse, cost).
const std::array<std::pair<const char*, Miembro>, 57> kCampos{{
    {"CNUMEROMOVIMIENTO", &M::pCNUMEROMOVIMIENTO},
    {"CIDDOCUMENTODE", &M::pCIDDOCUMENTODE},
    {"CUNIDADES", &M::pCUNIDADES},
    {"CUNIDADESNC", &M::pCUNIDADESNC},
    {"CUNIDADESCAPTURADAS", &M::pCUNIDADESCAPTURADAS},
    {"CIDUNIDAD", &M::pCIDUNIDAD},
    {"CIDUNIDADNC", &M::pCIDUNIDADNC},
    {"CPRECIO", &M::pCPRECIO},
    {"CPRECIOCAPTURADO", &M::pCPRECIOCAPTURADO},
    {"CCOSTOCAPTURADO", &M::pCCOSTOCAPTURADO},
    {"CNETO", &M::pCNETO},
    {"CIMPUESTO1", &M::pCIMPUESTO1},
    {"CPORCENTAJEIMPUESTO1", &M::pCPORCENTAJEIMPUESTO1},
    {"CIMPUESTO2", &M::pCIMPUESTO2},
    {"CPORCENTAJEIMPUESTO2", &M::pCPORCENTAJEIMPUESTO2},
    {"CIMPUESTO3", &M::pCIMPUESTO3},
    {"CPORCENTAJEIMPUESTO3", &M::pCPORCENTAJEIMPUESTO3},
    {"CRETENCION1", &M::pCRETENCION1},
    {"CPORCENTAJERETENCION1", &M::pCPORCENTAJERETENCION1},
    {"CRETENCION2", &M::pCRETENCION2},
    {"CPORCENTAJERETENCION2", &M::pCPORCENTAJERETENCION2},
    {"CDESCUENTO1", &M::pCDESCUENTO1},
    {"CPORCENTAJEDESCUENTO1", &M::pCPORCENTAJEDESCUENTO1},
    {"CDESCUENTO2", &M::pCDESCUENTO2},
    {"CPORCENTAJEDESCUENTO2", &M::pCPORCENTAJEDESCUENTO2},
    {"CDESCUENTO3", &M::pCDESCUENTO3},
    {"CPORCENTAJEDESCUENTO3", &M::pCPORCENTAJEDESCUENTO3},
    {"CDESCUENTO4", &M::pCDESCUENTO4},
    {"CPORCENTAJEDESCUENTO4", &M::pCPORCENTAJEDESCUENTO4},
    {"CDESCUENTO5", &M::pCDESCUENTO5},
    {"CPORCENTAJEDESCUENTO5", &M::pCPORCENTAJEDESCUENTO5},
    {"CTOTAL", &M::pCTOTAL},
    {"CPORCENTAJECOMISION", &M::pCPORCENTAJECOMISION},
    {"CREFERENCIA", &M::pCREFERENCIA},
    {"COBSERVAMOV", &M::pCOBSERVAMOV},
    {"CAFECTADOSALDOS", &M::pCAFECTADOSALDOS},
    {"CAFECTADOINVENTARIO", &M::pCAFECTADOINVENTARIO},
    {"CFECHA", &M::pCFECHA},
    {"CMOVTOOCULTO", &M::pCMOVTOOCULTO},
    {"CIDMOVTOOWNER", &M::pCIDMOVTOOWNER},
    {"CIDMOVTOORIGEN", &M::pCIDMOVTOORIGEN},
    {"CUNIDADESPENDIENTES", &M::pCUNIDADESPENDIENTES},
    {"CUNIDADESORIGEN", &M::pCUNIDADESORIGEN},
    {"CTIPOTRASPASO", &M::pCTIPOTRASPASO},
    {"CIDVALORCLASIFICACION", &M::pCIDVALORCLASIFICACION},
    {"CTEXTOEXTRA1", &M::pCTEXTOEXTRA1},
    {"CTEXTOEXTRA2", &M::pCTEXTOEXTRA2},
    {"CTEXTOEXTRA3", &M::pCTEXTOEXTRA3},
    {"CFECHAEXTRA", &M::pCFECHAEXTRA},
    {"CIMPORTEEXTRA1", &M::pCIMPORTEEXTRA1},
    {"CIMPORTEEXTRA2", &M::pCIMPORTEEXTRA2},
    {"CIMPORTEEXTRA3", &M::pCIMPORTEEXTRA3},
    {"CIMPORTEEXTRA4", &M::pCIMPORTEEXTRA4},
    {"CGTOMOVTO", &M::pCGTOMOVTO},
    {"CSCMOVTO", &M::pCSCMOVTO},
    {"CCOMVENTA", &M::pCCOMVENTA},
    {"CIDMOVTODESTINO", &M::pCIDMOVTODESTINO},
}};

// What the amounts of a movement are worked out with, besides its fields.
struct ReglasCalculo {
  // Used only when the movement's tax-1 percentage is 0 and the caller did not set it.
  double impuestoProducto = 0;  // the product's VAT percentage, when none is set
  // When true, net is worked out by dividing tax 1 out of units times price.
  bool preciosConIva = false;   // prices include tax 1
  // The 2s are defaults for a default-built value only; Reglas sets all four fields from the
  // concept and the product.
  std::int64_t decimalesUnidades = 2;
  std::int64_t decimalesPrecio = 2;
};

// Keys and the rows the movement belongs to: not the caller's to change.
constexpr std::array<const char*, 4> kNoAsignables{"CIDMOVIMIENTO", "CIDDOCUMENTO", "CIDPRODUCTO", "CIDALMACEN"};

// Linear scan over the 57 rows. nullptr means the column is not on the path, so GuardaMovimiento
// writes it directly with ActualizaFila.
const Miembro* MiembroDe(const std::string& pCampo) {
  for (const auto& [campo, miembro] : kCampos)
    if (pCampo == campo) return &miembro;
  return nullptr;
}

// A field's text into the movement.
void Asigna(M& m, const Miembro& pMiembro, const std::string& pValor) {
  // Exactly one branch matches the member's type. The Lee helpers throw for a text that does not
  // fit, and the set-time check in SetDatoMovimiento surfaces that early.
  std::visit(
      [&](auto M::*miembro) {
        using T = std::remove_reference_t<decltype(m.*miembro)>;
        if constexpr (std::is_same_v<T, double>) m.*miembro = LeeNumero(pValor);
        if constexpr (std::is_same_v<T, std::int32_t>) m.*miembro = LeeEntero(pValor);
        if constexpr (std::is_same_v<T, std::string>) m.*miembro = pValor;
        if constexpr (std::is_same_v<T, db::FechaHora>) m.*miembro = LeeFecha(pValor);
      },
      pMiembro);
}

// A column of a stored row into the movement.
void Lee(M& m, const Miembro& pMiembro, const db::Cursor& pFila, int pColumna) {
  // The same dispatch as Asigna, reading from a row instead. Integers are narrowed to 32 bits, and
  // dates are parsed from the column's text.
  std::visit(
      [&](auto M::*miembro) {
        using T = std::remove_reference_t<decltype(m.*miembro)>;
        if constexpr (std::is_same_v<T, double>) m.*miembro = pFila.Doble(pColumna);
        if constexpr (std::is_same_v<T, std::int32_t>) m.*miembro = static_cast<std::int32_t>(pFila.Entero(pColumna));
        if constexpr (std::is_same_v<T, std::string>) m.*miembro = std::string(pFila.Texto(pColumna));
        if constexpr (std::is_same_v<T, db::FechaHora>) m.*miembro = LeeFecha(pFila.Texto(pColumna));
      },
      pMiembro);
}

// To pDecimales decimals, halves away from zero.
double Redondea(double pValor, std::int64_t pDecimales) {
  // For example, 1.125 at 2 decimals scales to 112.5, rounds to 113 and gives 1.13; -1.125 gives
  // -1.13.
  const double escala = std::pow(10.0, static_cast<double>(pDecimales));
  return std::round(pValor * escala) / escala;
}

// Costs three reads: the document, its concept's rules and the product by code. Both
// AltaMovimiento and GuardaMovimiento call it once.
ReglasCalculo Reglas(const Empresa& pEmpresa, const M& m) {
  const DocumentoMovimiento documento = LeeDocumento(pEmpresa, m.pCIDDOCUMENTO);
  const CalculoConcepto calculo = LeeCalculoConcepto(pEmpresa, documento.CIDCONCEPTODOCUMENTO);
  return {.impuestoProducto = LeeProducto(pEmpresa, m.Codigo).CIMPUESTO1,
          .preciosConIva = calculo.CPRECIOSCONIVA == 1,
          .decimalesUnidades = calculo.CDECIMALESUNIDADES,
          .decimalesPrecio = calculo.CDECIMALESPRECIOVENTA};
}

// Writes pMovimiento under pId (the next key when 0), after dropping the rows
// written before under pId, with the fields that the path does not take
// from the movement; the settled part of the document stays settled.
std::int32_t Escribe(const Empresa& pEmpresa, const M& pMovimiento, std::int32_t pId,
                     const std::map<std::string, db::Valor>& pOtros) {
  // The lock is taken before the transaction; both are held until return, so the delete, rewrite
  // and pending update are committed or abandoned together.
  const std::unique_lock<std::mutex> bloqueo = BloqueaEmpresa(pEmpresa);
  db::Transaccion transaccion(pEmpresa.ConexionAbierta());
  // On edit, the old row and the hidden movements it owns are removed, so the rewrite under the
  // same id does not meet its previous rows.
  if (pId != 0) {
    auto borra = pEmpresa.Prepara(
        "Delete from admMovimientos where CIDMOVIMIENTO = :id or (CIDDOCUMENTO = 0 and CIDMOVTOOWNER = :id)");
    borra->Asigna("id", std::int64_t{pId});
    borra->Ejecuta();
  }
  const std::int32_t id = EscribeMovimiento(pEmpresa, pMovimiento, pId);
  // A key of 0 from the write path means no row was written.
  if (id == 0) throw ErrorSdk(kErrorBaseDatos, "admMovimientos");
  ActualizaFila(pEmpresa, "admMovimientos", "CIDMOVIMIENTO", id, pOtros);
  // The totals were summed again: what settlements covered is not pending.
  const double asociado = ImporteAsociado(pEmpresa, pMovimiento.pCIDDOCUMENTO);
  if (asociado != 0) {
    auto pendiente =
        pEmpresa.Prepara("Update admDocumentos set CPENDIENTE = CTOTAL - :asociado where CIDDOCUMENTO = :id");
    pendiente->Asigna("asociado", asociado);
    pendiente->Asigna("id", std::int64_t{pMovimiento.pCIDDOCUMENTO});
    pendiente->Ejecuta();
  }
  transaccion.Confirma();
  return id;
}

// Reads without the lock, before Escribe takes it. With numbers 1, 2 and 3 it gives 4; a document
// with no movements gives 1.
std::int32_t NumeroSiguiente(const Empresa& pEmpresa, std::int32_t pIdDocumento) {
  auto consulta =
      pEmpresa.Prepara("Select ISNULL(max(CNUMEROMOVIMIENTO), 0) + 1 from admMovimientos where CIDDOCUMENTO = :id");
  consulta->Asigna("id", std::int64_t{pIdDocumento});
  db::Cursor& fila = consulta->Abre();
  return fila.Siguiente() ? static_cast<std::int32_t>(fila.Entero(0)) : 1;
}

// pBase with the fields of pCampos (column name -> text) applied, and every
// amount not set worked out: units from captured units and the other way
// round, price from captured price, net = units x price (without tax 1 when
// prices include it), discounts from their percentages, taxes and
// retentions from theirs over net minus discounts, total. Throws ErrorSdk
// kValorNoValido / kFechaNoValida for a text that is not its field's.
MovimientoDocumento CalculaMovimiento(const MovimientoDocumento& pBase, const CamposPendientes& pCampos,
                                      const ReglasCalculo& pReglas) {
  M m = pBase;
  // Columns outside kCampos are skipped here; GuardaMovimiento writes them directly.
  for (const auto& [campo, valor] : pCampos)
    if (const Miembro* miembro = MiembroDe(campo)) Asigna(m, *miembro, valor);
  auto fijo = [&pCampos](const char* campo) { return pCampos.contains(campo); };
  // Units and captured units follow each other when only one is set. Setting only
  // CUNIDADESCAPTURADAS 5 makes CUNIDADES 5; when both are set, both are kept.
  if (!fijo("CUNIDADES") && fijo("CUNIDADESCAPTURADAS")) m.pCUNIDADES = m.pCUNIDADESCAPTURADAS;
  if (!fijo("CUNIDADESCAPTURADAS")) m.pCUNIDADESCAPTURADAS = m.pCUNIDADES;
  if (!fijo("CPRECIO") && fijo("CPRECIOCAPTURADO")) m.pCPRECIO = m.pCPRECIOCAPTURADO;
  if (!fijo("CPRECIOCAPTURADO")) m.pCPRECIOCAPTURADO = m.pCPRECIO;
  // A percentage already stored, or one set to 0 explicitly, is not replaced by the product's.
  if (!fijo("CPORCENTAJEIMPUESTO1") && m.pCPORCENTAJEIMPUESTO1 == 0) m.pCPORCENTAJEIMPUESTO1 = pReglas.impuestoProducto;

  auto dinero = [&pReglas](double v) { return Redondea(v, pReglas.decimalesPrecio); };
  // For example, 2.5 units at 2 decimals times price 100 gives 250. With prices including a 16%
  // tax 1, net is 250 / 1.16 = 215.517…, which rounds to 215.52.
  const double importe = Redondea(m.pCUNIDADES, pReglas.decimalesUnidades) * dinero(m.pCPRECIO);
  if (!fijo("CNETO"))
    m.pCNETO = dinero(pReglas.preciosConIva ? importe / (1 + m.pCPORCENTAJEIMPUESTO1 / 100) : importe);
  const std::array<std::pair<double M::*, double M::*>, 5> descuentos{{
      {&M::pCDESCUENTO1, &M::pCPORCENTAJEDESCUENTO1},
      {&M::pCDESCUENTO2, &M::pCPORCENTAJEDESCUENTO2},
      {&M::pCDESCUENTO3, &M::pCPORCENTAJEDESCUENTO3},
      {&M::pCDESCUENTO4, &M::pCPORCENTAJEDESCUENTO4},
      {&M::pCDESCUENTO5, &M::pCPORCENTAJEDESCUENTO5},
  }};
  // Each discount is subtracted from the base, whether worked out, set or stored. A discount whose
  // percentage is 0 keeps its current amount. For example, 10% of 215.52 is 21.552, which rounds
  // to 21.55 and leaves a base of 193.97.
  double base = m.pCNETO;
  for (std::size_t i = 0; i < descuentos.size(); ++i) {
    const auto [importeDescuento, porcentaje] = descuentos[i];
    // The name is built from the index, so the pairs above must stay in order from 1 to 5.
    const std::string campo = "CDESCUENTO" + std::to_string(i + 1);
    if (!fijo(campo.c_str()) && m.*porcentaje != 0) m.*importeDescuento = dinero(m.pCNETO * m.*porcentaje / 100);
    base -= m.*importeDescuento;
  }
  const std::array<std::tuple<const char*, double M::*, double M::*>, 5> gravamenes{{
      {"CIMPUESTO1", &M::pCIMPUESTO1, &M::pCPORCENTAJEIMPUESTO1},
      {"CIMPUESTO2", &M::pCIMPUESTO2, &M::pCPORCENTAJEIMPUESTO2},
      {"CIMPUESTO3", &M::pCIMPUESTO3, &M::pCPORCENTAJEIMPUESTO3},
      {"CRETENCION1", &M::pCRETENCION1, &M::pCPORCENTAJERETENCION1},
      {"CRETENCION2", &M::pCRETENCION2, &M::pCPORCENTAJERETENCION2},
  }};
  // Every tax and retention not set is recomputed over the discounted base, even when its
  // percentage is 0. For example, 16% of 193.97 is 31.0352, which rounds to 31.04.
  for (const auto& [campo, importeGravamen, porcentaje] : gravamenes)
    if (!fijo(campo)) m.*importeGravamen = dinero(base * m.*porcentaje / 100);
  // Continuing the example, 193.97 + 31.04 gives a total of 225.01.
  if (!fijo("CTOTAL"))
    m.pCTOTAL = dinero(base + m.pCIMPUESTO1 + m.pCIMPUESTO2 + m.pCIMPUESTO3 - m.pCRETENCION1 - m.pCRETENCION2);
  return m;
}

}  // namespace

std::int32_t AltaMovimiento(SesionSdk& pSesion, std::int32_t pIdDocumento, const TRegMovimiento& pMovimiento) {
  const Empresa& empresa = EmpresaAbierta(pSesion);
  const DocumentoSdk documento = LeeDocumentoSdk(empresa, pIdDocumento);
  // Movements cannot be added to a cancelled document.
  if (documento.cancelado) throw ErrorSdk(kDocumentoCancelado);
  M m;
  m.pCIDDOCUMENTO = pIdDocumento;
  m.Codigo = TextoCampo(pMovimiento.aCodProdSer, sizeof pMovimiento.aCodProdSer);
  m.Almacen = TextoCampo(pMovimiento.aCodAlmacen, sizeof pMovimiento.aCodAlmacen);
  // A CIDPRODUCTO of 0 from the read means no product has that code.
  if (LeeProducto(empresa, m.Codigo).CIDPRODUCTO == 0) throw ErrorSdk(kProductoNoExiste, m.Codigo);
  if (IdAlmacen(empresa, m.Almacen) == 0) throw ErrorSdk(kAlmacenNoExiste, m.Almacen);
  m.pCNUMEROMOVIMIENTO = NumeroSiguiente(empresa, pIdDocumento);
  m.pCUNIDADES = pMovimiento.aUnidades;
  m.pCPRECIO = pMovimiento.aPrecio;
  m.pCCOSTOCAPTURADO = pMovimiento.aCosto;
  m.pCREFERENCIA = TextoCampo(pMovimiento.aReferencia, sizeof pMovimiento.aReferencia);
  m.pCFECHA = documento.fecha;
  // A new movement affects both balances and inventory until the caller sets otherwise.
  m.pCAFECTADOSALDOS = m.pCAFECTADOINVENTARIO = 1;
  // The empty date of the CONTPAQi tables, 30 December 1899, until set.
  m.pCFECHAEXTRA = std::chrono::time_point_cast<std::chrono::milliseconds>(
      std::chrono::sys_days(std::chrono::year{1899} / std::chrono::December / 30));
  // With no fields set, captured units and price copy units and price, and all amounts are worked
  // out.
  m = CalculaMovimiento(m, {}, Reglas(empresa, m));
  // Key 0 asks the write path for a new key; there are no extra columns yet.
  const std::int32_t id = Escribe(empresa, m, 0, {});
  pSesion.documento = pIdDocumento;
  pSesion.movimiento = id;
  // The base keeps the worked-out state, so a later GuardaMovimiento starts from it rather than
  // from the record.
  pSesion.baseMovimiento = m;
  pSesion.camposMovimiento.clear();
  return id;
}

void SetDatoMovimiento(SesionSdk& pSesion, const std::string& pCampo, const std::string& pValor) {
  if (pSesion.movimiento == 0) throw ErrorSdk(kSinMovimiento);
  const std::string campo = CampoDeTabla(pSesion, "admMovimientos", pCampo);
  // Keys and the product and warehouse ids are refused as if unknown, since the path works them
  // out.
  for (const char* llave : kNoAsignables)
    if (campo == llave) throw ErrorSdk(kCampoNoExiste, campo);
  // Only checked here; the text is kept and converted again when stored.
  ValorDeColumna(TipoColumna(pSesion, "admMovimientos", campo), pValor);
  pSesion.camposMovimiento[campo] = pValor;
}

void GuardaMovimiento(SesionSdk& pSesion) {
  if (pSesion.movimiento == 0) throw ErrorSdk(kSinMovimiento);
  const Empresa& empresa = EmpresaAbierta(pSesion);
  // The fields are taken out and cleared before anything can throw, so a failed store drops them.
  const CamposPendientes campos = std::move(pSesion.camposMovimiento);
  pSesion.camposMovimiento.clear();
  // Worked out from the base plus the new texts, so amounts not set follow any new units or price.
  const M m = CalculaMovimiento(pSesion.baseMovimiento, campos, Reglas(empresa, pSesion.baseMovimiento));
  std::map<std::string, db::Valor> otros;
  for (const auto& [campo, valor] : campos)
    if (MiembroDe(campo) == nullptr)
      otros[campo] = ValorDeColumna(TipoColumna(pSesion, "admMovimientos", campo), valor);
  Escribe(empresa, m, pSesion.movimiento, otros);
  // Updated only after Escribe succeeds; if it throws, the previous base stays.
  pSesion.baseMovimiento = m;
}

void BuscaMovimiento(SesionSdk& pSesion, std::int32_t pIdMovimiento) {
  const Empresa& empresa = EmpresaAbierta(pSesion);
  // CIDDOCUMENTO <> 0 leaves out hidden partner movements, which carry no document.
  auto consulta = empresa.Prepara(
      "Select m.*, p.CCODIGOPRODUCTO, a.CCODIGOALMACEN from admMovimientos m\n"
      "left join admProductos p on p.CIDPRODUCTO = m.CIDPRODUCTO\n"
      "left join admAlmacenes a on a.CIDALMACEN = m.CIDALMACEN\n"
      "where m.CIDMOVIMIENTO = :id and m.CIDDOCUMENTO <> 0");
  consulta->Asigna("id", std::int64_t{pIdMovimiento});
  db::Cursor& fila = consulta->Abre();
  if (!fila.Siguiente()) throw ErrorSdk(kMovimientoNoExiste, std::to_string(pIdMovimiento));
  M m;
  m.pCIDDOCUMENTO = static_cast<std::int32_t>(fila.Entero(db::IndiceColumna(fila, "CIDDOCUMENTO")));
  // Product and warehouse codes are read back because Reglas and the write path look them up by
  // code.
  m.Codigo = std::string(fila.Texto(db::IndiceColumna(fila, "CCODIGOPRODUCTO")));
  m.Almacen = std::string(fila.Texto(db::IndiceColumna(fila, "CCODIGOALMACEN")));
  for (const auto& [campo, miembro] : kCampos) {
    const int columna = db::IndiceColumna(fila, campo);
    // A null column leaves the member at its default.
    if (fila.Tipo(columna) != db::TipoDato::Nulo) Lee(m, miembro, fila, columna);
  }
  // The movement's document becomes current along with it.
  pSesion.documento = m.pCIDDOCUMENTO;
  pSesion.movimiento = pIdMovimiento;
  pSesion.baseMovimiento = m;
  pSesion.camposMovimiento.clear();
}

void EditaMovimiento(SesionSdk& pSesion) {
  if (pSesion.movimiento == 0) throw ErrorSdk(kSinMovimiento);
  // Only drops the fields set since the last store; the base is kept.
  pSesion.camposMovimiento.clear();
}

}  // namespace quorvex::sdk
