#include "hosting/http/ServidorHttps.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Bitacora.h"
#include "hosting/http/Admision.h"
#include "hosting/http/ColaLlamadas.h"
#include "hosting/http/ConexionHttps.h"
#include "hosting/http/ContextoTls.h"
#include "hosting/http/Plazos.h"
#include "hosting/http/TurnosIo.h"

namespace quorvex {

namespace net = boost::asio;
namespace beast = boost::beast;

namespace {

using tcp = net::ip::tcp;

// Refused connections leave a trail in the log, at this rate at most.
constexpr std::size_t kRechazosPorMinuto = 10;

// Descriptors kept for what is not a connection: logs, the configuration
// store, outside services, the idle reserve's connections; and two for each
// connection a session keeps (the database file and its log).
constexpr rlim_t kDescriptoresFijos = 256;
rlim_t DescriptoresReservados(std::size_t conexionesRetenidas) {
  return kDescriptoresFijos + 2 * static_cast<rlim_t>(conexionesRetenidas);
}

// How often the server looks whether a spike of connections or sessions has
// passed, and how far the count must have fallen from its peak for the freed
// memory to be handed back to the system.
constexpr auto kPeriodoMemoria = std::chrono::seconds(10);
constexpr std::size_t kCaidaConexiones = 256;
constexpr std::size_t kCaidaSesiones = 1000;

// Every connection is a descriptor; the default soft limit would refuse
// callers long before the memory or the threads run short. Answers how many
// connections the limit leaves room for besides `reservados`.
std::size_t ElevaLimiteDescriptores(rlim_t reservados) {
  rlimit limite{};
  if (getrlimit(RLIMIT_NOFILE, &limite) != 0) return kMaxConexiones;
  const rlim_t deseado = limite.rlim_max == RLIM_INFINITY ? rlim_t{1 << 20} : limite.rlim_max;
  if (limite.rlim_cur < deseado) {
    limite.rlim_cur = deseado;
    if (setrlimit(RLIMIT_NOFILE, &limite) != 0) getrlimit(RLIMIT_NOFILE, &limite);
  }
  return limite.rlim_cur > 2 * reservados ? limite.rlim_cur - reservados : limite.rlim_cur / 2;
}

void Escucha(tcp::acceptor& aceptador, unsigned short puerto) {
  const tcp::endpoint extremo(tcp::v4(), puerto);
  beast::error_code error;
  aceptador.open(extremo.protocol(), error);
  if (!error) aceptador.set_option(net::socket_base::reuse_address(true), error);
  if (!error) aceptador.bind(extremo, error);
  if (!error) aceptador.listen(net::socket_base::max_listen_connections, error);
  if (error == net::error::address_in_use)
    throw std::runtime_error("El puerto " + std::to_string(puerto) + " se encuentra ocupado");
  if (error) throw std::runtime_error("No se pudo abrir el puerto " + std::to_string(puerto) + ": " + error.message());
}

}  // namespace

// Everything that exists only while the server is active.
struct ServidorHttps::Marcha {
  Marcha(const OpcionesServidor& opciones, const TransporteRest& rest, SesionesRest& todas, unsigned short puerto,
         std::size_t conexionesPosibles)
      : admision(opciones.redesPermitidas, std::min(opciones.maxConexiones, conexionesPosibles),
                 opciones.maxConexionesPorCliente, [this](std::size_t abiertas) { turnos.Abiertas(abiertas); }),
        interrupcion(opciones.limiteSentencia),
        tls(CreaContextoTls(opciones.directorio / kArchivoCertificado, opciones.directorio / kArchivoLlavePrivada,
                            opciones.cifradosTls)),
        aceptador(io),
        reintento(io),
        reloj(io),
        depuracion(io),
        memoria(io),
        sesiones(todas),
        periodoDepuracion(std::clamp<std::chrono::milliseconds>(opciones.caducidadSesion / 2, std::chrono::seconds(1),
                                                                std::chrono::minutes(1))) {
    Escucha(aceptador, puerto);
    trabajadores.emplace(std::max(1u, opciones.hilosMetodos));
    baseDatos.emplace(trabajadores->get_executor(), interrupcion, opciones.hilosMetodos, opciones.llamadasPorCliente,
                      std::max(1u, opciones.hilosIo) - 1, &turnos);
    entorno = {.baseDatos = &*baseDatos,
               .rest = &rest,
               .puerto = aceptador.local_endpoint().port(),
               .limiteEncabezado = opciones.limiteEncabezado,
               .limiteCuerpo = opciones.limiteCuerpo,
               .esperaPeticion = opciones.esperaPeticion,
               .plazos = &plazos};
  }

  // Stops in this order: the statements of the method calls still running
  // are interrupted, so that the calls end and give their threads back; then
  // the I/O threads and the workers, dropping the calls still waiting; then
  // the connections and the listener with the I/O context.
  ~Marcha() {
    interrupcion.Interrumpe();
    io.stop();
    turnos.Detiene();
    for (auto& hilo : hilos) hilo.join();
    trabajadores->stop();
    trabajadores->join();
    baseDatos.reset();
    trabajadores.reset();
  }

  void Arranca(unsigned hilosIo) {
    Acepta();
    ProgramaReloj();
    ProgramaDepuracion();
    ProgramaMemoria();
    for (unsigned i = 0; i < std::max(1u, hilosIo); ++i) hilos.emplace_back([this] { CorreIo(); });
  }

