// Cancellation and deletion of documents, per product family: short
// statements on the company database, or a hand-over to the CONTPAQi SDK or
// to the SAP connector.
#include "documents/Cancelacion.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "core/Bitacora.h"
#include "core/SyncServermethods.h"
#include "documents/CancelacionSap.h"
#include "documents/Concepto.h"
#include "documents/LecturasMovimiento.h"
#include "documents/RutaSdk.h"
#include "documents/escritura/EscrituraUnica.h"
#include "sdk/MetodosSDKContpaq.h"

namespace quorvex {

namespace {

// The cancellation update of each family that cancels with SQL.
constexpr PorFamilia<const char*> kCancelacion{
    .adminpaq = "Update MGW10008 set CCANCELADO = :CCANCELADO, CAFECTADO = :CAFECTADO where CIDDOCUM01 = :ID",
    .comercial = "Update admDocumentos set CCANCELADO = :CCANCELADO, CAFECTADO = :CAFECTADO where CIDDOCUMENTO = :ID",
};

// The statements of a deletion, in order: the movements before the rows they name.
constexpr const char* kEliminacion[] = {
    "Delete from admMovimientos where CIDDOCUMENTO = :ID",
    "Delete from admFoliosDigitales where ciddocto = :ID",
    "Delete from admDocumentos where CIDDOCUMENTO = :ID",
};

// The folio as the SDK reads it: "15", not "15.0".
std::string TextoFolio(double pFolio) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.15g", pFolio);
  return texto;
}

// A document as the SDK names it: concept code, series and folio.
struct DocumentoSdk {
  std::string concepto, serie, folio;
};

// nullopt (logged) when the document does not exist or cannot be read.
std::optional<DocumentoSdk> LeeDocumentoSdk(const Empresa& pEmpresa, std::int32_t pIdDocumento,
                                            const char* pOperacion) {
  try {
    const DocumentoMovimiento documento = LeeDocumento(pEmpresa, pIdDocumento);
    if (documento.CIDCONCEPTODOCUMENTO == 0) {
      // Empty codes would send the SDK looking for some other document.
      Bitacora(std::string(pOperacion) + ": no existe el documento " + std::to_string(pIdDocumento));
      return std::nullopt;
    }
    const ConceptoDocumento concepto = LeeConcepto(pEmpresa, documento.CIDCONCEPTODOCUMENTO);
    return DocumentoSdk{concepto.CCODIGOCONCEPTO, documento.CSERIEDOCUMENTO, TextoFolio(documento.CFOLIO)};
  } catch (const std::exception& e) {
    Bitacora(std::string(pOperacion) + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace

std::int32_t CancelaDocumentoEmpresa(const Empresa& pEmpresa, std::int32_t pIdDocumento, std::int32_t pCCANCELADO,
                                     const std::string& pPassCertificado) {
  const TipoSistema tipo = pEmpresa.Tipo();
  if (tipo == TipoSistema::Sap) {
    CancelarPedidoSap(pEmpresa.Nombre(), pIdDocumento);
    return pCCANCELADO;
  }
  const char* actualizacion = kCancelacion.De(tipo);
  if (actualizacion == nullptr) return -1;
  if (tipo == TipoSistema::Comercial && UsaRutaSdk()) {
    const std::optional<DocumentoSdk> documento = LeeDocumentoSdk(pEmpresa, pIdDocumento, "CancelaDocumento");
    if (!documento) return -1;
    return FormMetodosSDKContpaq().CancelaDocumentoPremium(pEmpresa.Directorio(), documento->concepto, documento->serie,
                                                           documento->folio, pPassCertificado);
  }
  const bool hecho = EscribeUnaVez(pEmpresa, "CancelaDocumento", [&] {
    auto sentencia = pEmpresa.Prepara(actualizacion);
    sentencia->Asigna("CCANCELADO", std::int64_t{pCCANCELADO});
    sentencia->Asigna("CAFECTADO", std::int64_t{pCCANCELADO == 1 ? 0 : 1});
    sentencia->Asigna("ID", std::int64_t{pIdDocumento});
    return EjecutaSentencia(*sentencia);
  });
  // AdminPAQ callers read back the value they sent.
  if (tipo == TipoSistema::Adminpaq) return pCCANCELADO;
  return hecho ? 1 : 0;
}

bool EliminaDocumentoEmpresa(const Empresa& pEmpresa, std::int32_t pIdDocumento) {
  if (pEmpresa.Tipo() != TipoSistema::Comercial) return false;
  if (UsaRutaSdk()) {
    const std::optional<DocumentoSdk> documento = LeeDocumentoSdk(pEmpresa, pIdDocumento, "EliminaDocumento");
    return documento && FormMetodosSDKContpaq().EliminaDocumentoPremium(pEmpresa.Directorio(), documento->concepto,
                                                                        documento->serie, documento->folio);
  }
  return EscribeUnaVez(pEmpresa, "EliminaDocumento", [&] {
    for (const char* texto : kEliminacion) {
      auto sentencia = pEmpresa.Prepara(texto);
      sentencia->Asigna("ID", std::int64_t{pIdDocumento});
      if (!EjecutaSentencia(*sentencia)) return false;
    }
    return true;
  });
}

std::int32_t TServerMethodsSync::CancelaDocumento(const std::string& Token, std::int32_t pIdDocumento,
                                                  std::int32_t pCCANCELADO, const std::string& pPassCertificado) {
  if (!ValidaToken(Token)) return -1;
  return CancelaDocumentoEmpresa(empresa_, pIdDocumento, pCCANCELADO, pPassCertificado);
}

bool TServerMethodsSync::EliminaDocumento(const std::string& Token, std::int32_t pIdDocumento) {
  if (!ValidaToken(Token)) return false;
  return EliminaDocumentoEmpresa(empresa_, pIdDocumento);
}

}  // namespace quorvex
