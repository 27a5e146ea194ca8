#pragma once
// The CONTPAQi SDK bridge: the one object of the process that loads an SDK
// library, signs in, keeps one company open and drives the library's calls
// for the documents written through the SDK.
//
// The library is the file "MGWServicios.so" (kArchivoSdk) in the folder of the
// configuration value "RutaSDK", loaded with RTLD_NOW | RTLD_LOCAL; it finds
// its own dependencies through its RUNPATH, so the process's working
// directory is never changed. An empty "RutaSDK", a missing file, a library
// lacking any of the 31 entry points (sdk/RegistrosSdk.h) or a refused
// sign-in leave the bridge not ready: every operation then answers its
// failure value and the reason is logged; the next operation tries to load
// and sign in again.
//
// Texts are UTF-8 on this side and Windows-1252 on the library's (base/Ansi.h);
// numbers go to the library as texts with "." (TextoNumero).
//
// Thread safety: every public member holds the bridge's one lock for the whole
// of its sequence of library calls, so the library's current company,
// document and movement never change under an operation; concurrent callers
// take turns. The lock is recursive: an operation may call another member.
// Nothing here throws: a failure is logged and answered with the member's
// failure value.
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>

#include "db/Valor.h"
#include "sdk/RegistrosSdk.h"

namespace quorvex {

inline constexpr const char* kArchivoSdk = "MGWServicios.so";
// The product the bridge signs in to.
inline constexpr const char* kSistemaSdk = "CONTPAQ I COMERCIAL";
// Answered instead of an SDK code when the company could not be opened (the
// library not ready, or fAbreEmpresa refused it): no SDK code is negative,
// and -1 is what the remote methods answer for a rejected token.
inline constexpr std::int32_t kSinEmpresaSdk = -2;

// A document header handed to the SDK (AgregaDocumentoPremium): the codes the
// header's ids stand for, and the header values the SDK receives.
struct DocumentoPremium {
  std::string pTipo;  // concept code
  std::string pCSERIEDOCUMENTO;
  std::int32_t pCFOLIO = 0;
  db::FechaHora pCFECHA{};
  std::string Clinte;  // customer code
  std::string pCRAZONSOCIAL, pCRFC;
  std::string Agente;  // agent code
  db::FechaHora pCFECHAVENCIMIENTO{}, pCFECHAPRONTOPAGO{}, pCFECHAENTREGARECEPCION{};
  std::string pCREFERENCIA, pCOBSERVACIONES;
  double pCNETO = 0, pCDESCUENTODOC1 = 0, pCDESCUENTODOC2 = 0, pCGASTO1 = 0, pCGASTO2 = 0, pCGASTO3 = 0;
  double pCDESCUENTOPRONTOPAGO = 0, pCPORCENTAJEINTERES = 0;
  std::string pCTEXTOEXTRA1, pCTEXTOEXTRA2, pCTEXTOEXTRA3;
  db::FechaHora pCFECHAEXTRA{};
  std::string pCDESTINATARIO, pCNUMEROGUIA, pCMENSAJERIA, pCCUENTAMENSAJERIA;
  double pCNUMEROCAJAS = 0, pCPESO = 0;
  std::string pCLUGAREXPE, pCMETODOPAGO;
  std::int32_t pCNUMPARCIA = 0, pCCANTPARCI = 0;
  std::string pCCONDIPAGO;
  std::int32_t pCIDMONEDA = 1;
  double pCTIPOCAMBIO = 1;
  std::string pUSOCFDI;
};

// A movement handed to the SDK (AgregaDetallePremium): its document by concept
// code, series and folio text and by id, product and warehouse codes, and the
// values the SDK receives (already rounded by the caller).
struct DetallePremium {
  std::string pConcepto, pSerie, pFolio;
  std::int32_t pCIDDOCUMENTO = 0;
  std::string Codigo, Almacen;
  double pCUNIDADES = 0, pCUNIDADESCAPTURADAS = 0, pCPRECIO = 0, pCPRECIOCAPTURADO = 0, pCCOSTOCAPTURADO = 0;
  double pCDESCUENTO1 = 0, pCPORCENTAJEDESCUENTO1 = 0, pCDESCUENTO2 = 0, pCPORCENTAJEDESCUENTO2 = 0;
  double pCDESCUENTO3 = 0, pCPORCENTAJEDESCUENTO3 = 0, pCDESCUENTO4 = 0, pCPORCENTAJEDESCUENTO4 = 0;
  double pCDESCUENTO5 = 0, pCPORCENTAJEDESCUENTO5 = 0;
  double pCTOTAL = 0, pCPORCENTAJECOMISION = 0;
  std::string pCREFERENCIA, pCOBSERVAMOV;
  std::int32_t pCAFECTADOSALDOS = 0, pCAFECTADOINVENTARIO = 0;
  double pCUNIDADESORIGEN = 0;
  std::int32_t pCTIPOTRASPASO = 0, pCIDVALORCLASIFICACION = 0;
  std::string pCTEXTOEXTRA1, pCTEXTOEXTRA2, pCTEXTOEXTRA3;
  db::FechaHora pCFECHAEXTRA{};
  double pCIMPORTEEXTRA1 = 0, pCIMPORTEEXTRA2 = 0, pCIMPORTEEXTRA3 = 0, pCIMPORTEEXTRA4 = 0;
  double pCGTOMOVTO = 0;
  std::string pCSCMOVTO;
  double pCCOMVENTA = 0;
  double pCUNIDADESNC = 0;
  std::int32_t pCIDUNIDAD = 0, pCIDUNIDADNC = 0;
};

// Lots, series and customs entry of a movement (AgregaMovimientoSeriesCapas).
struct SeriesCapasPremium {
  std::int32_t pIdMovimiento = 0;
  double pUNIDADES = 0, pTIPOCAMBIO = 0;
  std::string pSERIES, pPEDIMENTO, pAGENCIA;
  db::FechaHora pFECHAPEDIMENTO{};
  std::string pNUMEROLOTE;
  db::FechaHora pFECHAFABRICACION{}, pFECHACADUCIDAD{};
};

// The fields of the library's document record, as a caller sends them
// (SDKMSfAltaDocumento).
struct CamposDocumento {
  double AFOLIO = 0;
  std::int32_t ANUMMONEDA = 0;
  double ATIPOCAMBIO = 0, AIMPORTE = 0, ADESCUENTODOC1 = 0, ADESCUENTODOC2 = 0;
  std::string ACODCONCEPTO, ASERIE;
  db::FechaHora AFECHA{};
  std::string ACODIGOCTEPROV, ACODIGOAGENTE, AREFERENCIA;
  std::int32_t ASISTEMAORIGEN = 0, AAFECTA = 0;
  double AGASTO1 = 0, AGASTO2 = 0, AGASTO3 = 0;
};

// A payment or charge document (SDKMSfAltaDocumentoCargoAbono).
struct PagoPremium {
  double AFOLIO = 0;
  std::int32_t ANUMMONEDA = 0;
  double ATIPOCAMBIO = 0, AIMPORTE = 0;
  std::string ACODCONCEPTO, ASERIE;
  db::FechaHora AFECHA{};
  std::string ACODIGOCTEPROV, AREFERENCIA, AMETODOPAG;
  std::string pCTEXTOEXTRA1, pCTEXTOEXTRA2, pCTEXTOEXTRA3, pOBSERVACION;
  std::int32_t ACANTPARCI = 0, ANUMPARCI = 0;
};

// A document by concept code, series and folio (the library's tLlaveDocto).
struct LlaveDocumento {
  std::string aCodigo, aSerie;
  double aFolio = 0;
};

class TFormMetodosSDKContpaq {
 public:
  // Fixes the trace switch from "BitacoraMActiva" ("S": on) and, when
  // "UsuarioSDK" is not empty, loads the library and signs in.
  TFormMetodosSDKContpaq();
  // Unloads the library (CierraSDKEmpresa is the caller's business).
  ~TFormMetodosSDKContpaq();
  TFormMetodosSDKContpaq(const TFormMetodosSDKContpaq&) = delete;
  TFormMetodosSDKContpaq& operator=(const TFormMetodosSDKContpaq&) = delete;

