// The documents that callers build for the SDK themselves: a document from
// its record's fields plus free fields, payment and charge documents, and
// the settlement of one document by another.
#include <chrono>
#include <ctime>
#include <vector>

#include "base/Ansi.h"
#include "base/Utiles.h"
#include "core/Bitacora.h"
#include "core/Texto.h"
#include "sdk/MetodosSDKContpaq.h"
#include "sdk/TextosSdk.h"

namespace quorvex {

namespace {

// The origin-system code of payment documents.
constexpr std::int32_t kSistemaOrigenPago = 6;
// What a company that cannot be opened answers for a payment.
constexpr std::int32_t kPagoSinEmpresa = 1;

// A name or value of the free field list: trimmed, without double quotes.
std::string SinComillas(std::string_view pTexto) {
  std::string texto(Recorta(pTexto));
  // Every double quote is removed, inner ones too, so the text "a,b" comes back as a,b and a value
  // can never keep a quote.
  std::erase(texto, '"');
  return texto;
}

// One name=value item of the free field list; valor is empty when the item had no equals sign.
struct CampoLibre {
  std::string nombre, valor;
};

// pTexto split at pDelimitador where it stands outside double quotes; the
// quotes stay in the parts.
std::vector<std::string> DivideFueraDeComillas(std::string_view pTexto, char pDelimitador) {
  // Starts with one empty part, so empty text yields one empty part and each delimiter outside
  // quotes opens a new part: "a,b" split at ',' gives two parts, and a trailing delimiter leaves
  // an empty last part.
  std::vector<std::string> partes(1);
  bool entreComillas = false;
  for (const char c : pTexto) {
    // Each quote flips the state, so a quote left unclosed keeps every later delimiter inside the
    // current part.
    if (c == '"') entreComillas = !entreComillas;
    if (c == pDelimitador && !entreComillas) {
      partes.emplace_back();
    } else {
      partes.back() += c;
    }
  }
  return partes;
}

// The items of "{name=value,...}": braces dropped, split at "," and each item
// at "=" into its name and value (commas and equals signs between double
// quotes stay where they are). An item without a name sets nothing.
std::vector<CampoLibre> CamposLibres(std::string pfSetDDocto) {
  // Braces are removed wherever they stand, inside quoted values too.
  std::erase(pfSetDDocto, '{');
  std::erase(pfSetDDocto, '}');
  std::vector<CampoLibre> campos;
  for (const std::string& item : DivideFueraDeComillas(pfSetDDocto, ',')) {
    const std::vector<std::string> partes = DivideFueraDeComillas(item, '=');
    // Only the first two '=' parts count, so for a=b=c the value is b. For {A="x,y",B} this gives
    // A with x,y and B with an empty value.
    CampoLibre campo{SinComillas(partes[0]), partes.size() < 2 ? "" : SinComillas(partes[1])};
    // Empty items, such as the one an empty list yields or the one between ",,", have no name and
    // are dropped here.
    if (!campo.nombre.empty()) campos.push_back(std::move(campo));
  }
  return campos;
}

// The month of today's local date.
unsigned MesActual() {
  const std::time_t ahora = std::time(nullptr);
  std::tm local{};
  // localtime_r fills in the local broken-down time, and tm_mon runs from 0 to 11, hence the +1:
  // March gives tm_mon 2 and an answer of 3.
  localtime_r(&ahora, &local);
  return static_cast<unsigned>(local.tm_mon + 1);
}

// Month of the calendar day pFecha falls on once cut to whole days; it is compared with MesActual,
// which reads the local clock.
unsigned Mes(db::FechaHora pFecha) {
  return static_cast<unsigned>(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(pFecha)}.month());
}

}  // namespace

// Copies the caller's fields into a zeroed SDK record. Each text code is trimmed and padded with
// blanks to a fixed width before CopiaCampo converts it to ANSI and clips it to its array. pFecha
// is stored as given, so callers pass it already run through CampoFecha.
sdk::TDocumento TFormMetodosSDKContpaq::Registro(const CamposDocumento& c, const std::string& pFecha) {
  auto r = RegistroVacio<sdk::TDocumento>();
  r.AFOLIO = c.AFOLIO;
  r.ANUMMONEDA = c.ANUMMONEDA;
  r.ATIPOCAMBIO = c.ATIPOCAMBIO;
  r.AIMPORTE = c.AIMPORTE;
  r.ADESCUENTODOC1 = c.ADESCUENTODOC1;
  r.ADESCUENTODOC2 = c.ADESCUENTODOC2;
  // 30 characters fill ACODCONCEPTO[31] together with its terminator; "FAC" becomes FAC followed
  // by 27 blanks.
  CopiaCampo(r.ACODCONCEPTO, RellenaCadena(c.ACODCONCEPTO, 30));
  CopiaCampo(r.ASERIE, RellenaCadena(c.ASERIE, 12));
  CopiaCampo(r.AFECHA, pFecha);
  CopiaCampo(r.ACODIGOCTEPROV, RellenaCadena(c.ACODIGOCTEPROV, 30));
  CopiaCampo(r.ACODIGOAGENTE, RellenaCadena(c.ACODIGOAGENTE, 30));
  CopiaCampo(r.AREFERENCIA, RellenaCadena(c.AREFERENCIA, 20));
  r.ASISTEMAORIGEN = c.ASISTEMAORIGEN;
  r.AAFECTA = c.AAFECTA;
  r.AGASTO1 = c.AGASTO1;
  r.AGASTO2 = c.AGASTO2;
  r.AGASTO3 = c.AGASTO3;
  return r;
}

