#pragma once
// TServerMethodsSync: one instance per REST session. Its public methods are the
// remote API (see hosting/rest/Catalogo): each checks the token and hands the call
// to its subsystem, with the company the check pointed at. A method is defined
// in the file of its subsystem (the comment before each group names it). Calls
// on one instance are serialised by the REST front, so the system type and
// company set by a call's token check belong to that call alone.
#include <cstdint>
#include <string>

#include "core/ConsultasSql.h"
#include "core/Empresa.h"
#include "db/Valor.h"

namespace quorvex {

// The Comercial Premium companies of the general database CompacWAdmin
// (Nombre, Base): GetEmpresasComercialPremium and the SDK windows list them.
inline constexpr const char* kBaseGeneralComercial = "CompacWAdmin";
inline constexpr const char* kEmpresasComercialPremium =
    R"sql(Select cnombreempresa Nombre, SUBSTRING(crutadatos, CHARINDEX("Empresas\", crutadatos, 1) + 9, 100) Base from empresas where CNOMBREEMPRESA <> "(Predeterminada)")sql";
// The answer of the SDK-routed integer methods to a rejected token.
inline constexpr std::int32_t kTokenRechazadoSdk = -1;

class TServerMethodsSync {
 public:
  TServerMethodsSync();
  ~TServerMethodsSync();
  TServerMethodsSync(const TServerMethodsSync&) = delete;
  TServerMethodsSync& operator=(const TServerMethodsSync&) = delete;

  // One remote call. The methods a call passes through (AgregaDetalle, then
  // AgregaDetalleValidaDuplicado, then AgregaDetalleUM) each check the token,
  // and each check reads the store; inside this scope a token accepted once
  // stays accepted until the call ends. Outside one, every check reads the store.
  class Llamada {
   public:
    explicit Llamada(TServerMethodsSync& pInstancia) : instancia_(pInstancia) { instancia_.enLlamada_ = true; }
    ~Llamada() {
      instancia_.enLlamada_ = false;
      instancia_.tokenAceptado_.clear();
    }
    Llamada(const Llamada&) = delete;
    Llamada& operator=(const Llamada&) = delete;

   private:
    TServerMethodsSync& instancia_;
  };

  // The token and the program (core/SyncServermethods.cpp).
  bool ValidaToken(const std::string& pValue);
  std::int32_t VersionSync(const std::string& Token);
  std::string DameToken();
  std::string ValidaIP(const std::string& Token, const std::string& pValue);
  bool TerminaAplicacion(const std::string& Token);

  // Generic SQL services (core/ServiciosSql.cpp).
  DataSet DameConsultaSQL(const std::string& Token, const std::string& pConsulta, const std::string& pGUIDDSL);
  DataSet GetEmpresasComercialPremium(const std::string& Token);
  DataSet GetGUIDDSLComercialPremium(const std::string& Token);
  DataSet GetEmpresasContabilidadyBancos(const std::string& Token);
  DataSet GetGUIDDSLContabilidadyBancos(const std::string& Token);
  DataSet GetEmpresasNomina(const std::string& Token);

  // Customers and suppliers (queries/Clientes.cpp).
  DataSet GetClientesCompleto(const std::string& Token, const std::string& RFC, const std::string& IDCliente,
                              const std::string& NCliente, const std::string& Razon);
  DataSet GetProveedoresCompleto(const std::string& Token, const std::string& RFC, const std::string& IDCliente,
                                 const std::string& NCliente);

  // Products, units and characteristics (queries/Productos.cpp).
  DataSet GetProductos(const std::string& Token, const std::string& IDProducto, const std::string& Codigo,
                       const std::string& Nombre, const std::string& CTIPOPRODUCTO);
  DataSet GetUnidadesMedidaPeso(const std::string& Token);
  DataSet GetConversionesUnidad(const std::string& Token);
  DataSet GetCaracteristicasProducto(const std::string& Token, const std::string& IDProducto, const std::string& Codigo,
                                     const std::string& Nombre);
  DataSet GetCaracteristicas(const std::string& Token, const std::string& Nombre);
  DataSet GetCaracteristicasValores(const std::string& Token, const std::string& pIDPADRECARACTERISTICA,
                                    const std::string& pIDVALORCARACTERISTICA, const std::string& pVALORCARACTERISTICA);