  // Unloads any library held, loads "RutaSDK"/MGWServicios.so, looks up the
  // 31 entry points, signs in with "UsuarioSDK" and the deciphered "PassSDK"
  // (and, when "Interface contabilidad" is "S", to the accounting with
  // "UsuarioContabilidad" and "PasswordContabilidad") and names the product
  // kSistemaSdk. bandera() is 1 only when all of it succeeded.
  void ConectaDLL();
  // 1 when the library is loaded, signed in and the product named; 0 otherwise.
  int bandera() const;

  // Opens a company directory, loading the library first while not ready.
  // The open company stays open: naming it again calls nothing, naming
  // another closes it and opens the other. False with the reason in pError
  // (and the log) when the company is not open.
  bool AbreEmpresa(const std::string& NombreEmpresa, std::string& pError);
  // At shutdown: closes the company and ends the SDK session. The next
  // operation signs in again and opens its company afresh.
  void CierraSDKEmpresa();
  // For a non-zero code: pTexto := the library's message + " Error SDK " +
  // code + " " + pAdional + " " + message, also logged. Code 0: nothing.
  void ErrorSDK(int numError, const std::string& pAdional, std::string& pTexto);
  // The keep-alive of the token timer: fBuscaIdProducto's result, or nullopt
  // when no library is loaded (nothing is called).
  std::optional<int> sdkBuscaIDProducto(int pIdProducto);