// Builds a document key the same way: the concept code is padded to 30, the series to 11, and the
// folio is copied. The reservado byte stays zero from RegistroVacio.
sdk::tLlaveDocto TFormMetodosSDKContpaq::Llave(const LlaveDocumento& pLlave) {
  auto llave = RegistroVacio<sdk::tLlaveDocto>();
  CopiaCampo(llave.ACODCONCEPTO, RellenaCadena(pLlave.aCodigo, 30));
  CopiaCampo(llave.ASERIE, RellenaCadena(pLlave.aSerie, 11));
  llave.afolio = pLlave.aFolio;
  return llave;
}

// Creates a document, applies the free fields and saves it, then returns a JSON object text built
// from the status strings that were filled. A failed open or a failed creation skips the remaining
// steps; an error in a single free field does not.
std::string TFormMetodosSDKContpaq::SDKMSfAltaDocumento(const std::string& Empresa, const CamposDocumento& c,
                                                        const std::string& pfSetDDocto) {
  // The status strings start as "0", but fGuardaDocto starts empty and becomes "0" only on
  // reaching the save, so an empty fGuardaDocto shows the save was never tried.
  std::string fAbre = "0", fAltaDocumento = "0", items, fGuardaDocto;
  int id = 0;
  Opera("SDKMSfAltaDocumento", 0, [&] {
    if (!AbreEmpresa(Empresa, fAbre)) return 0;
    // The record date is YYYYMMDD followed by 13 blanks, 21 characters; CFECHA is written again
    // below as MM/DD/YYYY.
    auto r = Registro(c, CampoFecha(FechaAMD(c.AFECHA)));
    if (const int codigo = e_.fAltaDocumento(&id, &r); codigo != 0) {
      // A failed creation reports idDocto as 0 instead of whatever the call left in id.
      id = 0;
      ErrorSDK(codigo, c.ACODCONCEPTO + c.ASERIE + c.AREFERENCIA, fAltaDocumento);
      return 0;
    }
    AsignaCampoDocumento("CFECHA", FechaMDA(c.AFECHA));
    for (const CampoLibre& campo : CamposLibres(pfSetDDocto)) {
      std::string error;
      AsignafSetDDocto(campo.nombre, campo.valor, error);
      // Each free field gets a JSON entry under its name: "0" when AsignafSetDDocto left no error
      // text, otherwise that text.
      AgregaDatoJson(items, campo.nombre, error.empty() ? "0" : error);
    }
    fGuardaDocto = "0";
    ErrorSDK(e_.fGuardaDocumento(), c.ACODCONCEPTO + c.ASERIE + c.AREFERENCIA, fGuardaDocto);
    return 0;
  });
  std::string resultado;
  AgregaDatoJson(resultado, "idDocto", std::to_string(id));
  AgregaDatoJson(resultado, "fAbre", fAbre);
  AgregaDatoJson(resultado, "fAltaDocumento", fAltaDocumento);
  // The free field results go in as one object inside an array, which is [{}] when there are none.
  resultado += ",\"fSetdDocto\":[{" + items + "}]";
  AgregaDatoJson(resultado, "fGuardaDocto", fGuardaDocto);
  return "{" + resultado + "}";
}