  // Stock (queries/Existencias.cpp).
  DataSet GetExitenciaProducto(const std::string& Token, const std::string& CIDPRODUCTO, const std::string& CIDALMACEN,
                               const std::string& CCODIGOPRODUCTO, const std::string& ccodaltern);
  DataSet GetExitenciaPaquete(const std::string& Token, const std::string& CIDPRODUCTO, const std::string& CIDALMACEN,
                              const std::string& CCODIGOPRODUCTO, const std::string& ccodaltern);
  DataSet GetExitenciaProductoCapa(const std::string& Token, const std::string& CIDPRODUCTO,
                                   const std::string& CIDALMACEN, const std::string& CCODIGOPRODUCTO,
                                   const std::string& CNUMEROLOTE, const std::string& CPEDIMENTO,
                                   const std::string& CNUMEROSERIE, const std::string& cidcapa,
                                   const std::string& CIDSERIE);
  DataSet GetExitenciaCaracteristica(const std::string& Token, const std::string& CIDPRODUCTO,
                                     const std::string& CIDALMACEN, const std::string& CCODIGOPRODUCTO,
                                     const std::string& ccodaltern, const std::string& CIDCaracteristica,
                                     const std::string& pCIDVALORCARACTERISTICA1,
                                     const std::string& pCIDVALORCARACTERISTICA2,
                                     const std::string& pCIDVALORCARACTERISTICA3);

  // Agents, warehouses, folios and concepts (queries/Referencias.cpp).
  DataSet GetAgentes(const std::string& Token);
  DataSet GetAlmacenes(const std::string& Token);
  std::int32_t GetSiguienteFolio(const std::string& Token, std::int32_t pCIDCONCEPTODOCUMENTO,
                                 const std::string& pCSERIE);
  DataSet DameIdTipoDocumentos(const std::string& Token, const std::string& pIdsDocumentoModelo,
                               const std::string& pIdDocumentoModelo, const std::string& pCIDCONCEPTODOCUMENTO);

  // Document header (documents/Encabezado.cpp): the new CIDDOCUMENTO, or 0.
  std::int32_t AgregaEncabezado(const std::string& Token, std::int32_t ID, const std::string& Datos);
  std::int32_t AgregaEncabezadoValidaDuplicado(const std::string& Token, std::int32_t ID, const std::string& Datos,
                                               bool pDuplicado);

  // Document movements (documents/Detalle.cpp): the new CIDMOVIMIENTO, or 0.
  std::int32_t AgregaDetalle(const std::string& Token, std::int32_t ID, std::int32_t pCIDDOCUMENTODE,
                             std::int32_t pCMOVTOOCULTO, std::int32_t pCIDMOVTOOWNER, std::int32_t pCIDMOVTOORIGEN,
                             const std::string& Datos);
  std::int32_t AgregaDetalleValidaDuplicado(const std::string& Token, std::int32_t ID, std::int32_t pCIDDOCUMENTODE,
                                            std::int32_t pCMOVTOOCULTO, std::int32_t pCIDMOVTOOWNER,
                                            std::int32_t pCIDMOVTOORIGEN, const std::string& Datos, bool pDuplicado);
  std::int32_t AgregaDetalleUM(const std::string& Token, std::int32_t ID, std::int32_t pCIDDOCUMENTODE,
                               std::int32_t pCMOVTOOCULTO, std::int32_t pCIDMOVTOOWNER, std::int32_t pCIDMOVTOORIGEN,
                               const std::string& Datos, bool pDuplicado, double pCUNIDADESNC, std::int32_t pCIDUNIDAD,
                               std::int32_t pCIDUNIDADNC, double pUNIDADESBASE);
  // Links a movement to a cost layer and recomputes the layer
  // (documents/Capas.cpp): 1 once the token is valid, 0 when it is rejected.
  std::int32_t AgregaCapa(const std::string& Token, std::int32_t pIdMovimiento, std::int32_t pCapa,
                          std::int32_t pCTIPOCAPA, const std::string& pCCODIGOPRODUCTO, db::FechaHora pCFECHA,
                          double pCUNIDADES);

