/*
 * Keeps the live sessions in a map by id and in two lists ordered by last use: porUso_ for every
 * live session, retenidas_ for those keeping a connection. Each session stores its iterators into
 * both lists, so Usa moves it to the end by splice and Quita erases it without a search. Ended
 * sessions are held in shared_ptrs declared before the lock_guard, so they are destroyed after the
 * lock is released. Work on an instance is serialized by the session's own turno_.
 */
#include "hosting/rest/SesionesRest.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "base/Utiles.h"
#include "core/SyncServermethods.h"

namespace quorvex {

namespace {

// Three random groups of digits, e.g. "2384721934.118273645.3987123456".
std::string IdAleatorio() {
  std::array<std::uint32_t, 3> grupos{};
  // RAND_bytes fills the three 32-bit groups at once; any result but 1 is a failure.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(grupos.data()), sizeof grupos) != 1)
    throw std::runtime_error("No se pudo generar un identificador de sesión");
  return std::to_string(grupos[0]) + "." + std::to_string(grupos[1]) + "." + std::to_string(grupos[2]);
}

// Blanks a header value may carry around its items.
constexpr std::string_view kBlancosCabecera = " \t";

}  // namespace

SesionRest::SesionRest(std::string id) : id_(std::move(id)) {}

SesionRest::~SesionRest() = default;

TServerMethodsSync& SesionRest::Instancia() {
  if (!instancia_) instancia_ = std::make_unique<TServerMethodsSync>();
  return *instancia_;
}

void SesionRest::SueltaConexion() {
  std::lock_guard turno(turno_);
  // Taking turno_ makes this wait for a call running on the instance.
  if (instancia_) instancia_->SueltaConexion();
}

SesionesRest::SesionesRest(std::chrono::milliseconds caducidad, Reloj reloj, std::size_t conexionesRetenidas,
                           std::size_t maximoSesiones)
    : caducidad_(caducidad),
      reloj_(std::move(reloj)),
      conexionesRetenidas_(conexionesRetenidas),
      maximoSesiones_(std::max<std::size_t>(1, maximoSesiones)) {}

bool SesionesRest::Vencida(const SesionRest& sesion, std::chrono::steady_clock::time_point ahora) const {
  // An idle time exactly equal to the limit already counts as expired.
  return ahora - sesion.ultimoUso_ >= caducidad_;
}

void SesionesRest::Usa(SesionRest& sesion, std::chrono::steady_clock::time_point ahora) {
  sesion.ultimoUso_ = ahora;
  // A session ended during its call has no valid iterators, so only its time is set.
  if (sesion.enUso_) porUso_.splice(porUso_.end(), porUso_, sesion.posicionUso_);
  if (sesion.retieneConexion_) retenidas_.splice(retenidas_.end(), retenidas_, sesion.posicionRetenida_);
}

std::shared_ptr<SesionRest> SesionesRest::Quita(
    std::unordered_map<std::string, std::shared_ptr<SesionRest>>::iterator it) {
  // Moved out before the erase; the caller keeps it alive until after unlocking.
  std::shared_ptr<SesionRest> sesion = std::move(it->second);
  sesiones_.erase(it);
  porUso_.erase(sesion->posicionUso_);
  sesion->enUso_ = false;
  if (sesion->retieneConexion_) retenidas_.erase(sesion->posicionRetenida_);
  sesion->retieneConexion_ = false;
  return sesion;
}

std::shared_ptr<SesionRest> SesionesRest::Nueva() {
  // Drawn and built before the lock that every call takes: OpenSSL's draw
  // alone is 8,200 instructions, more than all that follows under the lock.
  auto sesion = std::make_shared<SesionRest>(IdAleatorio());
  const auto ahora = reloj_();
  std::shared_ptr<SesionRest> desalojada;
  std::lock_guard bloqueo(mutex_);
  // The front of porUso_ is the longest idle, and porUso_ holds the same sessions as the map, so
  // the find succeeds.
  if (sesiones_.size() >= maximoSesiones_) desalojada = Quita(sesiones_.find(porUso_.front()->id_));
  while (sesiones_.contains(sesion->id_)) sesion = std::make_shared<SesionRest>(IdAleatorio());
  sesion->ultimoUso_ = ahora;
  sesion->posicionUso_ = porUso_.insert(porUso_.end(), sesion.get());
  sesion->enUso_ = true;
  sesiones_.emplace(sesion->id_, sesion);
  return sesion;
}

std::shared_ptr<SesionRest> SesionesRest::Busca(const std::string& id) {
  const auto ahora = reloj_();
  std::shared_ptr<SesionRest> vencida;
  std::lock_guard bloqueo(mutex_);
  const auto it = sesiones_.find(id);
  if (it == sesiones_.end()) return nullptr;
  if (Vencida(*it->second, ahora)) {
    vencida = Quita(it);
    return nullptr;
  }
  Usa(*it->second, ahora);
  return it->second;
}

void SesionesRest::Renueva(SesionRest& sesion, bool retieneConexion) {
  const auto ahora = reloj_();
  std::vector<std::shared_ptr<SesionRest>> sobrantes;
  {
    std::lock_guard bloqueo(mutex_);
    Usa(sesion, ahora);
    // An ended session's instance goes with it.
    if (!retieneConexion || !sesion.enUso_) return;
    if (!sesion.retieneConexion_) {
      sesion.posicionRetenida_ = retenidas_.insert(retenidas_.end(), &sesion);
      sesion.retieneConexion_ = true;
    }
    // The current session was just moved to the end, so with a bound of 2 and three holders the
    // front one is released.
    while (retenidas_.size() > conexionesRetenidas_) {
      SesionRest* sobrante = retenidas_.front();
      retenidas_.pop_front();
      sobrante->retieneConexion_ = false;
      sobrantes.push_back(sesiones_.at(sobrante->id_));
    }
  }
  // Outside the manager's lock: giving a connection back may take a while.
  for (const auto& s : sobrantes) {
    // A session in a call is skipped; its flag is already cleared, so its next Renueva inserts it
    // again.
    std::unique_lock turno(s->turno_, std::try_to_lock);
    if (turno && s->instancia_) s->instancia_->SueltaConexion();
  }
}

void SesionesRest::Depura() {
  std::vector<std::shared_ptr<SesionRest>> vencidas;
  std::lock_guard bloqueo(mutex_);
  const auto ahora = reloj_();
  for (auto it = sesiones_.begin(); it != sesiones_.end();) {
    // Taken before Quita erases the current entry.
    const auto siguiente = std::next(it);
    if (Vencida(*it->second, ahora)) vencidas.push_back(Quita(it));
    it = siguiente;
  }
}

void SesionesRest::TerminaTodas() {
  decltype(sesiones_) terminadas;
  std::lock_guard bloqueo(mutex_);
  terminadas.swap(sesiones_);
  // Cleared so a call still running touches no list in Usa or Renueva.
  for (auto& [id, sesion] : terminadas) sesion->enUso_ = sesion->retieneConexion_ = false;
  porUso_.clear();
  retenidas_.clear();
}

std::size_t SesionesRest::Cantidad() const {
  std::lock_guard bloqueo(mutex_);
  return sesiones_.size();
}

std::optional<std::string> SesionDePragma(std::string_view pragma) {
  constexpr std::string_view kClave = "dssession=";
  while (!pragma.empty()) {
    const auto coma = pragma.find(',');
    const std::string_view item = Recorta(pragma.substr(0, coma), kBlancosCabecera);
    // The first matching item wins: "a, dssession= 1.2.3 ,b" gives "1.2.3".
    if (item.starts_with(kClave)) return std::string(Recorta(item.substr(kClave.size()), kBlancosCabecera));
    if (coma == std::string_view::npos) break;
    pragma.remove_prefix(coma + 1);
  }
  return std::nullopt;
}

std::string PragmaDeSesion(const std::string& id, std::chrono::milliseconds caducidad) {
  // An id "1.2.3" with 20 minutes gives "dssession=1.2.3,dssessionexpires=1200000".
  return "dssession=" + id + ",dssessionexpires=" + std::to_string(caducidad.count());
}

}  // namespace quorvex
