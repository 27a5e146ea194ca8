#pragma once
// The result codes of our SDK library and their texts. 0 is success; every
// other code is a failure whose text fError hands back (in Windows-1252).
// Operations report a failure by throwing ErrorSdk; the entry points turn it
// into its code. Pure, safe from any thread.
#include <stdexcept>
#include <string>

namespace quorvex::sdk {

enum CodigoSdk : int {
  kExito = 0,
  kSistemaNoSoportado = 1,
  kSinEmpresa = 2,
  kEmpresaNoAbre = 3,
  kNoEsComercial = 4,
  kConceptoNoExiste = 5,
  kClienteNoExiste = 6,
  kAgenteNoExiste = 7,
  kProductoNoExiste = 8,
  kAlmacenNoExiste = 9,
  kDocumentoNoExiste = 10,
  kMovimientoNoExiste = 11,
  kCampoNoExiste = 12,
  kValorNoValido = 13,
  kSinDocumento = 14,
  kSinMovimiento = 15,
  kFechaNoValida = 16,
  kErrorBaseDatos = 17,
  kNoSoportado = 18,
  kDocumentoCancelado = 19,
  kDocumentoConPagos = 20,
  kImporteNoValido = 21,
  kAsociacionNoExiste = 22,
  kSinExistencia = 23,
  kErrorInterno = 24,
  kFolioExiste = 25,
};

// The code's text in UTF-8; a text naming the number for an unknown code.
std::string TextoCodigo(int pCodigo);

class ErrorSdk : public std::runtime_error {
 public:
  explicit ErrorSdk(CodigoSdk pCodigo, const std::string& pDetalle = {})
      : std::runtime_error(pDetalle.empty() ? TextoCodigo(pCodigo) : TextoCodigo(pCodigo) + ": " + pDetalle),
        codigo_(pCodigo) {}
  CodigoSdk Codigo() const { return codigo_; }

 private:
  CodigoSdk codigo_;
};

}  // namespace quorvex::sdk