  // Customers and suppliers from the 121-field customer text, and their
  // change (customers/Clientes.cpp): the new or changed id, or 0.
  std::int32_t AgregaCliente(const std::string& Token, const std::string& Datos);
  std::int32_t ModificaCliente(const std::string& Token, const std::string& Datos, std::int32_t pCIDCliente);
  // Name, credit and contact data with the main address, in one unit: true when written.
  bool ModificaClienteDomicilio(const std::string& Token, std::int32_t pIdcliente, const std::string& pCRAZONSOCIAL,
                                const std::string& pCRFC, std::int32_t pCDIASCREDITOCLIENTE,
                                double pCLIMITECREDITOCLIENTE, const std::string& pCREPLEGAL,
                                const std::string& pCEMAIL1, const std::string& pCEMAIL2, const std::string& pCEMAIL3,
                                const std::string& pCTELEFONO1, const std::string& pCTELEFONO2,
                                const std::string& pCTELEFONO3, const std::string& pCPAIS, const std::string& pCESTADO,
                                const std::string& pCCIUDAD, const std::string& pCMUNICIPIO,
                                const std::string& pCCODIGOPOSTAL, const std::string& pCCOLONIA,
                                const std::string& pCNOMBRECALLE, const std::string& pCNUMEROEXTERIOR,
                                const std::string& pCNUMEROINTERIOR);

  // Addresses (customers/Domicilios.cpp): the new address id (SAP: the
  // connector's answer), or 0; ModificaDomicilio 1 once written, or 0.
  std::int32_t AltaDomicilio(const std::string& Token, std::int32_t pCIDCATALOGO, std::int32_t pCTIPOCATALOGO,
                             std::int32_t pCTIPODIRECCION, const std::string& pCNOMBRECALLE,
                             const std::string& pCNUMEROEXTERIOR, const std::string& pCNUMEROINTERIOR,
                             const std::string& pCCOLONIA, const std::string& pCCODIGOPOSTAL,
                             const std::string& pCTELEFONO1, const std::string& pCTELEFONO2,
                             const std::string& pCTELEFONO3, const std::string& pCTELEFONO4, const std::string& pCEMAIL,
                             const std::string& pCDIRECCIONWEB, const std::string& pCPAIS, const std::string& pCESTADO,
                             const std::string& pCCIUDAD, const std::string& pCTEXTOEXTRA,
                             const std::string& pCTIMESTAMP, const std::string& pCMUNICIPIO,
                             const std::string& pCSUCURSAL);
  std::int32_t ModificaDomicilio(const std::string& Token, std::int32_t pCIDCATALOGO, std::int32_t pCTIPOCATALOGO,
                                 std::int32_t pCTIPODIRECCION, const std::string& pCNOMBRECALLE,
                                 const std::string& pCNUMEROEXTERIOR, const std::string& pCNUMEROINTERIOR,
                                 const std::string& pCCOLONIA, const std::string& pCCODIGOPOSTAL,
                                 const std::string& pCTELEFONO1, const std::string& pCTELEFONO2,
                                 const std::string& pCTELEFONO3, const std::string& pCTELEFONO4,
                                 const std::string& pCEMAIL, const std::string& pCDIRECCIONWEB,
                                 const std::string& pCPAIS, const std::string& pCESTADO, const std::string& pCCIUDAD,
                                 const std::string& pCTEXTOEXTRA, const std::string& pCTIMESTAMP,
                                 const std::string& pCMUNICIPIO, const std::string& pCSUCURSAL,
                                 std::int32_t pIDDomicilio);

