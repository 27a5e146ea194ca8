#pragma once
// Where the follow-up operations of documents (lots and series, the
// re-pricing of a movement with characteristics, cancellation, deletion)
// hand over to the CONTPAQi SDK bridge when "ErrorSDK" is not "T": one
// function per operation, taking the company directory and exactly the
// values that operation gives the bridge. This build has no bridge: each logs
// that the SDK route is not available and answers the operation's failure
// value. Safe from any thread; never throw.
#include <cstdint>
#include <string>

#include "db/Valor.h"

namespace quorvex {

// A lot, customs layer or serial number to attach to a movement, as the caller sent it.
struct CapaMovimiento {
  std::int32_t pCIDCapa = 0;
  std::int32_t pCIDSERIE = 0;  // non-zero: a serial number instead of a layer
  double pUNIDADES = 0;
  double pTIPOCAMBIO = 0;
  std::string pSERIES;  // the serial number's text
  std::string pPEDIMENTO;
  std::string pAGENCIA;
  db::FechaHora pFECHAPEDIMENTO{};
  std::string pNUMEROLOTE;
  db::FechaHora pFECHAFABRICACION{};
  db::FechaHora pFECHACADUCIDAD{};
  std::int32_t pCIDUNIDAD = 0;  // 0: the product's base unit
};

// What the bridge re-prices a movement with.
struct PrecioMovimiento {
  double pCUNIDADES = 0, pCUNIDADESCAPTURADAS = 0, pCPRECIO = 0, pCPRECIOCAPTURADO = 0;
  double pCPORCENTAJEIMPUESTO1 = 0, pCPORCENTAJEIMPUESTO2 = 0, pCPORCENTAJEIMPUESTO3 = 0;
  double pCPORCENTAJERETENCION1 = 0, pCPORCENTAJERETENCION2 = 0;
  double pCPORCENTAJEDESCUENTO1 = 0, pCPORCENTAJEDESCUENTO2 = 0, pCPORCENTAJEDESCUENTO3 = 0, pCPORCENTAJEDESCUENTO4 = 0,
         pCPORCENTAJEDESCUENTO5 = 0;
};

// True unless the configuration value "ErrorSDK" reads exactly "T" (the SQL
// route). Read on every call.
bool UsaRutaSdk();

// Attaches a lot or serial number through the SDK; 0 (the bridge's answer either way).
std::int32_t AgregaMovimientoSeriesCapasSdk(const std::string& pDirectorio, std::int32_t pIdMovimiento,
                                            const CapaMovimiento& pCapa);
// Re-prices a movement through the SDK; 0 (the bridge's answer either way).
std::int32_t ModificaDetallePremiumSdk(const std::string& pDirectorio, std::int32_t pIdDocumento,
                                       std::int32_t pIdMovimiento, const PrecioMovimiento& pPrecio);
// Cancels a document through the SDK: the SDK's result code, 0 done; -1 here.
std::int32_t CancelaDocumentoPremiumSdk(const std::string& pDirectorio, const std::string& pCodigoConcepto,
                                        const std::string& pSerie, const std::string& pFolio,
                                        const std::string& pPassCertificado);
// Deletes a document through the SDK: true when deleted; false here.
bool EliminaDocumentoPremiumSdk(const std::string& pDirectorio, const std::string& pCodigoConcepto,
                                const std::string& pFolio, const std::string& pSerie);

}  // namespace quorvex
