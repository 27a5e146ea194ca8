/*
 * LeeEncabezado splits a header text with DivideCampos and converts each field by its position
 * into an EncabezadoDocumento. Texts are copied as they are, numbers go through TextoAEntero or
 * TextoAReal, and dates go through FechaDeTexto. A text that does not split into the expected
 * count gives nullopt. A number that does not convert keeps a default instead of failing. An
 * impossible date throws ErrorFecha, so no header is returned at all.
 */
#include "documents/escritura/EncabezadoDocumento.h"

#include <iterator>
#include <vector>

#include "core/Texto.h"
#include "documents/escritura/CamposTexto.h"

namespace quorvex {

namespace {

// Positions 0 to 59 are all read below, so this count must be changed together with them.
constexpr std::size_t kCamposEncabezado = 60;

}  // namespace

std::optional<EncabezadoDocumento> LeeEncabezado(const std::string& pDatos) {
  std::vector<std::string> c = DivideCampos(pDatos);
  // A 59-field text is re-split with a "|" added at its end. DivideCampos turns that trailing
  // delimiter into an empty 60th field, so the text is read as if its last field, pUsoCFDI, were
  // empty. For example, "...|1|1" (59 fields) becomes "...|1|1|" (60 fields).
  if (c.size() == kCamposEncabezado - 1) c = DivideCampos(pDatos + "|");
  if (c.size() != kCamposEncabezado) return std::nullopt;

  EncabezadoDocumento e;
  e.pTipo = c[0];
  e.pCSERIEDOCUMENTO = c[1];
  e.pCFOLIO = TextoAEntero(c[2], 0);
  // FechaDeTexto throws for an impossible date. Because it throws, nothing of the partly filled
  // header reaches the caller.
  e.pCFECHA = FechaDeTexto(c[3]);
  e.CLIENTE = c[4];
  e.PROVEEDO = c[5];
  e.pCRAZONSOCIAL = c[6];
  e.pCRFC = c[7];
  e.AGENTE = c[8];
  e.pCFECHAVENCIMIENTO = FechaDeTexto(c[9]);
  e.pCFECHAPRONTOPAGO = FechaDeTexto(c[10]);
  e.pCFECHAENTREGARECEPCION = FechaDeTexto(c[11]);
  e.pCREFERENCIA = c[12];
  e.pCOBSERVACIONES = c[13];
  // Pointer i receives field 14 + i, so the order of this list is the order of the text's fields.
  // For example, the 13th pointer, pCTOTAL, takes c[26]. Inserting a pointer out of place shifts
  // every amount after it by one field.
  double* const importes[] = {&e.pCNETO,
                              &e.pCIMPUESTO1,
                              &e.pCIMPUESTO2,
                              &e.pCIMPUESTO3,
                              &e.pCRETENCION1,
                              &e.pCRETENCION2,
                              &e.pCDESCUENTOMOV,
                              &e.pCDESCUENTODOC1,
                              &e.pCDESCUENTODOC2,
                              &e.pCGASTO1,
                              &e.pCGASTO2,
                              &e.pCGASTO3,
                              &e.pCTOTAL,
                              &e.pCPENDIENTE,
                              &e.pCTOTALUNIDADES,
                              &e.pCDESCUENTOPRONTOPAGO,
                              &e.pCPORCENTAJEIMPUESTO1,
                              &e.pCPORCENTAJEIMPUESTO2,
                              &e.pCPORCENTAJEIMPUESTO3,
                              &e.pCPORCENTAJERETENCION1,
                              &e.pCPORCENTAJERETENCION2,
                              &e.pCPORCENTAJEINTERES};
  // TextoAReal accepts only "." as the decimal point. "12,5" does not read to its end, so it gives
  // 0, just as an empty field does.
  for (std::size_t i = 0; i < std::size(importes); ++i) *importes[i] = TextoAReal(c[14 + i]);  // fields 14-35
  e.pCTEXTOEXTRA1 = c[36];
  e.pCTEXTOEXTRA2 = c[37];
  e.pCTEXTOEXTRA3 = c[38];
  e.pCFECHAEXTRA = FechaDeTexto(c[39]);
  e.pCIMPORTEEXTRA1 = TextoAReal(c[40]);
  e.pCIMPORTEEXTRA2 = TextoAReal(c[41]);
  e.pCIMPORTEEXTRA3 = TextoAReal(c[42]);
  e.pCIMPORTEEXTRA4 = TextoAReal(c[43]);
  e.pCDESTINATARIO = c[44];
  e.pCNUMEROGUIA = c[45];
  e.pCMENSAJERIA = c[46];
  e.pCCUENTAMENSAJERIA = c[47];
  // The number of boxes is read as a real number, not as an integer.
  e.pCNUMEROCAJAS = TextoAReal(c[48]);
  e.pCPESO = TextoAReal(c[49]);
  e.pCUNIDADESPENDIENTE = TextoAReal(c[50]);
  e.pCLUGAREXPE = c[51];
  e.pCMETODOPAGO = c[52];
  e.pCNUMPARCIA = TextoAEntero(c[53], 0);
  e.pCCANTPARCI = TextoAEntero(c[54], 0);
  e.pCCONDIPAGO = c[55];
  e.pCNUMCTAPAG = c[56];
  // When the field is not a whole number, the currency becomes 1.
  e.pCIDMONEDA = TextoAEntero(c[57], 1);
  // Read as a whole number: a rate with decimals gives the default 1.
  e.pCTIPOCAMBIO = TextoAEntero(c[58], 1);
  // For a text accepted with 59 fields, this is the empty field added above.
  e.pUsoCFDI = c[59];
  return e;
}

}  // namespace quorvex