  // Lots, serial numbers and characteristics of a movement
  // (documents/SeriesCapas.cpp, documents/Caracteristicas.cpp): the link's
  // CIDAUTOINCSQL or the hidden characteristic movement's CIDMOVIMIENTO; 0
  // when rejected, not Comercial Premium or nothing was written.
  std::int32_t AgregaMovimientoCapaValidaDuplicado(const std::string& Token, std::int32_t pIdMovimiento,
                                                   std::int32_t pCIDCapa, std::int32_t pCIDSERIE, double pUNIDADES,
                                                   double pTIPOCAMBIO, const std::string& pSERIES,
                                                   const std::string& pPEDIMENTO, const std::string& pAGENCIA,
                                                   db::FechaHora pFECHAPEDIMENTO, const std::string& pNUMEROLOTE,
                                                   db::FechaHora pFECHAFABRICACION, db::FechaHora pFECHACADUCIDAD,
                                                   bool pDuplicado);
  std::int32_t AgregaMovimientoCapaUM(const std::string& Token, std::int32_t pIdMovimiento, std::int32_t pCIDCapa,
                                      std::int32_t pCIDSERIE, double pUNIDADES, double pTIPOCAMBIO,
                                      const std::string& pSERIES, const std::string& pPEDIMENTO,
                                      const std::string& pAGENCIA, db::FechaHora pFECHAPEDIMENTO,
                                      const std::string& pNUMEROLOTE, db::FechaHora pFECHAFABRICACION,
                                      db::FechaHora pFECHACADUCIDAD, bool pDuplicado, std::int32_t pCIDUNIDAD,
                                      double pUNIDADESBASE);
  std::int32_t AgregaMovimientoCaracteristicaValidaDuplicado(
      const std::string& Token, std::int32_t pIdMovimiento, std::int32_t pCIDVALORCARACTERISTICA1,
      std::int32_t pCIDVALORCARACTERISTICA2, std::int32_t pCIDVALORCARACTERISTICA3, double pUNIDADES,
      const std::string& pAVALORCARACTERISTICA1, const std::string& pAVALORCARACTERISTICA2,
      const std::string& pAVALORCARACTERISTICA3, bool pDuplicado);
  std::int32_t AgregaMovimientoCaracteristicaUM(
      const std::string& Token, std::int32_t pIdMovimiento, std::int32_t pCIDVALORCARACTERISTICA1,
      std::int32_t pCIDVALORCARACTERISTICA2, std::int32_t pCIDVALORCARACTERISTICA3, double pUNIDADES,
      const std::string& pAVALORCARACTERISTICA1, const std::string& pAVALORCARACTERISTICA2,
      const std::string& pAVALORCARACTERISTICA3, bool pDuplicado, double pUNIDADESBASE);

  // Cancellation and deletion (documents/Cancelacion.cpp). CancelaDocumento:
  // -1 when rejected or for a family without cancellation.
  std::int32_t CancelaDocumento(const std::string& Token, std::int32_t pIdDocumento, std::int32_t pCCANCELADO,
                                const std::string& pPassCertificado);
  bool EliminaDocumento(const std::string& Token, std::int32_t pIdDocumento);

  // Order follow-up (documents/Pedidos.cpp): 1 done, 0 otherwise. Empresa is
  // accepted and not used: the token names the company.
  std::int32_t ActualizaPendientePedido(const std::string& Token, const std::string& Empresa,
                                        std::int32_t pIdMovimiento);
  std::int32_t ActualizaMovimientoOrigen(const std::string& Token, const std::string& Empresa,
                                         std::int32_t pIDMovimiento, std::int32_t pIdMovimientoOrigen);

  // A customer's credit position (documents/Credito.cpp); null when rejected
  // or for a family without it.
  DataSet ValidaCreditoCliente(const std::string& Token, const std::string& pIdcliente);

  // Invoice stamping (documents/Timbrado.cpp): true when the program started.
  bool LlamaTimbradoComercial(const std::string& Token, const std::string& pCodigoConcepto, const std::string& pSerie,
                              const std::string& pFolio);
  // The stamp of a document (documents/Uuid.cpp): 1 recorded, -1 totals
  // differ, 0 rejected, not Comercial Premium or not written.
  std::int32_t InsertaUUID(const std::string& Token, std::int32_t pIdDocumento, const std::string& pUUID,
                           db::FechaHora pFechaTimbrado);
  std::int32_t InsertaUUIDTotal(const std::string& Token, std::int32_t pIdDocumento, const std::string& pUUID,
                                db::FechaHora pFechaTimbrado, double pTotal);
  std::int32_t InsertaXMLUUID(const std::string& Token, std::int32_t pIdDocumento, const std::string& pUUID,
                              const std::string& pXML, db::FechaHora pFechaTimbrado, double ptotal);

