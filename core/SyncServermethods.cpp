#include "core/SyncServermethods.h"

#include <chrono>
#include <span>
#include <thread>
#include <vector>

#include "core/Bitacora.h"
#include "core/Registro.h"
#include "core/Terminacion.h"
#include "core/Token.h"
#include "core/Version.h"
#include "db/Interrupcion.h"

namespace quorvex {

namespace {

// Master codes that obtain the current token without one.
constexpr std::string_view kCodigosMaestros[] = {"Rq4TmZw8Lc", "Garnet58"};

// "Congelado" and the company connection's values: a token check reads the
// store once.
const std::vector<std::string> kValoresValidacion = [] {
  std::vector<std::string> nombres{"Congelado"};
  nombres.insert(nombres.end(), Empresa::kValoresConexion.begin(), Empresa::kValoresConexion.end());
  return nombres;
}();

// An administrator holds every token check while "Congelado" is "S"; a
// server that stops does not wait for it. The values of kValoresValidacion
// once it is not, valid until the thread's next check; nullptr: the check was
// given up. Read into the same strings each time: copied afresh, they were
// an allocation or two on every call.
const std::vector<std::string>* EsperaDescongelado() {
  thread_local std::vector<std::string> valores;
  for (;;) {
    LeeDatosRegestry(kValoresValidacion, valores);
    if (valores.front() != "S") return &valores;
    if (db::EjecucionInterrumpida()) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// A flood of refused tokens leaves a trail, not a full disk.
void AnotaTokenRechazado(const std::string& pValue) {
  static BitacoraLimitada rechazados(10, std::chrono::minutes(1));
  constexpr std::size_t kMostrado = 12;  // the access token and the system type, not the whole text
  rechazados.Escribe("Token rechazado" + (LlamadorActual().empty() ? "" : " de " + LlamadorActual()) + ": " +
                     pValue.substr(0, kMostrado));
}

void AseguraToken() {
  if (TokenAcceso::Global().token1().empty()) TimerTokenTimer();
}

}  // namespace

TServerMethodsSync::TServerMethodsSync() = default;
TServerMethodsSync::~TServerMethodsSync() = default;

bool TServerMethodsSync::ValidaToken(const std::string& pValue) {
  if (enLlamada_ && !tokenAceptado_.empty() && pValue == tokenAceptado_) return true;
  const auto valores = EsperaDescongelado();
  if (!valores) return false;
  const TextoToken texto = LeeTextoToken(pValue);
  if (!TokenAcceso::Global().Acepta(texto.acceso)) {
    AnotaTokenRechazado(pValue);
    return false;
  }
  empresa_.ApuntaStringConeccion(texto.empresa.empty() ? "1" : texto.empresa, texto.tipoSistema,
                                 std::span(*valores).subspan(1));
  if (enLlamada_) tokenAceptado_ = pValue;
  return true;
}

std::int32_t TServerMethodsSync::VersionSync(const std::string& Token) {
  return ValidaToken(Token) ? VersionContpaq() : 0;
}

std::string TServerMethodsSync::DameToken() {
  AseguraToken();
  return TokenAcceso::Global().token1();
}

std::string TServerMethodsSync::ValidaIP(const std::string& Token, const std::string& pValue) {
  AseguraToken();
  for (auto codigo : kCodigosMaestros)
    if (Token == codigo) return TokenAcceso::Global().token1();
  return ValidaToken(Token) ? pValue : std::string();
}

bool TServerMethodsSync::TerminaAplicacion(const std::string& Token) {
  if (LeeDatoRegestry("Congelado") == "S") GuardaDatoRegestry("Congelado", "N");
  if (!ValidaToken(Token)) return false;
  SolicitaTerminacion();
  return true;
}

}  // namespace quorvex
