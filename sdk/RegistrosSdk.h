/*
 * Fixes the byte layout of four records, checks it field by field with static_assert, declares one
 * function-pointer type for each library export and gives an X-macro that names each export once.
 * The records mix doubles and 32-bit integers with fixed-size char arrays, so their size depends
 * on where the compiler puts padding, and the assertions turn any change into a compile error. The
 * document key alone is packed to 4 bytes. Each name in QUORVEX_ENTRADAS_SDK has an alias of that
 * name plus _t, so code that expands the list can paste the suffix to reach the matching pointer
 * type.
 */
#pragma once
// The binary contract between the SDK bridge (sdk/) and an SDK library loaded
// at run time: the records passed by address and the 31 entry points, with
// C linkage. Both the bridge and our own SDK library (sdk/libreria) compile
// against this one header, so their layouts cannot drift apart.
//
// Records have the natural alignment of the library's compiler (the document
// key packs its folio at 4); every text field is a zero-terminated array of
// 8-bit characters in the Windows ANSI code page (base/Ansi.h converts);
// numbers are little-endian. Sizes and offsets are checked below.
#include <cstddef>
#include <cstdint>

namespace quorvex::sdk {

// Header record of a document, taken by fAltaDocumento and fAltaDocumentoCargoAbono. Four padding
// bytes follow ANUMMONEDA so that ATIPOCAMBIO sits at 16, and two follow AREFERENCIA, whose last
// byte is 197, so that ASISTEMAORIGEN starts at 200.
struct TDocumento {
  double AFOLIO;
  std::int32_t ANUMMONEDA;
  double ATIPOCAMBIO;
  double AIMPORTE;
  double ADESCUENTODOC1;
  double ADESCUENTODOC2;
  // ACODCONCEPTO, ACODIGOCTEPROV and ACODIGOAGENTE take 30 characters and AREFERENCIA 20, each
  // followed by the terminating zero.
  char ACODCONCEPTO[31];
  char ASERIE[12];
  // Holds a date text followed by 13 blanks: MM/DD/YYYY gives 23 bytes and YYYYMMDD gives 21, plus
  // the zero.
  char AFECHA[24];
  char ACODIGOCTEPROV[31];
  char ACODIGOAGENTE[31];
  char AREFERENCIA[21];
  // Payments built in sdk/PagosSdk.cpp set this to kSistemaOrigenPago.
  std::int32_t ASISTEMAORIGEN;
  std::int32_t AAFECTA;
  double AGASTO1;
  double AGASTO2;
  double AGASTO3;
};

// Line record for fAltaMovimiento. The char arrays end at byte 141, so two padding bytes put
// aConsecutivo at 144, and four bytes after it round the size up to 152, a multiple of the
// doubles' 8-byte alignment.
struct TRegMovimiento {
  double aUnidades;
  double aCosto;
  double aPrecio;
  // Four bytes of text, three characters and the zero, right after the three doubles at offset 24.
  char aOculto[4];
  char aCodProdSer[31];
  char aCodAlmacen[31];
  char aReferencia[21];
  char aCodClasificacion[31];
  std::int32_t aConsecutivo;
};

// Serial, lot or customs data for fAltaMovimientoSeriesCapas. The text arrays run unaligned from
// 16 to 301, and two trailing padding bytes make the size 304.
struct TSeriesCapas {
  // Serials ignore AUNIDADES, which counts only for a lot or customs layer, and our library stores
  // an ATIPOCAMBIO of 0 as 1.
  double AUNIDADES;
  double ATIPOCAMBIO;
  // A non-empty ASERIES makes our library record one serial number rather than a layer.
  char ASERIES[31];
  char APEDIMENTO[61];
  char AAGENCIA[61];
  // Our library stores an empty date text here as no date.
  char AFECHAPEDIMENTO[24];
  char ANUMEROLOTE[61];
  char AFECHAFABRICACION[24];
  char AFECHACADUCIDAD[24];
};

#pragma pack(push, 4)
// Document key for fSaldarDocumento and fBorrarAsociacion. Under pack(4), afolio is aligned to 4
// rather than 8: the code and series fill bytes 0 to 42, reservado takes byte 43, afolio sits at
// 44 and the size is 52, where natural alignment would give 48 and 56.
struct tLlaveDocto {
  char ACODCONCEPTO[31];
  char ASERIE[12];
  // Named filler byte, left at zero when the key is built through RegistroVacio.
  char reservado;
  double afolio;
};
#pragma pack(pop)

// The expected offsets follow from the field sizes: 48 + 31 = 79 for ASERIE, 79 + 12 = 91 for
// AFECHA, then 91 + 24 = 115, 115 + 31 = 146 and 146 + 31 = 177.
static_assert(sizeof(TDocumento) == 232);
static_assert(offsetof(TDocumento, ANUMMONEDA) == 8 && offsetof(TDocumento, ATIPOCAMBIO) == 16);
static_assert(offsetof(TDocumento, ACODCONCEPTO) == 48 && offsetof(TDocumento, ASERIE) == 79);
static_assert(offsetof(TDocumento, AFECHA) == 91 && offsetof(TDocumento, ACODIGOCTEPROV) == 115);
static_assert(offsetof(TDocumento, ACODIGOAGENTE) == 146 && offsetof(TDocumento, AREFERENCIA) == 177);
// AREFERENCIA ends at 177 + 21 = 198, which rounds up to 200 for the 32-bit ASISTEMAORIGEN, and
// 200 + 4 + 4 = 208 is already 8-aligned for AGASTO1.
static_assert(offsetof(TDocumento, ASISTEMAORIGEN) == 200 && offsetof(TDocumento, AAFECTA) == 204);
static_assert(offsetof(TDocumento, AGASTO1) == 208 && offsetof(TDocumento, AGASTO3) == 224);

// Movement offsets: 28 + 31 = 59, 59 + 31 = 90, 90 + 21 = 111, and 111 + 31 = 142 rounded up to
// 144.
static_assert(sizeof(TRegMovimiento) == 152);
static_assert(offsetof(TRegMovimiento, aOculto) == 24 && offsetof(TRegMovimiento, aCodProdSer) == 28);
static_assert(offsetof(TRegMovimiento, aCodAlmacen) == 59 && offsetof(TRegMovimiento, aReferencia) == 90);
static_assert(offsetof(TRegMovimiento, aCodClasificacion) == 111 && offsetof(TRegMovimiento, aConsecutivo) == 144);

// 16 + 31 = 47, 47 + 61 = 108, 108 + 61 = 169, 169 + 24 = 193, 193 + 61 = 254, 254 + 24 = 278, and
// 278 + 24 = 302 rounded up to 304.
static_assert(sizeof(TSeriesCapas) == 304);
static_assert(offsetof(TSeriesCapas, ASERIES) == 16 && offsetof(TSeriesCapas, APEDIMENTO) == 47);
static_assert(offsetof(TSeriesCapas, AAGENCIA) == 108 && offsetof(TSeriesCapas, AFECHAPEDIMENTO) == 169);
static_assert(offsetof(TSeriesCapas, ANUMEROLOTE) == 193 && offsetof(TSeriesCapas, AFECHAFABRICACION) == 254);
static_assert(offsetof(TSeriesCapas, AFECHACADUCIDAD) == 278);

static_assert(sizeof(tLlaveDocto) == 52);
static_assert(offsetof(tLlaveDocto, ASERIE) == 31 && offsetof(tLlaveDocto, afolio) == 44);

}  // namespace quorvex::sdk

