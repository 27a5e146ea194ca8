// The document movements: the remote methods that receive a movement as a
// "|"-separated text, their routing by system type, the duplicate check and
// the movement insert of Comercial Premium with its hidden consignment
// partner and the header's totals. Dates are bound as date values, as the
// header's are.
#include "documents/Detalle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <optional>

#include "adminpaq/DocumentosAdmin.h"
#include "core/Bitacora.h"
#include "core/Registro.h"
#include "core/SyncServermethods.h"
#include "db/Transaccion.h"
#include "documents/ColumnasMovimiento.h"
#include "documents/Concepto.h"
#include "documents/CostoHistorico.h"
#include "documents/LecturasMovimiento.h"
#include "documents/RutaSdk.h"
#include "documents/Totales.h"
#include "documents/escritura/BloqueoEmpresa.h"
#include "documents/escritura/FilaMovimiento.h"
#include "documents/escritura/Insercion.h"
#include "documents/escritura/MovimientoDocumento.h"
#include "sdk/MetodosSDKContpaq.h"
#include "sdk/TextosSdk.h"

namespace quorvex {

namespace {

// Movement kinds that CONTPAQi adds itself through its SDK unless the
// configuration value "ErrorSDK" is "T" (34 is written here, unlike its header).
constexpr int kMovimientosSdk[] = {2, 3, 4, 5, 7, 17, 19, 20, 32, 33, 35, 36};
// The consignment kind: its units also enter the concept's consignment warehouse.
constexpr std::int32_t kConsignacion = 3;
constexpr std::int32_t kTraspasoConsignacion = 3;

std::int64_t Entero(std::int32_t v) { return v; }

std::string Texto(double v) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.15g", v);
  return texto;
}

// pValor to pDecimales decimals, halves away from zero.
double Redondea(double pValor, std::int64_t pDecimales) {
  const double unidad = std::pow(10.0, -static_cast<double>(pDecimales));
  const double escalado = pValor / unidad + (pValor < 0 ? -0.5 : 0.5);
  return std::trunc(escalado) * unidad;
}

// The amounts to the company's decimals. With prices that include VAT only
// tax 1 is kept (taken from the product when the text sends no percentage);
// otherwise the captured price is the rounded price.
void RedondeaImportes(MovimientoDocumento& m, const CalculoConcepto& calculo, const Producto& producto) {
  const std::int64_t dUnidades = calculo.CDECIMALESUNIDADES;
  const std::int64_t dPrecio = calculo.CDECIMALESPRECIOVENTA;
  const bool conIva = calculo.CPRECIOSCONIVA == 1;
  if (conIva && m.pCPORCENTAJEIMPUESTO1 == 0 && producto.CIMPUESTO1 != 0) m.pCPORCENTAJEIMPUESTO1 = producto.CIMPUESTO1;
  m.pCUNIDADES = Redondea(m.pCUNIDADES, dUnidades);
  m.pCDESCUENTO1 = Redondea(m.pCDESCUENTO1, dPrecio);
  m.pCPRECIO = Redondea(m.pCPRECIO, dPrecio);
  m.pCPRECIOCAPTURADO = conIva ? Redondea(m.pCPRECIOCAPTURADO, dPrecio) : m.pCPRECIO;
  if (conIva) {
    m.pCIMPUESTO1 = Redondea(m.pCIMPUESTO1, dPrecio);
    m.pCIMPUESTO2 = m.pCPORCENTAJEIMPUESTO2 = 0;
    m.pCIMPUESTO3 = m.pCPORCENTAJEIMPUESTO3 = 0;
    m.pCRETENCION1 = m.pCPORCENTAJERETENCION1 = 0;
    m.pCRETENCION2 = m.pCPORCENTAJERETENCION2 = 0;
  }
  // Each value as it stands once rounded. Only built when the detail log is
  // on: formatting them cost 4 % of a write call's instructions.
  if (!BitacoraMActiva()) return;
  BitacoraM("pCPORCENTAJEIMPUESTO1 CIMPUESTO1 " + Texto(m.pCPORCENTAJEIMPUESTO1));
  BitacoraM("pCUNIDADES " + Texto(m.pCUNIDADES));
  BitacoraM("PrecioSinIVA " + Texto(m.pCPRECIO));
  BitacoraM("pCDESCUENTO1 " + Texto(m.pCDESCUENTO1));
  BitacoraM("pCPRECIO " + Texto(m.pCPRECIO));
  BitacoraM("pCPRECIOCAPTURADO " + Texto(m.pCPRECIOCAPTURADO));
  BitacoraM("pCNETO " + Texto(m.pCNETO));
  BitacoraM("pNetoSDes " + Texto(Redondea(m.pCNETO - m.pCDESCUENTO1, dPrecio)));
  BitacoraM("pCIMPUESTO1 " + Texto(m.pCIMPUESTO1));
  BitacoraM("pCPORCENTAJERETENCION1 " + Texto(m.pCPORCENTAJERETENCION1));
  BitacoraM("pCTOTAL " + Texto(m.pCTOTAL));
}

// The hidden partner of consignment movement pIdDueno: the same units,
// outside any document, entering the consignment warehouse.
MovimientoDocumento MovimientoOculto(MovimientoDocumento m, std::int32_t pIdDueno) {
  m.pCIDDOCUMENTO = 0;
  m.pCNUMEROMOVIMIENTO = 0;
  m.pCUNIDADESNC = 0;
  m.pCIDUNIDADNC = 0;
  m.pCAFECTADOSALDOS = 0;
  m.pCMOVTOOCULTO = 1;
  m.pCIDMOVTOOWNER = pIdDueno;
  m.pCIDMOVTOORIGEN = 0;
  m.pCTIPOTRASPASO = kTraspasoConsignacion;
  return m;
}

// The movement as the SDK receives it: its document by concept code, series
// and folio, the amounts as rounded.
DetallePremium DetalleSdk(const MovimientoDocumento& m, const std::string& pConcepto,
                          const DocumentoMovimiento& pDocumento) {
  return {
      .pConcepto = pConcepto,
      .pSerie = pDocumento.CSERIEDOCUMENTO,
      .pFolio = TextoNumero(pDocumento.CFOLIO),
      .pCIDDOCUMENTO = m.pCIDDOCUMENTO,
      .Codigo = m.Codigo,
      .Almacen = m.Almacen,
      .pCUNIDADES = m.pCUNIDADES,
      .pCUNIDADESCAPTURADAS = m.pCUNIDADESCAPTURADAS,
      .pCPRECIO = m.pCPRECIO,
      .pCPRECIOCAPTURADO = m.pCPRECIOCAPTURADO,
      .pCCOSTOCAPTURADO = m.pCCOSTOCAPTURADO,
      .pCDESCUENTO1 = m.pCDESCUENTO1,
      .pCPORCENTAJEDESCUENTO1 = m.pCPORCENTAJEDESCUENTO1,
      .pCDESCUENTO2 = m.pCDESCUENTO2,
      .pCPORCENTAJEDESCUENTO2 = m.pCPORCENTAJEDESCUENTO2,
      .pCDESCUENTO3 = m.pCDESCUENTO3,
      .pCPORCENTAJEDESCUENTO3 = m.pCPORCENTAJEDESCUENTO3,
      .pCDESCUENTO4 = m.pCDESCUENTO4,
      .pCPORCENTAJEDESCUENTO4 = m.pCPORCENTAJEDESCUENTO4,
      .pCDESCUENTO5 = m.pCDESCUENTO5,
      .pCPORCENTAJEDESCUENTO5 = m.pCPORCENTAJEDESCUENTO5,
      .pCTOTAL = m.pCTOTAL,
      .pCPORCENTAJECOMISION = m.pCPORCENTAJECOMISION,
      .pCREFERENCIA = m.pCREFERENCIA,
      .pCOBSERVAMOV = m.pCOBSERVAMOV,
      .pCAFECTADOSALDOS = m.pCAFECTADOSALDOS,
      .pCAFECTADOINVENTARIO = m.pCAFECTADOINVENTARIO,
      .pCUNIDADESORIGEN = m.pCUNIDADESORIGEN,
      .pCTIPOTRASPASO = m.pCTIPOTRASPASO,
      .pCIDVALORCLASIFICACION = m.pCIDVALORCLASIFICACION,
      .pCTEXTOEXTRA1 = m.pCTEXTOEXTRA1,
      .pCTEXTOEXTRA2 = m.pCTEXTOEXTRA2,
      .pCTEXTOEXTRA3 = m.pCTEXTOEXTRA3,
      .pCFECHAEXTRA = m.pCFECHAEXTRA,
      .pCIMPORTEEXTRA1 = m.pCIMPORTEEXTRA1,
      .pCIMPORTEEXTRA2 = m.pCIMPORTEEXTRA2,
      .pCIMPORTEEXTRA3 = m.pCIMPORTEEXTRA3,
      .pCIMPORTEEXTRA4 = m.pCIMPORTEEXTRA4,
      .pCGTOMOVTO = m.pCGTOMOVTO,
      .pCSCMOVTO = m.pCSCMOVTO,
      .pCCOMVENTA = m.pCCOMVENTA,
      .pCUNIDADESNC = m.pCUNIDADESNC,
      .pCIDUNIDAD = m.pCIDUNIDAD,
      .pCIDUNIDADNC = m.pCIDUNIDADNC,
  };
}

// The movement of the document with the same product and warehouse; 0 when there is none.
std::int32_t ValidaDuplicadoDetalle(const Empresa& pEmpresa, std::int32_t pCIDDOCUMENTO, const std::string& Codigo,
                                    const std::string& Almacen) {
  if (pEmpresa.Tipo() != TipoSistema::Comercial) return 0;
  const std::int32_t producto = LeeProducto(pEmpresa, Codigo).CIDPRODUCTO;
  const std::int32_t almacen = IdAlmacen(pEmpresa, Almacen);
  auto consulta = pEmpresa.Prepara(
      "Select CIDMOVIMIENTO from admMovimientos\n"
      "where CIDDOCUMENTO = :CIDDOCUMENTO\n"
      "  and CIDPRODUCTO = :CIDPRODUCTO\n"
      "  and CIDALMACEN = :CIDALMACEN");
  consulta->Asigna("CIDDOCUMENTO", Entero(pCIDDOCUMENTO));
  consulta->Asigna("CIDPRODUCTO", Entero(producto));
  consulta->Asigna("CIDALMACEN", Entero(almacen));
  db::Cursor& fila = consulta->Abre();
  return fila.Siguiente() ? static_cast<std::int32_t>(fila.Entero(0)) : 0;
}

// A movement with the rows it reads, its amounts rounded: ready to be written.
struct MovimientoPreparado {
  MovimientoDocumento m;
  FilaMovimiento fila;
  double unidadesEnviadas = 0;  // the cost multiplies the units before rounding
  Producto producto;
  DocumentoMovimiento documento;
  ConceptoDocumento concepto;
  CalculoConcepto calculo;
};

MovimientoPreparado PreparaMovimiento(const Empresa& pEmpresa, const MovimientoDocumento& pMovimiento) {
  MovimientoPreparado p;
  p.m = pMovimiento;
  BitacoraM("pCTOTAL " + Texto(p.m.pCTOTAL));
  p.producto = LeeProducto(pEmpresa, p.m.Codigo);
  p.fila.idProducto = p.producto.CIDPRODUCTO;
  p.fila.idUnidad = p.m.pCIDUNIDAD != 0 ? p.m.pCIDUNIDAD : p.producto.CIDUNIDADBASE;
  p.unidadesEnviadas = p.m.pCUNIDADES;
  p.documento = LeeDocumento(pEmpresa, p.m.pCIDDOCUMENTO);
  p.concepto = LeeConcepto(pEmpresa, p.documento.CIDCONCEPTODOCUMENTO);
  p.calculo = LeeCalculoConcepto(pEmpresa, p.documento.CIDCONCEPTODOCUMENTO);
  BitacoraM("CPRECIOSCONIVA " + std::to_string(p.calculo.CPRECIOSCONIVA));
  BitacoraM("CORDENCALCULO " + std::to_string(p.calculo.CORDENCALCULO));
  RedondeaImportes(p.m, p.calculo, p.producto);
  return p;
}

// The rows of a prepared movement under key pIdMovimiento (the next free key
// when 0), inside the caller's transaction: the movement, the header's
// totals, the cost rows of its day and a consignment's hidden partner. 0
// (logged) when the warehouse is unknown or the insert fails.
std::int32_t EscribeFilas(const Empresa& pEmpresa, MovimientoPreparado p, std::int32_t pIdMovimiento) {
  MovimientoDocumento& m = p.m;
  FilaMovimiento& fila = p.fila;
  const DocumentoMovimiento& documento = p.documento;
  const CalculoConcepto& calculo = p.calculo;
  const Producto& producto = p.producto;
  const double unidadesEnviadas = p.unidadesEnviadas;
  // The cost is the company-wide one (warehouse 0), not the movement's warehouse's.
  if (fila.idProducto != 0)
    fila.costo = RevisaCostoHistorico(pEmpresa, fila.idProducto, 0, 1, m.pCFECHA) * unidadesEnviadas;

  // Consignment (3) and kind 34 keep the kind asked for and always enter stock.
  if (m.pCIDDOCUMENTODE == kConsignacion || m.pCIDDOCUMENTODE == 34) {
    fila.idDocumentoDe = m.pCIDDOCUMENTODE;
    fila.afectaExistencia = 1;
  } else {
    fila.idDocumentoDe = documento.CIDDOCUMENTODE;
    fila.afectaExistencia = documento.CAFECTAEXISTENCIA;
  }
  if (fila.idDocumentoDe == 32 || fila.idDocumentoDe == 33) {
    m.pCAFECTADOINVENTARIO = 1;
    m.pCAFECTADOSALDOS = 1;
    m.pCTIPOTRASPASO = 1;
    if (fila.idDocumentoDe == 32 && m.pCCOSTOCAPTURADO == 0) {
      if (m.pCUNIDADESCAPTURADAS > 0) m.pCCOSTOCAPTURADO = fila.costo / m.pCUNIDADESCAPTURADAS;
      m.pCNETO = fila.costo;
      m.pCTOTAL = fila.costo;
    }
  }

  if (!m.Almacen.empty()) fila.idAlmacen = IdAlmacen(pEmpresa, m.Almacen);
  if (fila.idAlmacen == 0) {
    Bitacora("No se encontro el codigo de almacen " + m.Almacen);
    return 0;
  }
  BitacoraM("NombreEmpresa " + pEmpresa.Directorio());
  BitacoraM("BuscaRegDocto " + std::to_string(m.pCIDDOCUMENTO));
  BitacoraM("fAltaMov " + m.Almacen + m.Codigo + m.pCREFERENCIA);
  BitacoraM("fGuardaMovto " + m.Almacen + m.Codigo + m.pCREFERENCIA);

  fila.id = pIdMovimiento != 0 ? pIdMovimiento : SiguienteId(pEmpresa, "admMovimientos", "CIDMOVIMIENTO");
  auto insercion = PreparaInsercion(pEmpresa, "admMovimientos", ValoresMovimiento(m, fila, kColumnasMovimiento));
  if (!EjecutaSentencia(*insercion)) return 0;
  // In the same transaction: a header never shows totals without the
  // movement, nor a movement without its totals.
  ActualizaDocumento(pEmpresa, m.pCIDDOCUMENTO, 0, 0, 0, 0, 0, 0, 0, m.pCFECHA);
  // The stock effect follows the document model, whatever kind was asked for.
  const bool mueveExistencia = documento.CAFECTAEXISTENCIA == 1 || documento.CAFECTAEXISTENCIA == 2;
  if (mueveExistencia)
    AfectaExistenciayCosto(pEmpresa, fila.idProducto, fila.idAlmacen, m.pCFECHA, documento.CAFECTAEXISTENCIA,
                           m.pCUNIDADES, fila.costo);
  if (fila.idDocumentoDe == kConsignacion) {
    FilaMovimiento oculta = fila;
    oculta.id = SiguienteId(pEmpresa, "admMovimientos", "CIDMOVIMIENTO");
    oculta.idAlmacen = calculo.CIDALMACENCONSIGNACION;
    oculta.idUnidad = producto.CIDUNIDADBASE;
    oculta.afectaExistencia = 1;
    // Its failure is logged and leaves the movement itself standing.
    auto insercionOculta = PreparaInsercion(
        pEmpresa, "admMovimientos", ValoresMovimiento(MovimientoOculto(m, fila.id), oculta, kColumnasMovimiento));
    EjecutaSentencia(*insercionOculta);
    if (mueveExistencia)
      AfectaExistenciayCosto(pEmpresa, fila.idProducto, oculta.idAlmacen, m.pCFECHA, 1, m.pCUNIDADES, fila.costo);
  }
  // The key just written: the read-back by document, product, warehouse and
  // that key can only find this row.
  return fila.id;
}

// The Comercial Premium movement. Runs under the company lock that AltaDocDet holds.
std::int32_t AltaDetalleDocumento(const Empresa& pEmpresa, const MovimientoDocumento& pMovimiento) {
  // The cost rows carried forward, the new keys and the rows that use them
  // are written as one unit: a movement that is refused leaves nothing. The
  // rows it is prepared from are read in the same transaction, which takes
  // the log's read lock once for the whole call instead of once per read:
  // 6 file-lock calls a call instead of 14 (strace, bench/documentos.sh).
  // A transaction that cannot begin or rows that cannot be written are
  // logged and answered with 0; a failed read goes up to the caller, as it
  // did when the reads came first.
  const auto rechazado = [](const std::exception& e) {
    Bitacora(std::string("AgregaDetalle: ") + e.what());
    return 0;
  };
  std::optional<db::Transaccion> transaccion;
  try {
    transaccion.emplace(pEmpresa.ConexionAbierta());
  } catch (const std::exception& e) {
    return rechazado(e);
  }
  const MovimientoPreparado preparado = PreparaMovimiento(pEmpresa, pMovimiento);
  const ConceptoDocumento& concepto = preparado.concepto;

  if (VaPorSdk(kMovimientosSdk, concepto.CIDDOCUMENTODE)) {
    // CONTPAQi adds the movement itself, with its stock, costs and totals,
    // through a connection of its own that this write lock would hold back.
    transaccion.reset();
    MovimientoDocumento m = preparado.m;
    m.pCIDUNIDAD = preparado.fila.idUnidad;
    const std::int32_t id = FormMetodosSDKContpaq().AgregaDetallePremium(
        pEmpresa.Directorio(), DetalleSdk(m, concepto.CCODIGOCONCEPTO, preparado.documento));
    if (id < 0) Bitacora("Error FormMetodosSDKContpaq.AgregaDetallePremium");
    return id;
  }

  try {
    const std::int32_t id = EscribeFilas(pEmpresa, preparado, 0);
    if (id != 0) transaccion->Confirma();
    return id;
  } catch (const std::exception& e) {
    return rechazado(e);
  }
}

}  // namespace

