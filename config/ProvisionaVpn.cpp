/*
 * Finds the openvpn program and asks the directory for the installation's certificate name and
 * profile address. It downloads the profile over HTTPS into the configured folder, beside a shell
 * start script, then starts the client detached and polls for the VPN address it stores as
 * "IpFija". ArrancaVPN is shared by provisioning and by IniciaVPN at server start. The program is
 * resolved before any outside call, so a missing program costs no network traffic.
 */
#include "config/ProvisionaVpn.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "config/ArchivoEnCarpeta.h"
#include "config/WsPutToken.h"
#include "core/Bitacora.h"
#include "core/LanzaPrograma.h"
#include "core/Registro.h"
#include "core/Texto.h"

namespace quorvex {

namespace {

namespace fs = std::filesystem;

// Stored and reported when the client gets no address in time: "IpFija" then
// stands for whatever VPN address the machine has later (config/IpPublica.h).
constexpr const char* kIpVPNPendiente = "172.16.0.0";

// The profile and the certificate's copy carry the installation's keys.
constexpr fs::perms kSoloDueno = fs::perms::owner_read | fs::perms::owner_write;
// Start-script permissions: the owner may write, and everyone may read and run it (0755).
constexpr fs::perms kEjecutable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;

// Needs both a regular file and execute access for this process; a missing path yields false
// through the error_code instead of throwing.
bool Ejecutable(const fs::path& programa) {
  std::error_code error;
  return fs::is_regular_file(programa, error) && ::access(programa.c_str(), X_OK) == 0;
}

std::string Perfil(const OpcionesVpn& opciones) { return opciones.ArchivoOVPN + ".ovpn"; }

// The client on the profile, from the profile's folder, logging to the system
// log under the profile's name.
std::vector<std::string> ComandoInicioVPN(const OpcionesVpn& opciones, const fs::path& programa) {
  // With ArchivoOVPN "sitio" and the default folder this gives: openvpn --cd /etc/openvpn/client
  // --config sitio.ovpn --syslog sitio, where the profile is named relative to the --cd folder.
  return {programa.string(), "--cd",     opciones.carpeta.string(), "--config",
          Perfil(opciones),  "--syslog", opciones.ArchivoOVPN};
}

// One argument as the POSIX shell reads it back unchanged.
std::string ComillasShell(std::string_view argumento) {
  std::string r = "'";
  // Each embedded quote becomes '\'' (close, escaped quote, reopen): it's becomes 'it'\''s'.
  for (const char c : argumento) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// The same start as ComandoInicioVPN, for the operator to run or read.
std::string GuionInicio(const std::vector<std::string>& comando) {
  // exec replaces the shell with the client, so the script's process becomes the client itself.
  std::string guion = "#!/bin/sh\nexec";
  for (const std::string& argumento : comando) guion += ' ' + ComillasShell(argumento);
  return guion + '\n';
}

// The profile, over HTTPS only, verified as every outside call is.
std::string DescargaPerfil(const std::string& direccion, const DestinoSoap& directorio) {
  const RespuestaHttpExterna respuesta = EnviaHttp({
      .direccion = direccion,
      .encabezados = {"Accept: text/html, image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*",
                      "User-Agent: Mozilla/4.0"},
      .archivoCA = directorio.archivoCA,
      .limites = directorio.limites,
      .protocolos = "https",
  });
  // Only status 200 is accepted; any other code raises with the address and the code.
  if (respuesta.estado != 200) throw ErrorServicioExterno(direccion + ": HTTP " + std::to_string(respuesta.estado));
  return respuesta.cuerpo;
}

std::string EsperaIPVPN(const OpcionesVpn& opciones) {
  // The deadline is computed once on the steady clock, so wall-clock changes neither stretch nor
  // cut the wait.
  const auto limite = std::chrono::steady_clock::now() + opciones.esperaIP;
  for (;;) {
    std::string ip = opciones.ipVPN();
    // The lookup comes before the deadline check, so at least one lookup happens even with a zero
    // esperaIP; the last sleep can overrun the deadline by up to intervaloIP.
    if (!ip.empty() || std::chrono::steady_clock::now() >= limite) return ip;
    std::this_thread::sleep_for(opciones.intervaloIP);
  }
}

}  // namespace

OpcionesVpn OpcionesVpnConfiguradas(std::string ArchivoOVPN) {
  const auto valores = LeeDatosRegestry({"CarpetaOpenVPN", "ComandoOpenVPN"});
  OpcionesVpn opciones;
  opciones.ArchivoOVPN = std::move(ArchivoOVPN);
  // An empty "CarpetaOpenVPN" keeps the default folder; "ComandoOpenVPN" is copied as it stands,
  // and empty text means search.
  if (!valores[0].empty()) opciones.carpeta = valores[0];
  opciones.comando = valores[1];
  return opciones;
}

fs::path ProgramaOpenVPN(const OpcionesVpn& opciones) {
  // A configured program that is not executable yields an empty path; the search is not tried
  // then.
  if (!opciones.comando.empty()) return Ejecutable(opciones.comando) ? opciones.comando : fs::path();
  const char* path = std::getenv("PATH");
  // A service's PATH may leave out the system folders where the package puts it.
  std::string carpetas = std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin";
  // The <= visits the last segment, which ends at size(); after it, inicio becomes size()+1 and
  // the loop stops. With PATH "/bin" the candidates are /bin, /usr/sbin and /sbin; an unset PATH
  // leaves an empty first segment, which is skipped.
  for (std::size_t inicio = 0; inicio <= carpetas.size();) {
    const std::size_t fin = std::min(carpetas.find(':', inicio), carpetas.size());
    const std::string carpeta = carpetas.substr(inicio, fin - inicio);
    if (!carpeta.empty() && Ejecutable(fs::path(carpeta) / "openvpn")) return fs::path(carpeta) / "openvpn";
    inicio = fin + 1;
  }
  return {};
}

bool ArrancaVPN(const OpcionesVpn& opciones) {
  // Both early returns give false: ipVPN already reports an address, or the profile file is
  // absent.
  if (!opciones.ipVPN().empty()) return false;
  std::error_code error;
  if (!fs::exists(ArchivoEnCarpeta(opciones.carpeta, Perfil(opciones)), error)) return false;
  const fs::path programa = ProgramaOpenVPN(opciones);
  if (programa.empty()) throw std::runtime_error(kSinOpenVPN);
  LanzaPrograma(ComandoInicioVPN(opciones, programa));
  return true;
}

void IniciaVPN(const OpcionesVpn& opciones) noexcept {
  try {
    // The boolean result is dropped; only exceptions reach the log.
    ArrancaVPN(opciones);
  } catch (const std::exception& e) {
    Bitacora(std::string("No se pudo iniciar la VPN: ") + e.what());
  }
}

ResultadoVpn ProvisionaVpn(const OpcionesVpn& opciones, const std::function<void(const std::string&)>& memo) {
  const fs::path programa = ProgramaOpenVPN(opciones);
  // Checked before the directory is contacted, so SinOpenVPN leaves nothing asked and nothing
  // written.
  if (programa.empty()) {
    memo(kSinOpenVPN);
    memo("Instale el paquete openvpn de la distribución (por ejemplo: apt-get install openvpn)");
    return ResultadoVpn::SinOpenVPN;
  }
  const fs::path perfil = ArchivoEnCarpeta(opciones.carpeta, Perfil(opciones));
  const DestinoSoap directorio = DestinoDirectorio(opciones.limites);
  const std::string id = IdMirantSyncConfigurado();
  BitacoraM(directorio.direccion + "-" + id);
  const ResultadoObtenerCertificadoOvpn certificado =
      wsPutTokenSoap(directorio).ObtenerCertificadoOvpn(kCodigoIntegrador, kClaveIntegrador, id);
  if (!certificado.MensajeError.empty()) {
    memo(certificado.MensajeError);
    return ResultadoVpn::RechazadaPorServicio;
  }
  std::error_code error;
  // The directory has already been asked by this point, yet an existing profile is left untouched;
  // with the error_code overload, a folder that cannot be read counts as no profile.
  if (fs::exists(perfil, error)) {
    memo("El certificado " + certificado.Certificado + " ya se encuentra configurado");
    return ResultadoVpn::YaConfigurada;
  }

  memo(certificado.Certificado);
  // Called only for its check on the certificate name; the returned path is discarded.
  ArchivoEnCarpeta(opciones.carpeta, certificado.Certificado);  // refused before anything is fetched
  const std::string contenido =
      DescargaPerfil(Sustituye("http:", "https:", certificado.UrlCertificadoOvpn), directorio);
  fs::create_directories(opciones.carpeta);
  memo(EscribeEnCarpeta(opciones.carpeta, certificado.Certificado + ".bat", contenido, kSoloDueno).string());
  memo(EscribeEnCarpeta(opciones.carpeta, Perfil(opciones), contenido, kSoloDueno).string());
  memo(EscribeEnCarpeta(opciones.carpeta, opciones.ArchivoOVPN + ".sh",
                        GuionInicio(ComandoInicioVPN(opciones, programa)), kEjecutable)
           .string());
  // The result is ignored: if ipVPN already had an address, nothing starts and the wait below
  // returns that address at once.
  ArrancaVPN(opciones);

  const std::string ip = EsperaIPVPN(opciones);
  // Without an address, the stored value contains "172.16.", which CualEsMiIP later replaces with
  // whatever VPN address the machine then has.
  GuardaDatoRegestry("IpFija", ip.empty() ? kIpVPNPendiente : ip);
  memo("IP Asignada " + (ip.empty() ? std::string(kIpVPNPendiente) : ip));
  if (ip.empty()) {
    // Whole seconds, truncated: 90000 ms prints 90, and 1500 ms prints 1.
    memo("La VPN no obtuvo IP en " + std::to_string(opciones.esperaIP.count() / 1000) +
         " s; el servidor reportará su IP de la VPN en cuanto se conecte");
    return ResultadoVpn::SinDireccion;
  }
  memo("VPN Configurada e iniciada con exito");
  return ResultadoVpn::Configurada;
}

}  // namespace quorvex