// The entry points, as the library exports them (C linkage, so that a library
// from any compiler can stand in). Every one but fError answers 0 for success
// or a code whose text fError writes. The X-macro lists them once, in the
// order the bridge looks them up.
extern "C" {
using fSetNombrePAQ_t = int (*)(const char* aSistema);
using fInicioSesionSDK_t = int (*)(const char* aUsuario, const char* aPassword);
using fInicioSesionSDKCONTPAQi_t = int (*)(const char* aUsuario, const char* aPassword);
using fAbreEmpresa_t = int (*)(const char* aDirectorioEmpresa);
using fError_t = void (*)(int aNumError, char* aMensaje, int aLen);
using fInicializaSDK_t = int (*)();
using fTerminaSDK_t = int (*)();
using fCierraEmpresa_t = int (*)();
using fAltaDocumento_t = int (*)(int* aIdDocumento, quorvex::sdk::TDocumento* aDocumento);
using fAltaDocumentoCargoAbono_t = int (*)(quorvex::sdk::TDocumento* aDocumento);
using fSaldarDocumento_t = int (*)(quorvex::sdk::tLlaveDocto* aDoctoaPagar, quorvex::sdk::tLlaveDocto* aDoctoPago,
                                   double aImporte, int aIdMoneda, const char* aFecha);
using fBorrarAsociacion_t = int (*)(quorvex::sdk::tLlaveDocto* aDoctoaPagar, quorvex::sdk::tLlaveDocto* aDoctoPago);
using fSiguienteFolio_t = int (*)(const char* aCodigoConcepto, char* aSerie, double* aFolio);
using fAltaMovimiento_t = int (*)(int aIdDocumento, int* aIdMovimiento, quorvex::sdk::TRegMovimiento* aMovimiento);
using fAltaMovimientoSeriesCapas_t = int (*)(int aIdMovimiento, quorvex::sdk::TSeriesCapas* aSeriesCapas);
using fAltaMovimientoCaracteristicas_t = int (*)(int aIdMovimiento, int aIdUnidad, int* aIdMovimientoCaracteristica);
using fSetDatoMovimiento_t = int (*)(const char* aCampo, const char* aValor);
using fGuardaMovimiento_t = int (*)();
using fDesbloqueaDocumento_t = int (*)();
using fSetDatoDocumento_t = int (*)(const char* aCampo, const char* aValor);
using fBuscarDocumento_t = int (*)(const char* aCodConcepto, const char* aSerie, const char* aFolio);
using fBuscarIdDocumento_t = int (*)(int aIdDocumento);
using fBuscaIdProducto_t = int (*)(int aIdProducto);
using fGuardaDocumento_t = int (*)();
using fEditarDocumento_t = int (*)();
using fBorraDocumento_t = int (*)();
using fCancelaDocumento_t = int (*)();
using fCancelaDoctoInfo_t = int (*)(const char* aPassword);
using fAltaMovimientoCaracteristicas_Param_t = int (*)(const char* aIdMovimiento, const char* aIdUnidad,
                                                       char* aIdMovimientoCaracteristica);
using fBuscarIdMovimiento_t = int (*)(int aIdMovimiento);
using fEditarMovimiento_t = int (*)();
}

