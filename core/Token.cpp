/*
 * Keeps the process-wide pair of access tokens and reads the token text that callers send.
 * LeeTextoToken splits that text by position, and TokenAcceso guards its two tokens with one
 * mutex, so Acepta, the readers and Rota can run on different threads. Each timer tick runs
 * TimerTokenTimer. It rotates first, then hands the new current token to the registration hook
 * installed with FijaEnganchesToken, then runs the keep-alive hook. Each step's exceptions are
 * caught and logged on their own.
 */
#include "core/Token.h"

#include <charconv>
#include <exception>

#include "base/Utiles.h"
#include "core/Bitacora.h"
#include "core/Enganche.h"
#include "core/Registro.h"

namespace quorvex {

namespace {

// A Comercial Pro database name ends in a number such as "001" that the
// company name does not carry.
void AcortaEmpresaComercialPro(std::string& empresa) {
  // Worked case: "Ventas001" has the tail "001", which parses to 1, so the name becomes "Ventas".
  // The tails "000", "-01" and "a01" leave the name as it is.
  if (empresa.size() < 3) return;
  std::string_view cola(empresa.data() + empresa.size() - 3, 3);
  // std::from_chars rejects a leading '+', so it is skipped here, and "x+12" still loses all three
  // characters.
  if (cola.front() == '+') cola.remove_prefix(1);
  int numero = 0;
  auto [fin, error] = std::from_chars(cola.data(), cola.data() + cola.size(), numero);
  if (error == std::errc{} && fin == cola.data() + cola.size() && numero > 0) empresa.resize(empresa.size() - 3);
}

Enganche<EnganchesToken> gEnganches;

}  // namespace

TextoToken LeeTextoToken(std::string_view pValue) {
  TextoToken t;
  t.acceso = std::string(pValue.substr(0, 9));
  if (pValue.size() >= 10 && pValue[9] >= '0' && pValue[9] <= '9')
    t.tipoSistema = static_cast<TipoSistema>(pValue[9] - '0');
  if (pValue.size() > 10) t.empresa = std::string(Recorta(pValue.substr(10, 100)));
  if (t.tipoSistema == TipoSistema::ComercialPro) AcortaEmpresaComercialPro(t.empresa);
  return t;
}

TokenAcceso& TokenAcceso::Global() {
  static TokenAcceso instancia;
  return instancia;
}

std::string TokenAcceso::token1() const {
  std::lock_guard lock(mutex_);
  return token1_;
}

std::string TokenAcceso::Token2() const {
  std::lock_guard lock(mutex_);
  return token2_;
}

bool TokenAcceso::Acepta(std::string_view acceso) const {
  std::lock_guard lock(mutex_);
  // Empty tokens never match, so nothing is accepted before the first rotation or Fija.
  return (!token1_.empty() && acceso == token1_) || (!token2_.empty() && acceso == token2_);
}

// Example: r = 42 gives "42999999999", which is cut to "429999999".
std::string TokenAcceso::DeNumero(unsigned long long r) { return (std::to_string(r) + "999999999").substr(0, 9); }

unsigned long long TokenAcceso::Sorteo() {
  return std::uniform_int_distribution<unsigned long long>(0, 999'999'998)(generador_);
}

void TokenAcceso::Rota() {
  std::lock_guard lock(mutex_);
  token2_ = token1_;
  token1_ = DeNumero(Sorteo());
  if (token2_.empty()) token2_ = std::to_string(Sorteo());
}

void TokenAcceso::Fija(std::string actual, std::string anterior) {
  std::lock_guard lock(mutex_);
  token1_ = std::move(actual);
  token2_ = std::move(anterior);
}

void FijaEnganchesToken(EnganchesToken enganches) { gEnganches.Fija(std::move(enganches)); }

void RegistraToken() {
  const std::string token = TokenAcceso::Global().token1();
  const EnganchesToken enganches = gEnganches.Lee();
  if (token.empty() || !enganches.registra) return;
  try {
    enganches.registra(token);
  } catch (const std::exception& e) {
    // The token stays in force; the next tick registers again.
    Bitacora(std::string("Error al registrar el token: ") + e.what());
  }
}

void TimerTokenTimer() {
  TokenAcceso::Global().Rota();
  try {
    // A failure here is logged, and the tick goes on to registration.
    if (LeeDatoRegestry("RutaToken").empty()) GuardaDatoRegestry("RutaToken", kRutaTokenFija);
  } catch (const std::exception& e) {
    Bitacora(std::string("Error al guardar RutaToken: ") + e.what());
  }
  RegistraToken();
  const EnganchesToken enganches = gEnganches.Lee();
  if (!enganches.mantenSDK) return;
  try {
    enganches.mantenSDK();
  } catch (const std::exception& e) {
    Bitacora(std::string("Error al mantener el SDK: ") + e.what());
  }
}

}  // namespace quorvex
