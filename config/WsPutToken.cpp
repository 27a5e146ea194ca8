#include "config/WsPutToken.h"

#include "core/Registro.h"
#include "core/Token.h"

namespace quorvex {

DestinoSoap DestinoDirectorio(LimitesHttp limites) {
  const auto valores = LeeDatosRegestry({"RutaToken", "ArchivoCA"});
  return {.direccion = valores[0].empty() ? kRutaTokenFija : valores[0], .archivoCA = valores[1], .limites = limites};
}

wsPutTokenSoap::wsPutTokenSoap(DestinoSoap destino) : destino_(std::move(destino)) {}

bool wsPutTokenSoap::PutToken(const std::string& licencia, const std::string& IP, const std::string& puerto,
                              const std::string& token) const {
  const ResultadoSoap resultado = LlamaSoap(destino_, kEspacioDirectorio, "PutToken",
                                            {{"licencia", licencia}, {"IP", IP}, {"puerto", puerto}, {"token", token}});
  return resultado.Texto() == "true";
}

}  // namespace quorvex
