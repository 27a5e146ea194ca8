/*
 * ValoresMovimiento builds the value list of one movement row and pairs it with a family's column
 * names by position, giving the ValoresColumnas that PreparaInsercion takes. The values come from
 * two sources. MovimientoDocumento supplies what the movement text gave. FilaMovimiento supplies
 * the ids and the cost that the lookups decided. The same value order serves both families, so
 * only the names differ.
 */
#include "documents/escritura/FilaMovimiento.h"

#include <iterator>
#include <string>

namespace quorvex {

namespace {

// Every integer enters db::Valor as std::int64_t, the same width the other statements here bind
// ids with.
std::int64_t Entero(std::int32_t v) { return v; }

}  // namespace

ValoresColumnas ValoresMovimiento(const MovimientoDocumento& m, const FilaMovimiento& f,
                                  const ColumnasMovimiento& pColumnas) {
  // Position i of this list is written under pColumnas[i]. For example, f.costo at position 14
  // takes the 15th name. Moving one value shifts every value after it into the wrong column.
  // Position 48 is always 0 and position 61 is always an empty text, whatever the movement holds.
  const db::Valor valores[] = {
      Entero(f.id),
      Entero(m.pCIDDOCUMENTO),
      static_cast<double>(m.pCNUMEROMOVIMIENTO),
      Entero(f.idDocumentoDe),
      Entero(f.idProducto),
      Entero(f.idAlmacen),
      m.pCUNIDADES,
      m.pCUNIDADESNC,
      m.pCUNIDADESCAPTURADAS,
      Entero(f.idUnidad),
      Entero(m.pCIDUNIDADNC),
      m.pCPRECIO,
      m.pCPRECIOCAPTURADO,
      m.pCCOSTOCAPTURADO,
      f.costo,
      m.pCNETO,
      m.pCIMPUESTO1,
      m.pCPORCENTAJEIMPUESTO1,
      m.pCIMPUESTO2,
      m.pCPORCENTAJEIMPUESTO2,
      m.pCIMPUESTO3,
      m.pCPORCENTAJEIMPUESTO3,
      m.pCRETENCION1,
      m.pCPORCENTAJERETENCION1,
      m.pCRETENCION2,
      m.pCPORCENTAJERETENCION2,
      m.pCDESCUENTO1,
      m.pCPORCENTAJEDESCUENTO1,
      m.pCDESCUENTO2,
      m.pCPORCENTAJEDESCUENTO2,
      m.pCDESCUENTO3,
      m.pCPORCENTAJEDESCUENTO3,
      m.pCDESCUENTO4,
      m.pCPORCENTAJEDESCUENTO4,
      m.pCDESCUENTO5,
      m.pCPORCENTAJEDESCUENTO5,
      m.pCTOTAL,
      m.pCPORCENTAJECOMISION,
      m.pCREFERENCIA,
      m.pCOBSERVAMOV,
      Entero(f.afectaExistencia),
      Entero(m.pCAFECTADOSALDOS),
      Entero(m.pCAFECTADOINVENTARIO),
      m.pCFECHA,
      Entero(m.pCMOVTOOCULTO),
      Entero(m.pCIDMOVTOOWNER),
      Entero(m.pCIDMOVTOORIGEN),
      m.pCUNIDADESPENDIENTES,
      Entero(0),
      m.pCUNIDADESORIGEN,
      m.pCUNIDADESNC,
      Entero(m.pCTIPOTRASPASO),
      Entero(m.pCIDVALORCLASIFICACION),
      m.pCTEXTOEXTRA1,
      m.pCTEXTOEXTRA2,
      m.pCTEXTOEXTRA3,
      m.pCFECHAEXTRA,
      m.pCIMPORTEEXTRA1,
      m.pCIMPORTEEXTRA2,
      m.pCIMPORTEEXTRA3,
      m.pCIMPORTEEXTRA4,
      std::string(),
      m.pCGTOMOVTO,
      m.pCSCMOVTO,
      m.pCCOMVENTA,
      Entero(m.pCIDMOVTODESTINO),
      Entero(m.pCNUMEROCONSOLIDACIONES),
  };
  // This check catches a value added or removed at compile time. Two values swapped with each
  // other still pass it.
  static_assert(std::size(valores) == std::tuple_size_v<ColumnasMovimiento>);
  ValoresColumnas fila;
  fila.reserve(pColumnas.size());
  // Each value is paired with the name at the same index.
  for (std::size_t i = 0; i < pColumnas.size(); ++i) fila.emplace_back(pColumnas[i], valores[i]);
  return fila;
}

}  // namespace quorvex
