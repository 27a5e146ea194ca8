#pragma once
// Lots, customs layers and serial numbers attached to a Comercial Premium
// movement, behind AgregaMovimientoCapaUM and AgregaMovimientoCapaValidaDuplicado.
#include <cstdint>
#include <string>

#include "db/Valor.h"

namespace quorvex {

class Empresa;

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

// With pDuplicado, the link of the same movement, layer, lot number and
// customs document (or serial number) when one exists. Otherwise attaches
// pCapa to movement pIdMovimiento, under the company's write lock:
// - SQL route ("ErrorSDK" "T"), as one transaction: the link row (a serial
//   number also takes its new state and the movement's warehouse), the same
//   for the movement's hidden consignment partner (on a copy of the layer in
//   the partner's warehouse, made once), the layer recomputed, the
//   movement's quantities and its document's totals;
// - SDK route: the movement, units, exchange rate, serial number, customs
//   document and office, lot and the three dates handed to the SDK bridge
//   (AgregaMovimientoSeriesCapas), outside any transaction of ours, since the
//   SDK library writes through its own connection; its code is not read.
// The link's CIDAUTOINCSQL as the attachment lookup then finds it; 0 when it
// finds none (an unknown layer, a lot number or customs document other than
// the layer's), and then nothing stays; 0 (logged) when a statement fails.
// Use from the session's thread; never throws beyond std::bad_alloc.
std::int32_t AgregaMovimientoCapa(const Empresa& pEmpresa, std::int32_t pIdMovimiento, const CapaMovimiento& pCapa,
                                  bool pDuplicado);

}  // namespace quorvex