  // The SDK's document operations. Each opens Empresa (a company directory)
  // first; a failed library call is logged with its message (ErrorSDK) and a
  // failed field is logged and passed over.

  // The new document's id, 0 when the company could not be opened or the
  // document was refused. The header's other values are set as fields of the
  // new document; the id stands even when the final store is refused.
  std::int32_t AgregaDocumentoPremium(const std::string& Empresa, const DocumentoPremium& d);
  // The new movement's id, 0 when the company could not be opened, the
  // document was not found or the movement refused. The record carries no
  // amounts: units, prices and the rest are set as fields afterwards.
  std::int32_t AgregaDetallePremium(const std::string& Empresa, const DetallePremium& m);
  // Lots, series and customs entry of a movement. Always 0.
  std::int32_t AgregaMovimientoSeriesCapas(const std::string& Empresa, const SeriesCapasPremium& s);
  // Re-prices a movement with pCPRECIOCAPTURADO (the SDK recomputes it only
  // when the price changes, hence a first store at "1000"). Always 0.
  std::int32_t ModificaDetallePremium(const std::string& Empresa, std::int32_t pCIDDOCUMENTO,
                                      std::int32_t pCIDMOVIMIENTO, double pCPRECIOCAPTURADO);
  // Cancels the document of concept code, series and folio, with the
  // certificate password when one is given. 0 when cancelled; kSinEmpresaSdk
  // when the company could not be opened; the SDK's code when the document
  // was not found or the cancellation refused.
  std::int32_t CancelaDocumentoPremium(const std::string& Empresa, const std::string& pTipo,
                                       const std::string& pCSERIEDOCUMENTO, const std::string& pCFOLIO,
                                       const std::string& pPass);
  // True when the document was found and deleted ("Documento Eliminado" in the log).
  bool EliminaDocumentoPremium(const std::string& Empresa, const std::string& pTipo,
                               const std::string& pCSERIEDOCUMENTO, const std::string& pCFOLIO);
  // Creates a document from the record's fields plus the free field list
  // pfSetDDocto ("{name=value,...}", names and values optionally quoted; an
  // empty value or "0" is not sent) and answers the outcome of every step as
  // one JSON object: {"idDocto": ..,"fAbre": ..,"fAltaDocumento": ..,
  // "fSetdDocto":[{"name": outcome,..}],"fGuardaDocto": ..}, each value a
  // string, "0" for success or the SDK's message; always valid JSON.
  std::string SDKMSfAltaDocumento(const std::string& Empresa, const CamposDocumento& c, const std::string& pfSetDDocto);
  // A payment or charge document: 0 when created, 1 when the company could not
  // be opened, otherwise the SDK's code of the creation (a refused final store
  // is logged and leaves 0: the document exists).
  std::int32_t SDKMSfAltaDocumentoCargoAbono(const std::string& Empresa, const PagoPremium& p);
  // Settles aPagar with the payment aPago: the SDK's code (0 = done), or
  // kSinEmpresaSdk when the company could not be opened.
  std::int32_t SDKMSfSaldarDocumento(const std::string& Empresa, const LlaveDocumento& aPagar,
                                     const LlaveDocumento& aPago, double aImporte, std::int32_t aIdMoneda,
                                     db::FechaHora aFecha);
  // Removes that settlement: as SDKMSfSaldarDocumento.
  std::int32_t SDKMSfBorrarAsociacion(const std::string& Empresa, const LlaveDocumento& aPagar,
                                      const LlaveDocumento& aPago);