// Creates a payment or charge document from p. Answers kPagoSinEmpresa when the company does not
// open, the SDK's code when creation fails, and 0 otherwise. The final save's code only goes to
// RegistraError and does not change the answer.
std::int32_t TFormMetodosSDKContpaq::SDKMSfAltaDocumentoCargoAbono(const std::string& Empresa, const PagoPremium& p) {
  return Opera("SDKMSfAltaDocumentoCargoAbono", kPagoSinEmpresa, [&]() -> std::int32_t {
    if (!Abre(Empresa)) return kPagoSinEmpresa;
    BitacoraM("fAltaDocumentoCargoAbono");
    // A payment carries no discounts, agent, expenses nor affect flag.
    const CamposDocumento campos{.AFOLIO = p.AFOLIO,
                                 .ANUMMONEDA = p.ANUMMONEDA,
                                 .ATIPOCAMBIO = p.ATIPOCAMBIO,
                                 .AIMPORTE = p.AIMPORTE,
                                 .ADESCUENTODOC1 = 0,
                                 .ADESCUENTODOC2 = 0,
                                 .ACODCONCEPTO = p.ACODCONCEPTO,
                                 .ASERIE = p.ASERIE,
                                 .AFECHA = p.AFECHA,
                                 .ACODIGOCTEPROV = p.ACODIGOCTEPROV,
                                 .ACODIGOAGENTE = "",
                                 .AREFERENCIA = p.AREFERENCIA,
                                 .ASISTEMAORIGEN = kSistemaOrigenPago,
                                 .AAFECTA = 0,
                                 .AGASTO1 = 0,
                                 .AGASTO2 = 0,
                                 .AGASTO3 = 0};
    // Here the record date is MM/DD/YYYY followed by 13 blanks, 23 characters in AFECHA[24], while
    // SDKMSfAltaDocumento uses YYYYMMDD.
    auto r = Registro(campos, CampoFecha(FechaMDA(p.AFECHA)));
    BitacoraM("fAltaDocumentoCargoAbono " + TextoNumero(p.AFOLIO) + " " + std::to_string(p.ANUMMONEDA) + " " +
              TextoNumero(p.ATIPOCAMBIO) + " " + TextoNumero(p.AIMPORTE) + " " + p.ACODCONCEPTO + " " + p.ASERIE + " " +
              FechaMDA(p.AFECHA) + " " + p.ACODIGOCTEPROV + " " + p.AREFERENCIA);
    // Concept, series and reference together name the document in error records.
    const std::string documento = p.ACODCONCEPTO + p.ASERIE + p.AREFERENCIA;
    if (const int codigo = e_.fAltaDocumentoCargoAbono(&r); codigo != 0) {
      RegistraError(codigo, documento);
      return codigo;
    }
    // CTOTAL and CNETO both take AIMPORTE as shortest decimal text, so 1250.5 becomes "1250.5".
    AsignaCampoDocumento("CTOTAL", TextoNumero(p.AIMPORTE));
    AsignaCampoDocumento("CNETO", TextoNumero(p.AIMPORTE));
    AsignaCampoDocumento("CMETODOPAG", "01");
    // The SDK dates a payment of another month by the record alone.
    if (Mes(p.AFECHA) == MesActual()) AsignaCampoDocumento("CFECHA", FechaMDA(p.AFECHA));
    AsignaCampoDocumento("CMETODOPAG", p.AMETODOPAG);
    AsignaCampoDocumento("CTEXTOEXTRA1", p.pCTEXTOEXTRA1);
    AsignaCampoDocumento("CTEXTOEXTRA2", p.pCTEXTOEXTRA2);
    AsignaCampoDocumento("CTEXTOEXTRA3", p.pCTEXTOEXTRA3);
    AsignaCampoDocumento("COBSERVACION", p.pOBSERVACION);
    AsignaCampoDocumento("CNUMPARCIA", std::to_string(p.ANUMPARCI));
    AsignaCampoDocumento("CCANTPARCI", std::to_string(p.ACANTPARCI));
    RegistraError(e_.fGuardaDocumento(), documento);
    return 0;
  });
}

// Applies aImporte in currency aIdMoneda from the payment aPago to the document aPagar, on aFecha
// sent as MM/DD/YYYY. Both documents are given by keys that Llave builds. The SDK's code passes
// through RegistraError and is returned as is, 0 on success.
std::int32_t TFormMetodosSDKContpaq::SDKMSfSaldarDocumento(const std::string& Empresa, const LlaveDocumento& aPagar,
                                                           const LlaveDocumento& aPago, double aImporte,
                                                           std::int32_t aIdMoneda, db::FechaHora aFecha) {
  return Opera("SDKMSfSaldarDocumento", kSinEmpresaSdk, [&]() -> std::int32_t {
    if (!Abre(Empresa)) return kSinEmpresaSdk;
    BitacoraM("fSaldarDocto");
    sdk::tLlaveDocto pagar = Llave(aPagar), pago = Llave(aPago);
    // The temporary made by FechaMDA lives until the end of the full expression, so the c_str
    // pointer stays valid for the whole call.
    const int codigo = e_.fSaldarDocumento(&pagar, &pago, aImporte, aIdMoneda, FechaMDA(aFecha).c_str());
    RegistraError(codigo, "");
    return codigo;
  });
}

// Removes the association between the two documents, given by the same kind of keys. The SDK's
// code passes through RegistraError and is returned, or kSinEmpresaSdk when the company does not
// open.
std::int32_t TFormMetodosSDKContpaq::SDKMSfBorrarAsociacion(const std::string& Empresa, const LlaveDocumento& aPagar,
                                                            const LlaveDocumento& aPago) {
  return Opera("SDKMSfBorrarAsociacion", kSinEmpresaSdk, [&]() -> std::int32_t {
    if (!Abre(Empresa)) return kSinEmpresaSdk;
    BitacoraM("fSaldarDocto");
    sdk::tLlaveDocto pagar = Llave(aPagar), pago = Llave(aPago);
    const int codigo = e_.fBorrarAsociacion(&pagar, &pago);
    RegistraError(codigo, "");
    return codigo;
  });
}

}  // namespace quorvex
