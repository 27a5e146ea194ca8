// Orders whose units later documents draw: their pending units, and the link
// of a movement to the order movement it came from.
#include "documents/Pedidos.h"

#include "core/Bitacora.h"
#include "core/SyncServermethods.h"
#include "documents/escritura/EscrituraUnica.h"

namespace quorvex {

namespace {

// Nothing drawn yet leaves every unit pending (a sum over no rows is NULL).
constexpr const char* kPendienteMovimiento =
    "update admMovimientos  set CUNIDADESPENDIENTES = CUNIDADES - ISNULL((SELECT SUM(a.CUNIDADES) FROM "
    "admMovimientos a INNER JOIN admDocumentos ON a.CIDDOCUMENTO = admDocumentos.CIDDOCUMENTO where CCANCELADO = 0 "
    "and a.CIDMOVTOORIGEN = :CIDMOVTOORIGEN), 0) where CIDMOVIMIENTO = :CIDMOVIMIENTO";
// The document's pending units become the sum of its movements' pending units. The inner select
// picks the one document that holds the given movement, so this must run after that movement's own
// pending value is written.
constexpr const char* kPendienteDocumento =
    "update admDocumentos set CUNIDADESPENDIENTES = (Select sum(a.CUNIDADESPENDIENTES) from admmovimientos a where "
    "a.CIDDOCUMENTO = admDocumentos.CIDDOCUMENTO) where CIDDOCUMENTO in (Select b.CIDDOCUMENTO from admMovimientos b "
    "Where b.CIDMOVIMIENTO = :CIDMOVIMIENTO)";

}  // namespace

std::int32_t ActualizaPendienteMovimiento(const Empresa& pEmpresa, std::int32_t pIdMovimiento) {
  // If the first statement fails, 0 is returned before the second is prepared, so the document's
  // sum is only ever taken over the movement's new pending value. Example: a movement of 10 units
  // with drawn movements of 3 and 4 on rows with CCANCELADO 0, and 2 on a row with CCANCELADO 1,
  // ends with 3 pending.
  return EscribeUnaVez(pEmpresa, "ActualizaPendientePedido", [&]() -> std::int32_t {
    BitacoraM(std::string(kPendienteMovimiento) + " " + std::to_string(pIdMovimiento));
    auto movimiento = pEmpresa.Prepara(kPendienteMovimiento);
    // Both names take the same id: the rows summed are those drawn from this movement, and the row
    // updated is the movement itself.
    movimiento->Asigna("CIDMOVTOORIGEN", std::int64_t{pIdMovimiento});
    movimiento->Asigna("CIDMOVIMIENTO", std::int64_t{pIdMovimiento});
    if (!EjecutaSentencia(*movimiento)) return 0;
    BitacoraM(std::string(kPendienteDocumento) + " " + std::to_string(pIdMovimiento));
    auto documento = pEmpresa.Prepara(kPendienteDocumento);
    documento->Asigna("CIDMOVIMIENTO", std::int64_t{pIdMovimiento});
    // 1 only when both statements ran.
    return EjecutaSentencia(*documento) ? 1 : 0;
  });
}

std::int32_t ActualizaOrigenMovimiento(const Empresa& pEmpresa, std::int32_t pIDMovimiento,
                                       std::int32_t pIdMovimientoOrigen) {
  // Only the link is written here; the origin's pending units are not recomputed.
  // ActualizaPendienteMovimiento sums the movements whose CIDMOVTOORIGEN is the origin, so it
  // counts this movement only when it is called after this link is set.
  return EscribeUnaVez(pEmpresa, "ActualizaMovimientoOrigen", [&]() -> std::int32_t {
    auto sentencia = pEmpresa.Prepara(
        "update admMovimientos set CIDMOVTOORIGEN = :CIDMOVTOORIGEN where CIDMOVIMIENTO = :CIDMOVIMIENTO");
    sentencia->Asigna("CIDMOVTOORIGEN", std::int64_t{pIdMovimientoOrigen});
    sentencia->Asigna("CIDMOVIMIENTO", std::int64_t{pIDMovimiento});
    return EjecutaSentencia(*sentencia) ? 1 : 0;
  });
}

std::int32_t TServerMethodsSync::ActualizaPendientePedido(const std::string& Token,
                                                          const std::string& /*Empresa: the token names it*/,
                                                          std::int32_t pIdMovimiento) {
  // The Empresa argument is not read, because empresa_ is the session's company. A bad token, a
  // company of another kind and a failed write all answer 0.
  if (!ValidaToken(Token) || empresa_.Tipo() != TipoSistema::Comercial) return 0;
  return ActualizaPendienteMovimiento(empresa_, pIdMovimiento);
}

std::int32_t TServerMethodsSync::ActualizaMovimientoOrigen(const std::string& Token,
                                                           const std::string& /*Empresa: the token names it*/,
                                                           std::int32_t pIDMovimiento,
                                                           std::int32_t pIdMovimientoOrigen) {
  if (!ValidaToken(Token) || empresa_.Tipo() != TipoSistema::Comercial) return 0;
  return ActualizaOrigenMovimiento(empresa_, pIDMovimiento, pIdMovimientoOrigen);
}

}  // namespace quorvex
