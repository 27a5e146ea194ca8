#pragma once
// The rows our SDK library finds by the codes and keys its callers give.
// Each throws ErrorSdk with the code of what was not found, db::Error when a
// query fails.
#include <cstdint>
#include <optional>
#include <string>

#include "core/Empresa.h"
#include "db/Valor.h"

namespace quorvex::sdk {

std::int32_t IdConcepto(const Empresa& pEmpresa, const std::string& pCodigo);

struct ClienteSdk {
  std::int32_t id = 0;
  std::string razonSocial;
  std::string rfc;
  std::int32_t tipo = 1;  // 1 customer, 2 customer and supplier, 3 supplier
};
ClienteSdk LeeCliente(const Empresa& pEmpresa, const std::string& pCodigo);

std::int32_t IdAgente(const Empresa& pEmpresa, const std::string& pCodigo);

// The document of a concept code, series and folio (the first one written);
// nullopt, or for IdDocumento ErrorSdk kDocumentoNoExiste, when there is none.
std::optional<std::int32_t> BuscaIdDocumento(const Empresa& pEmpresa, const std::string& pConcepto,
                                             const std::string& pSerie, double pFolio);
std::int32_t IdDocumento(const Empresa& pEmpresa, const std::string& pConcepto, const std::string& pSerie,
                         double pFolio);

struct DocumentoSdk {
  std::int32_t id = 0;
  db::FechaHora fecha{};
  bool cancelado = false;
  double pendiente = 0;
};
DocumentoSdk LeeDocumentoSdk(const Empresa& pEmpresa, std::int32_t pIdDocumento);

// What payments and charges have settled of the document, both as the
// document paid and as the payment.
double ImporteAsociado(const Empresa& pEmpresa, std::int32_t pIdDocumento);

}  // namespace quorvex::sdk
