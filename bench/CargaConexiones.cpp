// Many keep-alive TLS connections calling one path, each sending its next
// request as soon as its answer is in, measured only once every connection
// has made its handshake and answered a call. wrk opens its connections
// inside the run it measures: a thousand handshakes took 0.8 to 0.9 s of
// the server's CPU (bench/conexiones.py opening 1,000 connections), a
// seventh of all it spent in a 5 s run at 1,000 connections (5.8 s), and the
// calls of the connections already open waited behind them.
//   bench_carga_conexiones PORT PATH CONNECTIONS THREADS SECONDS [SESSIONS [PID]]
// SESSIONS: a file of REST session ids, one a line ("-": none), spread over
// the threads and sent in turn in the "Pragma" header as bench/sesiones.lua
// does. Prints "resumen: requests/s p99-ms failures" as that script does
// (failures: answers other than 200 and connections lost), then the mean and
// other percentiles, and with PID the server's CPU (user and system) per
// request over the measured seconds.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

enum Fase : int { kCalienta, kMide, kTermina };
std::atomic<int> gFase{kCalienta};
std::atomic<int> gListas{0};       // connections that made their handshake
std::atomic<int> gRespondidas{0};  // connections that had an answer

[[noreturn]] void Falla(const std::string& que) {
  std::fprintf(stderr, "bench_carga_conexiones: %s\n", que.c_str());
  std::exit(1);
}

