/*
 * Looks up ids and rows in the company database for the SDK library, each through one
 * parameterised query whose first row is the answer. Busca prepares the query, binds one text
 * parameter and hands the first row to a reader lambda while the query and its cursor are still
 * alive. The throwing lookups turn an empty answer into ErrorSdk with the code that was searched
 * for. Ids come back narrowed from 64-bit columns to int32.
 */
#include "sdk/libreria/BusquedasSdk.h"

#include <optional>

#include "sdk/libreria/CodigosSdk.h"
#include "sdk/libreria/ValoresSdk.h"

namespace quorvex::sdk {

namespace {

// What lee makes of the first row of a query with one text parameter; nullopt without rows.
template <typename Lee>
auto Busca(const Empresa& pEmpresa, const std::string& pSql, const std::string& pParametro, const std::string& pValor,
           Lee lee) {
  auto consulta = pEmpresa.Prepara(pSql);
  consulta->Asigna(pParametro, pValor);
  db::Cursor& fila = consulta->Abre();
  // The reader runs before consulta is destroyed at return, since fila belongs to it. Only the
  // first row is read; any further rows are ignored.
  return fila.Siguiente() ? std::optional(lee(fila)) : std::nullopt;
}

std::int32_t Entero(const db::Cursor& fila, int columna) { return static_cast<std::int32_t>(fila.Entero(columna)); }

}  // namespace

std::int32_t IdConcepto(const Empresa& pEmpresa, const std::string& pCodigo) {
  const auto id = Busca(pEmpresa, "Select CIDCONCEPTODOCUMENTO from admConceptos where CCODIGOCONCEPTO = :codigo",
                        "codigo", pCodigo, [](const db::Cursor& f) { return Entero(f, 0); });
  if (!id) throw ErrorSdk(kConceptoNoExiste, pCodigo);
  return *id;
}

ClienteSdk LeeCliente(const Empresa& pEmpresa, const std::string& pCodigo) {
  const auto cliente =
      Busca(pEmpresa,
            "Select CIDCLIENTEPROVEEDOR, CRAZONSOCIAL, CRFC, CTIPOCLIENTE from admClientes "
            "where CCODIGOCLIENTE = :codigo",
            "codigo", pCodigo, [](const db::Cursor& f) {
              // The texts are copied into std::string so the ClienteSdk outlives the query.
              return ClienteSdk{Entero(f, 0), std::string(f.Texto(1)), std::string(f.Texto(2)), Entero(f, 3)};
            });
  if (!cliente) throw ErrorSdk(kClienteNoExiste, pCodigo);
  return *cliente;
}

std::int32_t IdAgente(const Empresa& pEmpresa, const std::string& pCodigo) {
  const auto id = Busca(pEmpresa, "Select CIDAGENTE from admAgentes where CCODIGOAGENTE = :codigo", "codigo", pCodigo,
                        [](const db::Cursor& f) { return Entero(f, 0); });
  if (!id) throw ErrorSdk(kAgenteNoExiste, pCodigo);
  return *id;
}

std::optional<std::int32_t> BuscaIdDocumento(const Empresa& pEmpresa, const std::string& pConcepto,
                                             const std::string& pSerie, double pFolio) {
  // Several documents can share a concept, series and folio; ordering by CIDDOCUMENTO makes the
  // lowest id the answer.
  auto consulta = pEmpresa.Prepara(
      "Select d.CIDDOCUMENTO from admDocumentos d\n"
      "inner join admConceptos c on c.CIDCONCEPTODOCUMENTO = d.CIDCONCEPTODOCUMENTO\n"
      "where c.CCODIGOCONCEPTO = :concepto and d.CSERIEDOCUMENTO = :serie and d.CFOLIO = :folio\n"
      "order by d.CIDDOCUMENTO");
  consulta->Asigna("concepto", pConcepto);
  consulta->Asigna("serie", pSerie);
  consulta->Asigna("folio", pFolio);
  db::Cursor& fila = consulta->Abre();
  return fila.Siguiente() ? std::optional(Entero(fila, 0)) : std::nullopt;
}

std::int32_t IdDocumento(const Empresa& pEmpresa, const std::string& pConcepto, const std::string& pSerie,
                         double pFolio) {
  const auto id = BuscaIdDocumento(pEmpresa, pConcepto, pSerie, pFolio);
  if (!id)
    throw ErrorSdk(kDocumentoNoExiste, pConcepto + " " + pSerie + " " + std::to_string(static_cast<long long>(pFolio)));
  return *id;
}

DocumentoSdk LeeDocumentoSdk(const Empresa& pEmpresa, std::int32_t pIdDocumento) {
  auto consulta = pEmpresa.Prepara(
      "Select CIDDOCUMENTO, CFECHA, CCANCELADO, CPENDIENTE from admDocumentos where CIDDOCUMENTO = :id");
  consulta->Asigna("id", std::int64_t{pIdDocumento});
  db::Cursor& fila = consulta->Abre();
  if (!fila.Siguiente()) throw ErrorSdk(kDocumentoNoExiste, std::to_string(pIdDocumento));
  // cancelado is true for any non-zero CCANCELADO, and pendiente is CPENDIENTE read as a double.
  DocumentoSdk documento{.id = Entero(fila, 0), .cancelado = fila.Entero(2) != 0, .pendiente = fila.Doble(3)};
  // A null CFECHA leaves fecha at its default value instead of being parsed.
  if (fila.Tipo(1) != db::TipoDato::Nulo) documento.fecha = LeeFecha(fila.Texto(1));
  return documento;
}

double ImporteAsociado(const Empresa& pEmpresa, std::int32_t pIdDocumento) {
  auto consulta = pEmpresa.Prepara(
      "Select ISNULL(sum(CIMPORTECARGO), 0) from admAsocCargosAbonos\n"
      "where CIDDOCUMENTOCARGO = :cargo or CIDDOCUMENTOABONO = :abono");
  consulta->Asigna("cargo", std::int64_t{pIdDocumento});
  consulta->Asigna("abono", std::int64_t{pIdDocumento});
  db::Cursor& fila = consulta->Abre();
  return fila.Siguiente() ? fila.Doble(0) : 0.0;
}

}  // namespace quorvex::sdk
