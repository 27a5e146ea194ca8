// The cost of a small call inside the server, without HTTPS or threads: the
// REST transport answers DameToken, VersionSync and GetAlmacenes on one
// session (answered again from its kept body, and read on every call), then
// GetAlmacenes over 1,000 sessions in turn (more than may keep their
// connection) and without a session, in a loop on one thread, and prints the
// time of each call and its ratio to DameToken's. Under
// `valgrind --tool=callgrind` it shows where a call's instructions go,
// whatever else the machine is doing.
//   bench_llamada_rest HOME [CALLS]     (HOME: an installation made by "demo")
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hosting/rest/Rest.h"
#include "hosting/servicio/ArranqueProceso.h"

using namespace quorvex;
namespace http = boost::beast::http;

namespace {

constexpr std::string_view kRuta = "/datasnap/rest/TServerMethodsSync/";

struct Medida {
  double microsegundos;
  std::size_t bytes;
};

// Each call sends the next of `pragmas` (none when empty).
Medida Mide(const TransporteRest& rest, const std::string& objetivo, const std::vector<std::string>& pragmas,
            int llamadas) {
  std::size_t bytes = 0;
  const auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < llamadas; ++i) {
    const std::string& pragma = pragmas.empty() ? std::string() : pragmas[i % pragmas.size()];
    Respuesta r = rest.Atiende({http::verb::get, objetivo, {}, pragma});
    if (r.http.result() != http::status::ok) {
      std::fprintf(stderr, "%s: %d %s\n", objetivo.c_str(), r.http.result_int(), r.http.body().c_str());
      std::exit(1);
    }
    bytes = r.http.body().size();
    if (r.flujo) {
      for (std::string_view pieza = r.flujo->Siguiente(); !pieza.empty(); pieza = r.flujo->Siguiente())
        bytes += pieza.size();
    }
  }
  const std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - inicio;
  return {d.count() / llamadas, bytes};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s HOME [CALLS]\n", argv[0]);
    return 2;
  }
  PreparaInstalacion(std::filesystem::absolute(argv[1]));
  const int llamadas = argc > 2 ? std::atoi(argv[2]) : 20000;

  SesionesRest sesiones;
  const TransporteRest rest(sesiones);
  const std::string base(kRuta);
  const auto nuevaSesion = [&] {
    const Respuesta r = rest.Atiende({http::verb::get, base + "VersionSync/x", {}, {}});
    return "dssession=" + SesionDePragma(std::string(r.http[http::field::pragma])).value();
  };
  const std::vector<std::string> una{nuevaSesion()};
  const std::string& pragma = una.front();
  const Respuesta token = rest.Atiende({http::verb::get, base + "DameToken", {}, pragma});
  const std::string& cuerpo = token.http.body();
  const std::string empresa = cuerpo.substr(12, cuerpo.find('"', 12) - 12) + "2adDemo";

  const Medida dame = Mide(rest, base + "DameToken", una, llamadas);
  std::printf("%-28s %8.2f us/call\n", "DameToken", dame.microsegundos);
  const auto muestra = [&](const char* titulo, const Medida& m) {
    std::printf("%-28s %8.2f us/call  %5.1f x DameToken  (%zu bytes)\n", titulo, m.microsegundos,
                m.microsegundos / dame.microsegundos, m.bytes);
  };
  muestra("VersionSync", Mide(rest, base + "VersionSync/" + empresa, una, llamadas));
  muestra("GetAlmacenes", Mide(rest, base + "GetAlmacenes/" + empresa, una, llamadas));
  // A session whose connection ran a caller's own SQL keeps no answer: the
  // rows are read and written out on every call.
  const std::vector<std::string> leida{nuevaSesion()};
  Mide(rest, base + "DameConsultaSQL/" + empresa + "/Select%201/x", leida, 1);
  muestra("GetAlmacenes, rows read", Mide(rest, base + "GetAlmacenes/" + empresa, leida, llamadas));
  // More sessions in turn than may keep their connection between calls, as
  // 1,000 clients calling at once.
  std::vector<std::string> mil(1000);
  for (auto& p : mil) p = nuevaSesion();
  Mide(rest, base + "GetAlmacenes/" + empresa, mil, static_cast<int>(mil.size()));  // their connections opened
  muestra("GetAlmacenes, 1000 sessions", Mide(rest, base + "GetAlmacenes/" + empresa, mil, llamadas));
  // Without its "Pragma" a call runs on a session of its own, with a
  // connection from the idle reserve that goes back there afterwards.
  muestra("GetAlmacenes, no session", Mide(rest, base + "GetAlmacenes/" + empresa, {}, llamadas));
  return 0;
}