  void Acepta() {
    aceptador.async_accept(net::make_strand(io), [this](beast::error_code error, SocketConexion socket) {
      if (error == net::error::operation_aborted) return;
      if (error) {
        // Out of descriptors, for instance: try again shortly instead of spinning.
        reintento.expires_after(std::chrono::milliseconds(50));
        reintento.async_wait([this](beast::error_code e) {
          if (!e) Acepta();
        });
        return;
      }
      const auto remoto = socket.remote_endpoint(error);
      auto ficha = error ? nullptr : admision.Admite(remoto.address());
      if (!ficha) {
        // Refused at once: closed before TLS, the caller sees the end of the
        // connection instead of waiting for a handshake that never comes.
        if (!error) RegistraRechazo(remoto.address());
        socket.close(error);
        return Acepta();
      }
      // A streamed answer goes out as several writes; without this the later
      // ones wait for the client's delayed acknowledgement (40 ms).
      socket.set_option(tcp::no_delay(true), error);
      std::make_shared<ConexionHttps>(std::move(socket), tls, entorno, std::move(ficha))->Inicia();
      Acepta();
    });
  }

  void RegistraRechazo(const net::ip::address& direccion) {
    rechazos.Escribe("Conexión rechazada de " + direccion.to_string() +
                     " (fuera de las redes permitidas o sobre el límite de conexiones)");
  }

  void ProgramaReloj() {
    reloj.expires_after(std::chrono::seconds(1));
    reloj.async_wait([this](beast::error_code error) {
      if (error) return;
      plazos.Avanza();
      ProgramaReloj();
    });
  }

  void ProgramaDepuracion() {
    depuracion.expires_after(periodoDepuracion);
    depuracion.async_wait([this](beast::error_code error) {
      if (error) return;
      sesiones.Depura();
      ProgramaDepuracion();
    });
  }

  // After a spike the allocator keeps the freed pages of the connections and
  // sessions that ended; once the count has fallen well below its peak they go
  // back to the system.
  void ProgramaMemoria() {
    memoria.expires_after(kPeriodoMemoria);
    memoria.async_wait([this](beast::error_code error) {
      if (error) return;
      const std::size_t picoConexiones = admision.TomaPico();
      const std::size_t sesionesAhora = sesiones.Cantidad();
      picoSesiones = std::max(picoSesiones, sesionesAhora);
      if (picoConexiones >= admision.Abiertas() + kCaidaConexiones || picoSesiones >= sesionesAhora + kCaidaSesiones) {
        malloc_trim(0);
        picoSesiones = sesionesAhora;
      }
      ProgramaMemoria();
    });
  }

  void CorreIo() {
    for (;;) {
      try {
        turnos.Corre();
        return;
      } catch (const std::exception& e) {
        Bitacora(std::string("Error en el servidor HTTPS: ") + e.what());
      }
    }
  }

  Admision admision;
  db::Interrupcion interrupcion;
  BitacoraLimitada rechazos{kRechazosPorMinuto, std::chrono::minutes(1)};
  net::ssl::context tls;
  Plazos plazos;        // outlives the connections, which go with the I/O context
  TurnosIo turnos{io};  // told of the connections that close as the context goes
  net::io_context io;
  tcp::acceptor aceptador;
  net::steady_timer reintento;
  net::steady_timer reloj;
  net::steady_timer depuracion;
  net::steady_timer memoria;
  SesionesRest& sesiones;
  std::size_t picoSesiones = 0;  // only on the memory timer
  std::chrono::milliseconds periodoDepuracion;
  std::optional<net::thread_pool> trabajadores;
  std::optional<ColaLlamadas> baseDatos;
  EntornoConexiones entorno{};
  std::vector<std::thread> hilos;
};

ServidorHttps::ServidorHttps(OpcionesServidor opciones)
    : opciones_(std::move(opciones)),
      sesiones_(opciones_.caducidadSesion, &std::chrono::steady_clock::now, opciones_.conexionesRetenidas,
                opciones_.maxSesiones),
      rest_(sesiones_, opciones_.presupuestoTabla, opciones_.buscaMetodo) {}

ServidorHttps::~ServidorHttps() { Detiene(); }

void ServidorHttps::Start(unsigned short puerto) {
  std::lock_guard bloqueo(control_);
  if (marcha_) return;
  const std::size_t conexionesPosibles =
      ElevaLimiteDescriptores(DescriptoresReservados(opciones_.conexionesRetenidas));
  auto marcha = std::make_unique<Marcha>(opciones_, rest_, sesiones_, puerto, conexionesPosibles);
  marcha->Arranca(opciones_.hilosIo);
  marcha_ = std::move(marcha);
}

void ServidorHttps::Detiene() {
  std::lock_guard bloqueo(control_);
  if (!marcha_) return;
  marcha_.reset();
  sesiones_.TerminaTodas();
}

bool ServidorHttps::Activo() const {
  std::lock_guard bloqueo(control_);
  return marcha_ != nullptr;
}

unsigned short ServidorHttps::Puerto() const {
  std::lock_guard bloqueo(control_);
  return marcha_ ? marcha_->entorno.puerto : 0;
}

void ServidorHttps::TerminateThreads() { sesiones_.TerminaTodas(); }

}  // namespace quorvex
