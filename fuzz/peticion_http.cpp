// An HTTP request read as the server reads it: the parser with the server's
// default limits and read buffer (hosting/http/LecturaPeticion.h). A request
// reads the same whether its bytes arrive at once or in pieces (TLS records
// split anywhere), never holds a body past the limit, and its target goes
// through the REST path reader.
#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/beast/http/read.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "fuzz/Propiedades.h"
#include "hosting/http/LecturaPeticion.h"
#include "hosting/http/ServidorHttps.h"
#include "hosting/rest/ErrorRest.h"
#include "hosting/rest/RutaRest.h"

namespace {

namespace http = boost::beast::http;

// The bytes of the fuzz input as a socket would give them, at most `pieza` per read.
class FlujoDatos {
 public:
  FlujoDatos(std::string_view datos, std::size_t pieza) : datos_(datos), pieza_(pieza) {}

  template <typename Buffers>
  std::size_t read_some(const Buffers& buffers, boost::system::error_code& error) {
    if (datos_.empty()) {
      error = boost::asio::error::eof;
      return 0;
    }
    error = {};
    const std::size_t copiados =
        boost::asio::buffer_copy(buffers, boost::asio::buffer(datos_.data(), std::min(pieza_, datos_.size())));
    datos_.remove_prefix(copiados);
    return copiados;
  }
  template <typename Buffers>
  std::size_t read_some(const Buffers& buffers) {
    boost::system::error_code error;
    const std::size_t leidos = read_some(buffers, error);
    if (error) throw boost::system::system_error(error);
    return leidos;
  }

 private:
  std::string_view datos_;
  std::size_t pieza_;
};

std::optional<http::request<http::string_body>> Lee(std::string_view datos, std::size_t pieza) {
  const quorvex::OpcionesServidor opciones;
  FlujoDatos flujo(datos, pieza);
  auto buffer = quorvex::BufferPeticion(opciones.limiteEncabezado);
  quorvex::ParserPeticion parser;
  quorvex::LimitaParser(parser, opciones.limiteEncabezado, opciones.limiteCuerpo);
  boost::system::error_code error;
  http::read(flujo, buffer, parser, error);
  if (error) return std::nullopt;
  quorvex::fuzz::Exige(parser.get().body().size() <= opciones.limiteCuerpo, "no body past the limit");
  return parser.release();
}

bool Iguales(const http::request<http::string_body>& a, const http::request<http::string_body>& b) {
  if (a.method_string() != b.method_string() || a.target() != b.target() || a.version() != b.version() ||
      a.body() != b.body())
    return false;
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.name_string() == y.name_string() && x.value() == y.value();
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  if (largo == 0) return 0;
  // The first byte chooses the size of the pieces.
  const std::size_t pieza = 1 + datos[0] % 64;
  const std::string_view texto(reinterpret_cast<const char*>(datos) + 1, largo - 1);
  const auto entera = Lee(texto, texto.size() + 1);
  const auto enPiezas = Lee(texto, pieza);
  if (entera && enPiezas) quorvex::fuzz::Exige(Iguales(*entera, *enPiezas), "pieces read as the whole");
  if (!entera) return 0;
  std::string_view objetivo(entera->target().data(), entera->target().size());
  objetivo = objetivo.substr(0, objetivo.find('?'));
  if (!objetivo.starts_with(quorvex::kPrefijoRest)) return 0;
  try {
    quorvex::LeeRutaRest(objetivo.substr(quorvex::kPrefijoRest.size()));
  } catch (const quorvex::ErrorTransporte&) {
  }
  return 0;
}