std::int32_t TServerMethodsSync::AgregaDetalle(const std::string& Token, std::int32_t ID, std::int32_t pCIDDOCUMENTODE,
                                               std::int32_t pCMOVTOOCULTO, std::int32_t pCIDMOVTOOWNER,
                                               std::int32_t pCIDMOVTOORIGEN, const std::string& Datos) {
  if (!ValidaToken(Token)) return 0;
  return AgregaDetalleValidaDuplicado(Token, ID, pCIDDOCUMENTODE, pCMOVTOOCULTO, pCIDMOVTOOWNER, pCIDMOVTOORIGEN, Datos,
                                      false);
}

std::int32_t TServerMethodsSync::AgregaDetalleValidaDuplicado(const std::string& Token, std::int32_t ID,
                                                              std::int32_t pCIDDOCUMENTODE, std::int32_t pCMOVTOOCULTO,
                                                              std::int32_t pCIDMOVTOOWNER, std::int32_t pCIDMOVTOORIGEN,
                                                              const std::string& Datos, bool pDuplicado) {
  if (!ValidaToken(Token)) return 0;
  BitacoraM("AgregaDetalleValidaDuplicado " + std::to_string(ID) + ", " + std::to_string(pCIDDOCUMENTODE) + ", " +
            std::to_string(pCMOVTOOCULTO) + ", " + std::to_string(pCIDMOVTOOWNER) + ", " +
            std::to_string(pCIDMOVTOORIGEN) + ", " + Datos);
  return AgregaDetalleUM(Token, ID, pCIDDOCUMENTODE, pCMOVTOOCULTO, pCIDMOVTOOWNER, pCIDMOVTOORIGEN, Datos, pDuplicado,
                         0, 0, 0, 0);
}

