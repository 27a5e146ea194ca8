/*
 * Implements the directory client. Each operation passes the stored destination, the directory
 * namespace, the operation name and its parameters in order to LlamaSoap, then turns the answer
 * into the caller's result: a Boolean read from the answer's text, or a record filled from named
 * members. DestinoDirectorio and IdMirantSyncConfigurado read the configuration store to build the
 * destination and the identifier that the operations are given.
 */
#include "config/WsPutToken.h"

#include "core/Registro.h"
#include "core/Token.h"

namespace quorvex {

namespace {

// The parameters of the installation's requests, in their order.
ParametrosSoap DelIntegrador(const std::string& CodigoIntegrador, const std::string& ClaveIntegrador,
                             const std::string& IdMirantSync) {
  return {{"CodigoIntegrador", CodigoIntegrador}, {"ClaveIntegrador", ClaveIntegrador}, {"IdMirantSync", IdMirantSync}};
}

}  // namespace

DestinoSoap DestinoDirectorio(LimitesHttp limites) {
  // Both values come from one read of the store, indexed in the order asked: [0] is RutaToken and
  // [1] is ArchivoCA.
  const auto valores = LeeDatosRegestry({"RutaToken", "ArchivoCA"});
  // An empty RutaToken falls back to kRutaTokenFija, but an empty ArchivoCA is passed on as it is.
  return {.direccion = valores[0].empty() ? kRutaTokenFija : valores[0], .archivoCA = valores[1], .limites = limites};
}

std::string IdMirantSyncConfigurado() {
  std::string id = LeeDatoRegestry("IdMirantSync");
  if (id.empty()) throw ErrorServicioExterno("Sin \"IdMirantSync\" configurado: el directorio no sabe quién pregunta");
  return id;
}

wsPutTokenSoap::wsPutTokenSoap(DestinoSoap destino) : destino_(std::move(destino)) {}

bool wsPutTokenSoap::PutToken(const std::string& licencia, const std::string& IP, const std::string& puerto,
                              const std::string& token) const {
  const ResultadoSoap resultado = LlamaSoap(destino_, kEspacioDirectorio, "PutToken",
                                            {{"licencia", licencia}, {"IP", IP}, {"puerto", puerto}, {"token", token}});
  // Only the exact text "true" gives true, so "True", "1" or an empty answer all give false.
  return resultado.Texto() == "true";
}

ResultadoObtenerScriptsReporteador wsPutTokenSoap::ObtenerScriptsReporteador(const std::string& CodigoIntegrador,
                                                                             const std::string& ClaveIntegrador,
                                                                             const std::string& IdMirantSync) const {
  const ResultadoSoap r = LlamaSoap(destino_, kEspacioDirectorio, "ObtenerScriptsReporteador",
                                    DelIntegrador(CodigoIntegrador, ClaveIntegrador, IdMirantSync));
  // The members fill the record by position, so this order must follow the struct's declaration
  // order: MensajeError, ComercialPremium, ContabilidadyBancos, Nominas, ComercialPro.
  return {r.Miembro("MensajeError"), r.Miembro("ComercialPremium"), r.Miembro("ContabilidadyBancos"),
          r.Miembro("Nominas"), r.Miembro("ComercialPro")};
}

ResultadoObtenerCertificadoOvpn wsPutTokenSoap::ObtenerCertificadoOvpn(const std::string& CodigoIntegrador,
                                                                       const std::string& ClaveIntegrador,
                                                                       const std::string& IdMirantSync) const {
  const ResultadoSoap r = LlamaSoap(destino_, kEspacioDirectorio, "ObtenerCertificadoOvpn",
                                    DelIntegrador(CodigoIntegrador, ClaveIntegrador, IdMirantSync));
  // This is also positional: MensajeError, Certificado, UrlCertificadoOvpn.
  return {r.Miembro("MensajeError"), r.Miembro("Certificado"), r.Miembro("UrlCertificadoOvpn")};
}

}  // namespace quorvex