// Expands X 31 times, once per export. A new export needs both an alias above and an entry here,
// and the last entry carries no backslash.
#define QUORVEX_ENTRADAS_SDK(X)                                                                                     \
  X(fSetNombrePAQ)                                                                                                  \
  X(fInicioSesionSDK)                                                                                               \
  X(fInicioSesionSDKCONTPAQi)                                                                                       \
  X(fAbreEmpresa)                                                                                                   \
  X(fError)                                                                                                         \
  X(fInicializaSDK)                                                                                                 \
  X(fTerminaSDK)                                                                                                    \
  X(fCierraEmpresa)                                                                                                 \
  X(fAltaDocumento)                                                                                                 \
  X(fAltaDocumentoCargoAbono)                                                                                       \
  X(fSaldarDocumento)                                                                                               \
  X(fBorrarAsociacion)                                                                                              \
  X(fSiguienteFolio)                                                                                                \
  X(fAltaMovimiento)                                                                                                \
  X(fAltaMovimientoSeriesCapas)                                                                                     \
  X(fAltaMovimientoCaracteristicas)                                                                                 \
  X(fSetDatoMovimiento)                                                                                             \
  X(fGuardaMovimiento)                                                                                              \
  X(fDesbloqueaDocumento)                                                                                           \
  X(fSetDatoDocumento)                                                                                              \
  X(fBuscarDocumento)                                                                                               \
  X(fBuscarIdDocumento)                                                                                             \
  X(fBuscaIdProducto)                                                                                               \
  X(fGuardaDocumento)                                                                                               \
  X(fEditarDocumento)                                                                                               \
  X(fBorraDocumento)                                                                                                \
  X(fCancelaDocumento)                                                                                              \
  X(fCancelaDoctoInfo)                                                                                              \
  X(fAltaMovimientoCaracteristicas_Param)                                                                           \
  X(fBuscarIdMovimiento)                                                                                            \
  X(fEditarMovimiento)