std::int32_t TServerMethodsSync::AgregaDetalleUM(const std::string& Token, std::int32_t ID,
                                                 std::int32_t pCIDDOCUMENTODE, std::int32_t pCMOVTOOCULTO,
                                                 std::int32_t pCIDMOVTOOWNER, std::int32_t pCIDMOVTOORIGEN,
                                                 const std::string& Datos, bool pDuplicado, double pCUNIDADESNC,
                                                 std::int32_t pCIDUNIDAD, std::int32_t pCIDUNIDADNC,
                                                 double /*pUNIDADESBASE: accepted, not used*/) {
  if (!ValidaToken(Token)) return 0;
  BitacoraM("AgregaDetalleUM " + std::to_string(ID) + ", " + std::to_string(pCIDDOCUMENTODE) + ", " +
            std::to_string(pCMOVTOOCULTO) + ", " + std::to_string(pCIDMOVTOOWNER) + ", " +
            std::to_string(pCIDMOVTOORIGEN) + ", " + Datos);
  const std::string texto = TextoMovimiento(Datos);
  std::optional<MovimientoDocumento> movimiento = LeeMovimiento(texto);
  std::int32_t resultado = 0;
  if (movimiento) {
    movimiento->pCIDDOCUMENTODE = pCIDDOCUMENTODE;
    movimiento->pCMOVTOOCULTO = pCMOVTOOCULTO;
    movimiento->pCIDMOVTOOWNER = pCIDMOVTOOWNER;
    movimiento->pCIDMOVTOORIGEN = pCIDMOVTOORIGEN;
    movimiento->pCUNIDADESNC = pCUNIDADESNC;
    movimiento->pCIDUNIDAD = pCIDUNIDAD;
    movimiento->pCIDUNIDADNC = pCIDUNIDADNC;
    resultado = AltaDocDet(empresa_, *movimiento, pDuplicado);
  }
  if (resultado == 0) Bitacora("No se agrego " + texto);
  return resultado;
}

