#include "hosting/rest/ResultadoJson.h"

#include "core/ConsultasSql.h"
#include "hosting/rest/Json.h"

namespace quorvex {

namespace http = boost::beast::http;

namespace {

constexpr std::string_view kAbre = "{\"result\":[";
constexpr std::string_view kCierra = "]}";

// Texts go through AgregaTextoJson, which keeps the answer UTF-8.
struct EscribeEscalar {
  std::string& cuerpo;
  void operator()(const std::string& s) const { AgregaTextoJson(cuerpo, s); }
  void operator()(std::int32_t n) const { cuerpo += std::to_string(n); }
  void operator()(double d) const { AgregaDobleJson(cuerpo, d); }
  void operator()(bool b) const { cuerpo += b ? "true" : "false"; }
  void operator()(const std::unique_ptr<db::ConjuntoDatos>&) const { cuerpo += "null"; }
};

// The rows are all read before anything is sent, so a failure past the first
// row is still answered as a failure at the start is: the "Error" data set.
// Rows whose rendering may be kept answer what was kept while it stands,
// without running their statement, and keep a small answer otherwise.
std::unique_ptr<FuenteCuerpo> CuerpoDatos(db::ConjuntoDatos& datos, std::size_t presupuesto) {
  try {
    if (!datos.RecuerdoPermitido())
      return CuerpoTabla(datos.Filas(), std::string(kAbre), std::string(kCierra), presupuesto);
    if (const auto& recordado = datos.Recordado()) return std::make_unique<CuerpoTexto>(recordado);
    CuerpoRecordable cuerpo =
        CuerpoTablaRecordable(datos.Filas(), std::string(kAbre), std::string(kCierra), presupuesto);
    if (cuerpo.texto) datos.Recuerda(std::move(cuerpo.texto));
    return std::move(cuerpo.fuente);
  } catch (const db::Error& e) {
    const DataSet fallo = TablaDeFallo(e.what(), datos.TextoSentencia());
    return CuerpoTabla(fallo->Filas(), std::string(kAbre), std::string(kCierra), presupuesto);
  }
}

}  // namespace

Respuesta RespuestaResultado(Resultado resultado, std::size_t presupuesto) {
  if (auto* datos = std::get_if<std::unique_ptr<db::ConjuntoDatos>>(&resultado); datos && *datos) {
    Respuesta r = RespuestaJson(http::status::ok, {});
    r.flujo = CuerpoDatos(**datos, presupuesto);
    return r;
  }
  std::string cuerpo(kAbre);
  std::visit(EscribeEscalar{cuerpo}, resultado);
  cuerpo += kCierra;
  return RespuestaJson(http::status::ok, std::move(cuerpo));
}

}  // namespace quorvex