  // Documents and payments handed straight to the CONTPAQi SDK bridge, on the
  // company directory of the token whatever its system type
  // (documents/DocumentosSdk.cpp). A rejected token calls nothing and answers
  // kTokenRechazadoSdk (the integer ones) or "" (MSfAltaDocumento), which no
  // SDK result is. `Empresa` arguments are accepted and not used.
  // The JSON outcome of every step of the document's creation.
  std::string MSfAltaDocumento(const std::string& Token, double AFOLIO, std::int32_t ANUMMONEDA, double ATIPOCAMBIO,
                               double AIMPORTE, double ADESCUENTODOC1, double ADESCUENTODOC2,
                               const std::string& ACODCONCEPTO, const std::string& ASERIE, db::FechaHora AFECHA,
                               const std::string& ACODIGOCTEPROV, const std::string& ACODIGOAGENTE,
                               const std::string& AREFERENCIA, std::int32_t ASISTEMAORIGEN, std::int32_t AAFECTA,
                               double AGASTO1, double AGASTO2, double AGASTO3, const std::string& pfSetDDocto);
  // A payment or charge document: the bridge's result (0 = created).
  std::int32_t AgregaPago(const std::string& Token, double AFOLIO, std::int32_t ANUMMONEDA, double ATIPOCAMBIO,
                          double AIMPORTE, const std::string& ACODCONCEPTO, const std::string& ASERIE,
                          db::FechaHora AFECHA, const std::string& ACODIGOCTEPROV, const std::string& AREFERENCIA,
                          const std::string& AMETODOPAG, const std::string& pCTEXTOEXTRA1,
                          const std::string& pCTEXTOEXTRA2, const std::string& pCTEXTOEXTRA3,
                          const std::string& pOBSERVACION, std::int32_t ACANTPARCI, std::int32_t ANUMPARCI);
  // Settles a document with a payment document: the bridge's result (0 = done).
  std::int32_t SaldaDocumento(const std::string& Token, const std::string& Empresa,
                              const std::string& aCodigoDoctoaPagar, const std::string& aSerieDoctoaPagar,
                              std::int32_t aFolioDoctoaPagar, const std::string& aCodigoDoctoaPago,
                              const std::string& aSerieDoctoaPago, std::int32_t aFolioDoctoaPago, double aImporte,
                              std::int32_t aIdMoneda, db::FechaHora aFecha);
  // Removes that settlement: the bridge's result (0 = removed).
  std::int32_t BorrarAsociacion(const std::string& Token, const std::string& Empresa,
                                const std::string& aCodigoDoctoaPagar, const std::string& aSerieDoctoaPagar,
                                std::int32_t aFolioDoctoaPagar, const std::string& aCodigoDoctoaPago,
                                const std::string& aSerieDoctoaPago, std::int32_t aFolioDoctoaPago);

  // What the last valid token check of this instance pointed at.
  const Empresa& EmpresaActual() const { return empresa_; }
  // Gives the company connection back between calls (Empresa::SueltaConexion).
  void SueltaConexion() { empresa_.SueltaConexion(); }

 private:
  // DameConsultaSQL for a text that the caller (pLibre) or the server wrote.
  DataSet ConsultaSql(const std::string& Token, const std::string& pConsulta, const std::string& pGUIDDSL, bool pLibre);
  // The list of companies of a product family's general database.
  DataSet ListaEmpresas(const std::string& Token, const char* baseGeneral, const char* consulta);

  Empresa empresa_;
  bool enLlamada_ = false;
  std::string tokenAceptado_;  // within a Llamada: the token its first check accepted
};

}  // namespace quorvex