std::int32_t AltaDocDet(const Empresa& pEmpresa, const MovimientoDocumento& pMovimiento, bool pDuplicado) {
  // Under the lock from the duplicate check to the last insert: two sessions
  // sending the same movement at once must not both find it missing.
  return EscribeEnTurno(pEmpresa, [&]() -> std::int32_t {
    if (pDuplicado) {
      const std::int32_t existente =
          ValidaDuplicadoDetalle(pEmpresa, pMovimiento.pCIDDOCUMENTO, pMovimiento.Codigo, pMovimiento.Almacen);
      if (existente != 0) return existente;
    }
    // A movement text carries no destination movement nor consolidations.
    MovimientoDocumento movimiento = pMovimiento;
    movimiento.pCIDMOVTODESTINO = 0;
    movimiento.pCNUMEROCONSOLIDACIONES = 0;
    switch (pEmpresa.Tipo()) {
      case TipoSistema::Adminpaq:
        return AltaDetalleDocumentoAdmin(pEmpresa, movimiento);
      case TipoSistema::Comercial:
        return AltaDetalleDocumento(pEmpresa, movimiento);
      default:
        return 0;
    }
  });
}

std::int32_t EscribeMovimiento(const Empresa& pEmpresa, const MovimientoDocumento& pMovimiento,
                               std::int32_t pIdMovimiento) {
  return EscribeFilas(pEmpresa, PreparaMovimiento(pEmpresa, pMovimiento), pIdMovimiento);
}

}  // namespace quorvex