bool MismoNombre(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The value of a header field, by its name in any case.
std::optional<std::string_view> Campo(std::string_view encabezado, std::string_view nombre) {
  for (std::size_t i = encabezado.find("\r\n"); i != std::string_view::npos;) {
    const std::size_t inicio = i + 2;
    const std::size_t fin = encabezado.find("\r\n", inicio);
    if (fin == std::string_view::npos) break;
    const std::string_view linea = encabezado.substr(inicio, fin - inicio);
    if (const auto dos = linea.find(':'); dos != std::string_view::npos && MismoNombre(linea.substr(0, dos), nombre)) {
      std::string_view valor = linea.substr(dos + 1);
      while (!valor.empty() && valor.front() == ' ') valor.remove_prefix(1);
      return valor;
    }
    i = fin;
  }
  return std::nullopt;
}

// The length of the whole answer at the start of `d` (0 while it is not all
// in) and its status.
std::size_t Completa(std::string_view d, int& estado) {
  const std::size_t fin = d.find("\r\n\r\n");
  if (fin == std::string_view::npos) return 0;
  estado = 0;
  if (d.size() > 12) std::from_chars(d.data() + 9, d.data() + 12, estado);
  const std::string_view encabezado = d.substr(0, fin + 2);
  const std::size_t cuerpo = fin + 4;
  if (const auto largo = Campo(encabezado, "content-length")) {
    std::size_t n = 0;
    std::from_chars(largo->data(), largo->data() + largo->size(), n);
    return d.size() >= cuerpo + n ? cuerpo + n : 0;
  }
  const auto codificacion = Campo(encabezado, "transfer-encoding");
  if (!codificacion || codificacion->find("chunked") == std::string_view::npos) return cuerpo;
  for (std::size_t p = cuerpo;;) {
    const std::size_t linea = d.find("\r\n", p);
    if (linea == std::string_view::npos) return 0;
    std::size_t n = 0;
    std::from_chars(d.data() + p, d.data() + linea, n, 16);
    p = linea + 2;
    if (n == 0) {  // the last chunk, then the trailer's fields up to an empty line
      for (std::size_t f = d.find("\r\n", p);; f = d.find("\r\n", p)) {
        if (f == std::string_view::npos) return 0;
        if (f == p) return f + 2;
        p = f + 2;
      }
    }
    if (d.size() < p + n + 2) return 0;
    p += n + 2;
  }
}

struct Conexion {
  int fd = -1;
  SSL* ssl = nullptr;
  std::string recibido;
  Reloj::time_point inicio;
  bool respondida = false;
  bool escribiendo = false;  // a request waits for room in the socket
  const std::string* peticion = nullptr;
};

class Hilo {
 public:
  Hilo(SSL_CTX* ctx, int puerto, std::vector<std::string> peticiones, int conexiones)
      : ctx_(ctx), puerto_(puerto), peticiones_(std::move(peticiones)), conexiones_(conexiones) {
    latencias_.reserve(1 << 20);
  }

  void Corre() {
    epoll_ = epoll_create1(0);
    if (epoll_ < 0) Falla("epoll_create1");
    for (auto& c : conexiones_) Conecta(c);
    while (gFase.load() == kCalienta && gListas.load() < total_)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (auto& c : conexiones_) Envia(c);
    epoll_event eventos[256];
    while (gFase.load(std::memory_order_relaxed) != kTermina) {
      const int n = epoll_wait(epoll_, eventos, 256, 100);
      for (int i = 0; i < n; ++i) Atiende(*static_cast<Conexion*>(eventos[i].data.ptr), eventos[i].events);
    }
    for (auto& c : conexiones_) Cierra(c);
    close(epoll_);
  }

  static void Total(int total) { total_ = total; }
  const std::vector<std::uint32_t>& Latencias() const { return latencias_; }
  long Fallos() const { return fallos_; }

 private:
  void Conecta(Conexion& c) {
    c.fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_port = htons(static_cast<std::uint16_t>(puerto_));
    destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (c.fd < 0 || connect(c.fd, reinterpret_cast<sockaddr*>(&destino), sizeof destino) != 0)
      Falla("no se pudo conectar al puerto " + std::to_string(puerto_));
    const int uno = 1;
    setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
    c.ssl = SSL_new(ctx_);
    SSL_set_fd(c.ssl, c.fd);
    // All that arrived in one receive instead of a record's header and then its body.
    SSL_set_read_ahead(c.ssl, 1);
    if (SSL_connect(c.ssl) != 1) Falla("el saludo TLS falló");
    if (int banderas = fcntl(c.fd, F_GETFL); fcntl(c.fd, F_SETFL, banderas | O_NONBLOCK) != 0) Falla("fcntl");
    epoll_event evento{EPOLLIN, {.ptr = &c}};
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &evento) != 0) Falla("epoll_ctl");
    gListas.fetch_add(1);
  }

  void Cierra(Conexion& c) {
    if (c.fd < 0) return;
    SSL_free(c.ssl);
    close(c.fd);
    c.fd = -1;
  }

  void Pierde(Conexion& c) {
    ++fallos_;
    Cierra(c);
  }

  void Envia(Conexion& c) {
    c.peticion = &peticiones_[siguiente_];
    siguiente_ = (siguiente_ + 1) % peticiones_.size();
    c.inicio = Reloj::now();
    Escribe(c);
  }

  // The same bytes again after a write that had to wait, as OpenSSL asks.
  void Escribe(Conexion& c) {
    std::size_t escritos = 0;
    if (SSL_write_ex(c.ssl, c.peticion->data(), c.peticion->size(), &escritos) == 1) {
      if (c.escribiendo) Vigila(c, EPOLLIN);
      c.escribiendo = false;
      return;
    }
    if (SSL_get_error(c.ssl, 0) != SSL_ERROR_WANT_WRITE) return Pierde(c);
    if (!c.escribiendo) Vigila(c, EPOLLIN | EPOLLOUT);
    c.escribiendo = true;
  }

  void Vigila(Conexion& c, std::uint32_t que) {
    epoll_event evento{que, {.ptr = &c}};
    epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &evento);
  }

  void Atiende(Conexion& c, std::uint32_t eventos) {
    if (c.fd < 0) return;
    if (c.escribiendo) {
      if (eventos & EPOLLOUT) Escribe(c);
      if (c.fd < 0 || c.escribiendo) return;
    }
    char bloque[16384];
    do {
      std::size_t leidos = 0;
      if (SSL_read_ex(c.ssl, bloque, sizeof bloque, &leidos) != 1) {
        if (SSL_get_error(c.ssl, 0) == SSL_ERROR_WANT_READ) break;
        return Pierde(c);
      }
      c.recibido.append(bloque, leidos);
    } while (SSL_has_pending(c.ssl));
    int estado = 0;
    const std::size_t largo = Completa(c.recibido, estado);
    if (largo == 0) return;
    c.recibido.erase(0, largo);
    if (gFase.load(std::memory_order_relaxed) == kMide) {
      latencias_.push_back(static_cast<std::uint32_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(Reloj::now() - c.inicio).count()));
      if (estado != 200) ++fallos_;
    }
    if (!c.respondida) {
      c.respondida = true;
      gRespondidas.fetch_add(1);
    }
    Envia(c);
  }

  static inline int total_ = 0;
  SSL_CTX* ctx_;
  int puerto_;
  std::vector<std::string> peticiones_;
  std::size_t siguiente_ = 0;
  std::vector<Conexion> conexiones_;
  int epoll_ = -1;
  std::vector<std::uint32_t> latencias_;
  long fallos_ = 0;
};

