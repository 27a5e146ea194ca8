// The cost of a small call inside the server, without HTTPS or threads: the
// REST transport answers DameToken, VersionSync and GetAlmacenes on one
// session (answered again from its kept body, and read on every call), then
// GetAlmacenes over 1,000 sessions in turn (more than may keep their
// connection) and without a session, in a loop on one thread, and prints the
// time of each call and its ratio to DameToken's; then documents of a header
// and ten movements (AgregaEncabezado, AgregaDetalle), each call committed
// and synced: beside bench_commits' synced commit, what a write call adds
// inside the server, and on a HOME in memory (/dev/shm) its CPU alone. Under
// `valgrind --tool=callgrind` it shows where a call's instructions go,
// whatever else the machine is doing.
//   bench_llamada_rest HOME [CALLS]     (HOME: an installation made by "demo")
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hosting/rest/Rest.h"
#include "hosting/servicio/ArranqueProceso.h"
#include "tests/RutaRestPrueba.h"
#include "tests/TextosDocumento.h"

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

// A quotation header of series BE, as bench/documentos.lua sends it.
std::string Encabezado(int folio) {
  std::vector<std::string> f{
      "1", "BE",         std::to_string(folio), "2024-07-01", "1",   "0",  "Cliente", "XAXX010101000",
      "1", "2024-07-31", "2024-07-01",          "2024-07-01", "Ref", "Obs"};
  f.resize(36, "0");
  for (const char* v : {"",  "",    "",  "2024-07-01", "1",   "2", "3", "4", "", "",  "",  "",
                        "2", "1.5", "2", "",           "PUE", "1", "1", "",  "", "1", "1", "G01"})
    f.emplace_back(v);
  return pruebas::UneCampos(f);
}

// Movement `numero` of a document: two units of AB001 from ALM01 at 32.50, as
// bench/documentos.lua sends it.
std::string Movimiento(int documento, int numero) {
  return pruebas::MovimientoDe(documento, "AB001", "ALM01", "2", "2024-07-01",
                               {{1, std::to_string(numero)}, {6, "32.5"}, {9, "65"}, {30, "65"}});
}

// The id a write method answered ({"result":[id]}), 0 when it failed.
int IdRespondido(const Respuesta& r) {
  const std::string& cuerpo = r.http.body();
  const auto inicio = cuerpo.find('[');
  return r.http.result() == http::status::ok && inicio != std::string::npos ? std::atoi(cuerpo.c_str() + inicio + 1)
                                                                            : 0;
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

  // The write path: a tenth as many calls, each synced to the disk, on a
  // session of their own (the first has been retired by the thousand since).
  const std::string escritor = nuevaSesion();
  const int escrituras = std::max(11, llamadas / 10);
  int hechas = 0;
  const auto inicio = std::chrono::steady_clock::now();
  for (int folio = 1; hechas < escrituras; ++folio) {
    int documento = IdRespondido(rest.Atiende(
        {http::verb::get, pruebas::RutaMetodo("AgregaEncabezado", {empresa, "0", Encabezado(folio)}), {}, escritor}));
    for (int n = 1; documento > 0 && n <= 10; ++n) {
      const Respuesta r = rest.Atiende(
          {http::verb::get,
           pruebas::RutaMetodo("AgregaDetalle", {empresa, "0", "0", "0", "0", "0", Movimiento(documento, n)}),
           {},
           escritor});
      if (IdRespondido(r) <= 0) documento = 0;
    }
    if (documento <= 0) {
      std::fprintf(stderr, "AgregaEncabezado/AgregaDetalle failed at folio %d\n", folio);
      return 1;
    }
    hechas += 11;
  }
  const std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - inicio;
  // No ratio: the disk's sync, not the call, sets this time (bench/documentos.sh).
  std::printf("%-28s %8.2f us/call\n", "AgregaEncabezado/Detalle", d.count() / hechas);
  return 0;
}
