// The SDK route of the document write path: headers, movements, their lots
// and series, re-pricing, cancellation and deletion.
#include <utility>
#include <vector>

#include "base/Ansi.h"
#include "base/Utiles.h"
#include "core/Bitacora.h"
#include "sdk/MetodosSDKContpaq.h"
#include "sdk/TextosSdk.h"

namespace quorvex {

namespace {

// The origin-system code of the documents this system creates.
constexpr std::int32_t kSistemaOrigen = 205;
// A movement's consecutive number in the SDK's record (the SDK numbers it).
constexpr std::int32_t kConsecutivo = 100;

using Campos = std::vector<std::pair<const char*, std::string>>;

// Integer fields reach the SDK as decimal text, so 3 becomes "3". The field setters skip "0", so
// an integer field left at 0 is never sent.
std::string Entero(std::int32_t v) { return std::to_string(v); }

// Record dates of lots and customs entries: "YYYYMMDD" and the blanks.
std::string FechaRegistro(db::FechaHora pFecha) { return CampoFecha(FechaAMD(pFecha)); }

}  // namespace

// The header is created in two stages. fAltaDocumento takes the fixed record and answers the new
// id; then the remaining header values are set as named fields on that document and
// fGuardaDocumento stores them. Opera holds the bridge's lock across the whole sequence, and an
// exception answers 0.
std::int32_t TFormMetodosSDKContpaq::AgregaDocumentoPremium(const std::string& Empresa, const DocumentoPremium& d) {
  return Opera("AgregaDocumentoPremium", 0, [&]() -> std::int32_t {
    // A company that cannot be opened answers 0 without any document call. AbreEmpresa has already
    // logged the reason.
    if (!Abre(Empresa)) return 0;
    BitacoraM("faltaDoc");
    // The folio goes as a double because AFOLIO is one. AFECHA and AAFECTA are left at their
    // defaults here, and the document date travels separately to Registro as text.
    const CamposDocumento registro{.AFOLIO = static_cast<double>(d.pCFOLIO),
                                   .ANUMMONEDA = d.pCIDMONEDA,
                                   .ATIPOCAMBIO = d.pCTIPOCAMBIO,
                                   .AIMPORTE = d.pCNETO,
                                   .ADESCUENTODOC1 = d.pCDESCUENTODOC1,
                                   .ADESCUENTODOC2 = d.pCDESCUENTODOC2,
                                   .ACODCONCEPTO = d.pTipo,
                                   .ASERIE = d.pCSERIEDOCUMENTO,
                                   .ACODIGOCTEPROV = d.Clinte,
                                   .ACODIGOAGENTE = d.Agente,
                                   .AREFERENCIA = d.pCREFERENCIA,
                                   .ASISTEMAORIGEN = kSistemaOrigen,
                                   .AGASTO1 = d.pCGASTO1,
                                   .AGASTO2 = d.pCGASTO2,
                                   .AGASTO3 = d.pCGASTO3};
    // Registro pads codes, series and reference to the record's widths. The date is given as
    // month-day-year text from FechaMDA.
    auto r = Registro(registro, FechaMDA(d.pCFECHA));
    int id = 0;
    // Concept code, series and reference are joined only to name the document in logged errors.
    // For example, "4" + "A" + "R1" gives "4AR1".
    const std::string documento = d.pTipo + d.pCSERIEDOCUMENTO + d.pCREFERENCIA;
    // A non-zero code means the header was refused and no id exists. The field loop and the store
    // are skipped, and 0 is answered.
    if (const int codigo = e_.fAltaDocumento(&id, &r); codigo != 0) {
      RegistraError(codigo, documento);
      return 0;
    }
    BitacoraM("AsignafSetdDocto");
    // These pass through AsignaCampoDocumento, which skips empty texts and "0". A zero instalment
    // count or an empty RFC is therefore never sent and keeps whatever the SDK holds.
    const Campos campos{
        {"CRAZONSOCIAL", d.pCRAZONSOCIAL},
        {"CRFC", d.pCRFC},
        {"CFECHAVENCIMIENTO", FechaMDA(d.pCFECHAVENCIMIENTO)},
        {"CFECHAPRONTOPAGO", FechaMDA(d.pCFECHAPRONTOPAGO)},
        {"CFECHAENTREGARECEPCION", FechaMDA(d.pCFECHAENTREGARECEPCION)},
        {"CREFERENCIA", d.pCREFERENCIA},
        {"COBSERVACIONES", d.pCOBSERVACIONES},
        {"CDESCUENTOPRONTOPAGO", TextoNumero(d.pCDESCUENTOPRONTOPAGO)},
        {"CPORCENTAJEINTERES", TextoNumero(d.pCPORCENTAJEINTERES)},
        {"CTEXTOEXTRA1", d.pCTEXTOEXTRA1},
        {"CTEXTOEXTRA2", d.pCTEXTOEXTRA2},
        {"CTEXTOEXTRA3", d.pCTEXTOEXTRA3},
        {"CFECHAEXTRA", FechaMDA(d.pCFECHAEXTRA)},
        {"CDESTINATARIO", d.pCDESTINATARIO},
        {"CNUMEROGUIA", d.pCNUMEROGUIA},
        {"CMENSAJERIA", d.pCMENSAJERIA},
        {"CCUENTAMENSAJERIA", d.pCCUENTAMENSAJERIA},
        {"CNUMEROCAJAS", TextoNumero(d.pCNUMEROCAJAS)},
        {"CPESO", TextoNumero(d.pCPESO)},
        {"CLUGAREXPE", d.pCLUGAREXPE},
        {"CNUMPARCIA", Entero(d.pCNUMPARCIA)},
        {"CCANTPARCI", Entero(d.pCCANTPARCI)},
        {"CCONDIPAGO", d.pCCONDIPAGO},
        {"CMETODOPAG", d.pCMETODOPAGO},
        {"ccodconcba", d.pUSOCFDI},
    };
    // Each field is set on the document that fAltaDocumento left current. A refused field is
    // logged and the next one is still set.
    for (const auto& [nombre, valor] : campos) AsignaCampoDocumento(nombre, valor);
    // The store's code is only logged, under the joined document text, and does not change the
    // answer.
    RegistraError(e_.fGuardaDocumento(), documento);
    return id;
  });
}

// The SDK is positioned on the document by id, and the movement is created from a record with
// almost nothing filled in. Units, prices, discounts and the rest are then set as fields, the
// movement is stored and the document unlocked. The field stage relies on fAltaMovimiento having
// left the new movement current.
std::int32_t TFormMetodosSDKContpaq::AgregaDetallePremium(const std::string& Empresa, const DetallePremium& m) {
  return Opera("AgregaDetallePremium", 0, [&]() -> std::int32_t {
    if (!Abre(Empresa)) return 0;
    BitacoraM("BuscaRegDocto " + Entero(m.pCIDDOCUMENTO));
    // The document must be current before fAltaMovimiento. A missing one is logged with its
    // trimmed concept, series and folio and answers 0.
    if (const int codigo = e_.fBuscarIdDocumento(m.pCIDDOCUMENTO); codigo != 0) {
      RegistraError(codigo, std::string(Recorta(m.pConcepto)) + m.pSerie + m.pFolio);
      return 0;
    }
    // The amounts go as fields afterwards, so that the SDK computes the
    // movement from the captured values.
    auto r = RegistroVacio<sdk::TRegMovimiento>();
    r.aConsecutivo = kConsecutivo;
    // RellenaCadena pads warehouse and product codes to 30 and the reference to 20, filling the
    // record's fixed-width fields before CopiaCampo writes them.
    CopiaCampo(r.aCodAlmacen, RellenaCadena(m.Almacen, 30));
    CopiaCampo(r.aCodProdSer, RellenaCadena(m.Codigo, 30));
    CopiaCampo(r.aOculto, "11");
    CopiaCampo(r.aReferencia, RellenaCadena(m.pCREFERENCIA, 20));
    // The classification code is sent as 30 blanks rather than left as the empty record has it.
    CopiaCampo(r.aCodClasificacion, std::string(30, ' '));
    BitacoraM("ACONSECUTIVO " + Entero(kConsecutivo));
    // These trace lines log the caller's amounts, which the record itself does not carry.
    BitacoraM("AUNIDADES " + TextoNumero(m.pCUNIDADES));
    BitacoraM("APRECIO " + TextoNumero(m.pCPRECIOCAPTURADO));
    BitacoraM("ACOSTO " + TextoNumero(m.pCCOSTOCAPTURADO));
    BitacoraM("ACODALMACEN " + m.Almacen);
    BitacoraM("ACODPRODSER " + m.Codigo);
    BitacoraM("AREFERENCIA " + m.pCREFERENCIA);
    int id = 0;
    // This logs the record exactly as it goes to fAltaMovimiento, with its Windows-1252 codes
    // converted back to UTF-8. The id is still 0 at this point.
    BitacoraM("fAltaMov " + Entero(m.pCIDDOCUMENTO) + " " + Entero(id) + " " + Entero(r.aConsecutivo) + " " +
              TextoNumero(r.aUnidades) + " " + TextoNumero(r.aPrecio) + " " + TextoNumero(r.aCosto) + " " +
              AnsiAUtf8(r.aCodAlmacen) + " " + AnsiAUtf8(r.aCodProdSer) + " " + AnsiAUtf8(r.aReferencia));
    // Warehouse, product and reference are joined to name the movement in the log. For example,
    // "1" + "P01" + "R1" gives "1P01R1".
    const std::string movimiento = m.Almacen + m.Codigo + m.pCREFERENCIA;
    // On success, id holds the new movement and it stays current for the setters below. On
    // refusal, 0 is answered and the fields, store and unlock are all skipped.
    if (const int codigo = e_.fAltaMovimiento(m.pCIDDOCUMENTO, &id, &r); codigo != 0) {
      RegistraError(codigo, movimiento);
      return 0;
    }
    // Fields are set in list order through AsignaCampoMovimiento. Empty texts and "0" are skipped,
    // so a zero discount leaves the SDK's own value in place.
    const Campos campos{
        {"CUNIDADESCAPTURADAS", TextoNumero(m.pCUNIDADESCAPTURADAS)},
        {"CUNIDADESNC", TextoNumero(m.pCUNIDADESNC)},
        {"CIDUNIDAD", Entero(m.pCIDUNIDAD)},
        {"CIDUNIDADNC", Entero(m.pCIDUNIDADNC)},
        {"CPRECIO", TextoNumero(m.pCPRECIO)},
        {"CPRECIOCAPTURADO", TextoNumero(m.pCPRECIOCAPTURADO)},
        {"CCOSTOCAPTURADO", TextoNumero(m.pCCOSTOCAPTURADO)},
        {"CDESCUENTO1", TextoNumero(m.pCDESCUENTO1)},
        {"CPORCENTAJEDESCUENTO1", TextoNumero(m.pCPORCENTAJEDESCUENTO1)},
        {"CDESCUENTO2", TextoNumero(m.pCDESCUENTO2)},
        {"CPORCENTAJEDESCUENTO2", TextoNumero(m.pCPORCENTAJEDESCUENTO2)},
        {"CDESCUENTO3", TextoNumero(m.pCDESCUENTO3)},
        {"CPORCENTAJEDESCUENTO3", TextoNumero(m.pCPORCENTAJEDESCUENTO3)},
        {"CDESCUENTO4", TextoNumero(m.pCDESCUENTO4)},
        {"CPORCENTAJEDESCUENTO4", TextoNumero(m.pCPORCENTAJEDESCUENTO4)},
        {"CDESCUENTO5", TextoNumero(m.pCDESCUENTO5)},
        {"CPORCENTAJEDESCUENTO5", TextoNumero(m.pCPORCENTAJEDESCUENTO5)},
        {"CPORCENTAJECOMISION", TextoNumero(m.pCPORCENTAJECOMISION)},
        {"CREFERENCIA", m.pCREFERENCIA},
        {"COBSERVAMOV", m.pCOBSERVAMOV},
        {"CAFECTADOSALDOS", Entero(m.pCAFECTADOSALDOS)},
        {"CAFECTADOINVENTARIO", Entero(m.pCAFECTADOINVENTARIO)},
        {"CUNIDADESORIGEN", TextoNumero(m.pCUNIDADESORIGEN)},
        {"CTIPOTRASPASO", Entero(m.pCTIPOTRASPASO)},
        {"CIDVALORCLASIFICACION", Entero(m.pCIDVALORCLASIFICACION)},
        {"CTEXTOEXTRA1", m.pCTEXTOEXTRA1},
        {"CTEXTOEXTRA2", m.pCTEXTOEXTRA2},
        {"CTEXTOEXTRA3", m.pCTEXTOEXTRA3},
        {"CFECHAEXTRA", FechaMDA(m.pCFECHAEXTRA)},
        {"CIMPORTEEXTRA1", TextoNumero(m.pCIMPORTEEXTRA1)},
        {"CIMPORTEEXTRA2", TextoNumero(m.pCIMPORTEEXTRA2)},
        {"CIMPORTEEXTRA3", TextoNumero(m.pCIMPORTEEXTRA3)},
        {"CIMPORTEEXTRA4", TextoNumero(m.pCIMPORTEEXTRA4)},
        {"CGTOMOVTO", TextoNumero(m.pCGTOMOVTO)},
        {"CSCMOVTO", m.pCSCMOVTO},
        {"CCOMVENTA", TextoNumero(m.pCCOMVENTA)},
        // Once more: the SDK recomputes the price from the captured values above.
        {"CPRECIO", TextoNumero(m.pCPRECIO)},
    };
    // A refused field is logged and the remaining ones are still set.
    for (const auto& [nombre, valor] : campos) AsignaCampoMovimiento(nombre, valor);
    // The caller's total is only traced for comparison and is never sent as a field.
    BitacoraM("pCTOTAL " + TextoNumero(m.pCTOTAL));
    BitacoraM("fGuardaMovto " + movimiento);
    // The document is stored first and then unlocked. The unlock runs even when the store is
    // refused, and both codes are only logged.
    RegistraError(e_.fGuardaMovimiento(), "");
    RegistraError(e_.fDesbloqueaDocumento(), "");
    // The movement id is answered whatever the store and unlock returned.
    return id;
  });
}

// A lots-and-series record is filled for an existing movement and handed to
// fAltaMovimientoSeriesCapas by movement id. Unlike the movement path, no document lookup comes
// first.
std::int32_t TFormMetodosSDKContpaq::AgregaMovimientoSeriesCapas(const std::string& Empresa,
                                                                 const SeriesCapasPremium& s) {
  return Opera("AgregaMovimientoSeriesCapas", 0, [&]() -> std::int32_t {
    if (!Abre(Empresa)) return 0;
    auto r = RegistroVacio<sdk::TSeriesCapas>();
    r.AUNIDADES = s.pUNIDADES;
    r.ATIPOCAMBIO = s.pTIPOCAMBIO;
    // Text fields are padded to their record widths: series to 30, and customs entry, agency and
    // lot to 60.
    CopiaCampo(r.ASERIES, RellenaCadena(s.pSERIES, 30));
    CopiaCampo(r.APEDIMENTO, RellenaCadena(s.pPEDIMENTO, 60));
    CopiaCampo(r.AAGENCIA, RellenaCadena(s.pAGENCIA, 60));
    // The three dates go in record date form through FechaRegistro.
    CopiaCampo(r.AFECHAPEDIMENTO, FechaRegistro(s.pFECHAPEDIMENTO));
    CopiaCampo(r.ANUMEROLOTE, RellenaCadena(s.pNUMEROLOTE, 60));
    CopiaCampo(r.AFECHAFABRICACION, FechaRegistro(s.pFECHAFABRICACION));
    CopiaCampo(r.AFECHACADUCIDAD, FechaRegistro(s.pFECHACADUCIDAD));
    // The SDK's code is only logged. The movement id, series, customs entry and lot are included
    // to identify it.
    RegistraError(e_.fAltaMovimientoSeriesCapas(s.pIdMovimiento, &r),
                  Entero(s.pIdMovimiento) + " " + s.pSERIES + " " + s.pPEDIMENTO + " " + s.pNUMEROLOTE);
    return 0;
  });
}

// The method finds the document, then the movement, and opens the movement for editing. It stores
// a captured price of "1000", opens the movement again and stores the requested price, then
// unlocks the document. Each step acts on what the previous one made current, so each must succeed
// in turn.
std::int32_t TFormMetodosSDKContpaq::ModificaDetallePremium(const std::string& Empresa, std::int32_t pCIDDOCUMENTO,
                                                            std::int32_t pCIDMOVIMIENTO, double pCPRECIOCAPTURADO) {
  return Opera("ModificaDetallePremium", 0, [&]() -> std::int32_t {
    if (!Abre(Empresa)) return 0;
    BitacoraM("BuscaRegDocto " + Entero(pCIDDOCUMENTO));
    // A document that is not found is logged by id and answers 0 without any edit.
    if (const int codigo = e_.fBuscarIdDocumento(pCIDDOCUMENTO); codigo != 0) {
      RegistraError(codigo, Entero(pCIDDOCUMENTO));
      return 0;
    }
    if (const int codigo = e_.fBuscarIdMovimiento(pCIDMOVIMIENTO); codigo != 0) {
      RegistraError(codigo, "");
      return 0;
    }
    // Editing must be granted before a field can change. A refusal answers 0, and nothing is
    // stored or unlocked.
    if (const int codigo = e_.fEditarMovimiento(); codigo != 0) {
      RegistraError(codigo, "");
      return 0;
    }
    BitacoraM("Editando movimiento " + Entero(pCIDMOVIMIENTO));
    // If the requested price is itself 1000, both stores send the same value.
    AsignaCampoMovimiento("CPRECIOCAPTURADO", "1000");
    RegistraError(e_.fGuardaMovimiento(), "");
    // The first store ends the edit, so editing is requested again. If it is refused, the
    // requested price is never set, but the document is still unlocked below.
    if (const int codigo = e_.fEditarMovimiento(); codigo != 0) {
      RegistraError(codigo, "");
    } else {
      AsignaCampoMovimiento("CPRECIOCAPTURADO", TextoNumero(pCPRECIOCAPTURADO));
      RegistraError(e_.fGuardaMovimiento(), "");
    }
    // This runs on both branches above.
    RegistraError(e_.fDesbloqueaDocumento(), "");
    return 0;
  });
}

// The document is located by concept code, series and folio, all converted to Windows-1252. When a
// password is given it is passed with fCancelaDoctoInfo, and then the current document is
// cancelled.
std::int32_t TFormMetodosSDKContpaq::CancelaDocumentoPremium(const std::string& Empresa, const std::string& pTipo,
                                                             const std::string& pCSERIEDOCUMENTO,
                                                             const std::string& pCFOLIO, const std::string& pPass) {
  // An exception also answers kSinEmpresaSdk, so a caller sees it the same way as a company that
  // could not be opened.
  return Opera("CancelaDocumentoPremium", kSinEmpresaSdk, [&]() -> std::int32_t {
    if (!Abre(Empresa)) return kSinEmpresaSdk;
    const int encontrado =
        e_.fBuscarDocumento(Utf8AAnsi(pTipo).c_str(), Utf8AAnsi(pCSERIEDOCUMENTO).c_str(), Utf8AAnsi(pCFOLIO).c_str());
    // A non-zero lookup code is answered as is, so the caller receives the SDK's reason for not
    // finding the document.
    if (encontrado != 0) {
      RegistraError(encontrado, std::string(Recorta(pTipo)) + pCSERIEDOCUMENTO + pCFOLIO);
      return encontrado;
    }
    // An empty password skips fCancelaDoctoInfo. Its code is only logged, and cancellation is
    // attempted regardless.
    if (!pPass.empty()) RegistraError(e_.fCancelaDoctoInfo(Utf8AAnsi(pPass).c_str()), "");
    // The cancel's code is both logged and answered, and 0 means cancelled.
    const int codigo = e_.fCancelaDocumento();
    RegistraError(codigo, "");
    return codigo;
  });
}

// Deletion uses the same lookup as cancellation, then fBorraDocumento on the document the lookup
// made current. A refusal or an exception answers false.
bool TFormMetodosSDKContpaq::EliminaDocumentoPremium(const std::string& Empresa, const std::string& pTipo,
                                                     const std::string& pCSERIEDOCUMENTO, const std::string& pCFOLIO) {
  return Opera("EliminaDocumentoPremium", false, [&] {
    if (!Abre(Empresa)) return false;
    const int encontrado =
        e_.fBuscarDocumento(Utf8AAnsi(pTipo).c_str(), Utf8AAnsi(pCSERIEDOCUMENTO).c_str(), Utf8AAnsi(pCFOLIO).c_str());
    if (encontrado != 0) {
      // Unlike cancellation, the concept code is logged without Recorta, exactly as given.
      RegistraError(encontrado, pTipo + pCSERIEDOCUMENTO + pCFOLIO);
      return false;
    }
    if (const int codigo = e_.fBorraDocumento(); codigo != 0) {
      RegistraError(codigo, "");
      return false;
    }
    // The deletion is logged with Bitacora rather than the BitacoraM trace.
    Bitacora("Documento Eliminado");
    return true;
  });
}

}  // namespace quorvex