// User and system time of a process so far, in clock ticks.
long CpuDe(const std::string& pid) {
  std::ifstream archivo("/proc/" + pid + "/stat");
  std::string linea;
  if (!std::getline(archivo, linea)) Falla("no se pudo leer /proc/" + pid + "/stat");
  // The fields after the command's name, which may hold blanks, in parentheses.
  std::istringstream campos(linea.substr(linea.rfind(')') + 2));
  std::string campo;
  long usuario = 0, sistema = 0;
  for (int i = 3; i <= 15 && campos >> campo; ++i) {
    if (i == 14) usuario = std::stol(campo);
    if (i == 15) sistema = std::stol(campo);
  }
  return usuario + sistema;
}

int Entero(const char* texto, const char* que) {
  int n = 0;
  const auto [fin, error] = std::from_chars(texto, texto + std::char_traits<char>::length(texto), n);
  if (error != std::errc{} || *fin != '\0' || n <= 0) Falla(std::string(que) + " no válido: " + texto);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || argc > 8) {
    std::fprintf(stderr, "uso: bench_carga_conexiones PUERTO RUTA CONEXIONES HILOS SEGUNDOS [SESIONES [PID]]\n");
    return 2;
  }
  const int puerto = Entero(argv[1], "puerto");
  const std::string ruta = argv[2];
  const int conexiones = Entero(argv[3], "conexiones");
  const int hilos = std::min(Entero(argv[4], "hilos"), conexiones);
  const int segundos = Entero(argv[5], "segundos");
  std::vector<std::string> sesiones;
  const std::string pid = argc == 8 ? argv[7] : "";
  if (argc >= 7 && std::string_view(argv[6]) != "-") {
    std::ifstream archivo(argv[6]);
    if (!archivo) Falla(std::string("no se pudo leer ") + argv[6]);
    for (std::string linea; std::getline(archivo, linea);)
      if (!linea.empty()) sesiones.push_back(linea);
  }

  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  if (ctx == nullptr) Falla("SSL_CTX_new");
  const std::string base = "GET " + ruta + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(puerto) + "\r\n";
  std::vector<Hilo> trabajo;
  trabajo.reserve(static_cast<std::size_t>(hilos));
  for (int h = 0; h < hilos; ++h) {
    std::vector<std::string> peticiones;
    for (std::size_t i = static_cast<std::size_t>(h); i < sesiones.size(); i += static_cast<std::size_t>(hilos))
      peticiones.push_back(base + "Pragma: dssession=" + sesiones[i] + "\r\n\r\n");
    if (peticiones.empty()) peticiones.push_back(base + "\r\n");
    trabajo.emplace_back(ctx, puerto, std::move(peticiones), conexiones / hilos + (h < conexiones % hilos ? 1 : 0));
  }
  Hilo::Total(conexiones);
  std::vector<std::thread> corriendo;
  for (auto& h : trabajo) corriendo.emplace_back([&h] { h.Corre(); });

  // Every connection open and answered once, then one more second of calls.
  const auto limite = Reloj::now() + std::chrono::seconds(60);
  while (gRespondidas.load() < conexiones) {
    if (Reloj::now() > limite) Falla("no todas las conexiones tuvieron respuesta en 60 s");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long cpuAntes = pid.empty() ? 0 : CpuDe(pid);
  gFase = kMide;
  const auto inicio = Reloj::now();
  std::this_thread::sleep_for(std::chrono::seconds(segundos));
  gFase = kTermina;
  const double medido = std::chrono::duration<double>(Reloj::now() - inicio).count();
  const long cpu = pid.empty() ? 0 : CpuDe(pid) - cpuAntes;
  for (auto& t : corriendo) t.join();

  std::vector<std::uint32_t> todas;
  long fallos = 0;
  for (const auto& h : trabajo) {
    todas.insert(todas.end(), h.Latencias().begin(), h.Latencias().end());
    fallos += h.Fallos();
  }
  if (todas.empty()) Falla("ninguna respuesta en la medición");
  std::sort(todas.begin(), todas.end());
  const auto percentil = [&](double p) {
    return todas[std::min(todas.size() - 1, static_cast<std::size_t>(static_cast<double>(todas.size()) * p))] / 1000.0;
  };
  const double p99 = percentil(0.99);
  const double media = std::accumulate(todas.begin(), todas.end(), 0.0) / static_cast<double>(todas.size()) / 1000.0;
  std::printf("resumen: %.0f %.2f %ld\n", static_cast<double>(todas.size()) / medido, p99, fallos);
  std::printf("media: %.2f ms; p50 %.2f, p90 %.2f, p99.9 %.2f, max %.2f ms\n", media, percentil(0.5), percentil(0.9),
              percentil(0.999), todas.back() / 1000.0);
  if (!pid.empty())
    std::printf("cpu: %.0f us/request\n", static_cast<double>(cpu) / static_cast<double>(sysconf(_SC_CLK_TCK)) * 1e6 /
                                              static_cast<double>(todas.size()));
  SSL_CTX_free(ctx);
}