 private:
  struct Entradas {
#define QUORVEX_ENTRADA_SDK(nombre) nombre##_t nombre = nullptr;
    QUORVEX_ENTRADAS_SDK(QUORVEX_ENTRADA_SDK)
#undef QUORVEX_ENTRADA_SDK
  };

  // Runs one operation under the lock; an exception is logged with the
  // operation's name and answered with pFallo.
  template <typename R, typename F>
  R Opera(const char* pOperacion, R pFallo, F&& pCuerpo) {
    std::lock_guard bloqueo(mutex_);
    try {
      return pCuerpo();
    } catch (const std::exception& e) {
      RegistraFalla(pOperacion, e);
      return pFallo;
    }
  }
  static void RegistraFalla(const char* pOperacion, const std::exception& e);
  // AbreEmpresa for an operation that reads no error text (it is logged).
  bool Abre(const std::string& Empresa);

  // The field setters of the current document and movement: an empty value or
  // "0" is not sent and answers 0; otherwise the SDK's code, with its message
  // in pError when it is not 0.
  int AsignafSetDDocto(const std::string& pNombre, const std::string& pDato, std::string& pError);
  int AsignafSetDetalle(const std::string& pNombre, const std::string& pDato, std::string& pError);
  // The same, logging and passing over a refused field.
  void AsignaCampoDocumento(const std::string& pNombre, const std::string& pDato);
  void AsignaCampoMovimiento(const std::string& pNombre, const std::string& pDato);
  // ErrorSDK for a code whose text nobody reads but the log.
  void RegistraError(int numError, const std::string& pAdional);
  // The library's document record of those fields, its date field the text
  // pFecha; codes, series and reference padded to their widths.
  static sdk::TDocumento Registro(const CamposDocumento& c, const std::string& pFecha);
  // The settlement's two keys as library records.
  static sdk::tLlaveDocto Llave(const LlaveDocumento& pLlave);
  void Libera();

  mutable std::recursive_mutex mutex_;
  void* Hbar_ = nullptr;  // the library's handle, null until it is loaded
  Entradas e_;
  int bandera_ = 0;
  std::string EmpresaAnterior_;
};

// The bridge of the process, created on first use and alive until the process
// ends.
TFormMetodosSDKContpaq& FormMetodosSDKContpaq();

}  // namespace quorvex
