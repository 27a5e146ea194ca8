#pragma once
// Remote calls against the demo server of ConServidorDemo, each on a new
// connection, and the document writers the end-to-end tests share.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/RutaRestPrueba.h"
#include "tests/ServidorDemoPrueba.h"
#include "tests/TextosDocumento.h"

namespace quorvex::pruebas {

inline const std::string kTokenDemo = "1111111112adDemo";

inline rapidjson::Document Json(const RespuestaHttp& r) {
  rapidjson::Document d;
  d.Parse(r.body().c_str());
  EXPECT_FALSE(d.HasParseError()) << r.body();
  return d;
}

// A header of the demo concept `concepto`, series `serie`, for customer 1 and
// agent 1, folio `folio`.
inline std::string Encabezado(int concepto, int folio, const std::string& serie = "QA") {
  return TextoEncabezado(
      {{0, std::to_string(concepto)}, {1, serie}, {2, std::to_string(folio)}, {3, "2024-07-01"}, {4, "1"}, {8, "1"}});
}

class ConLlamadasDemo : public ConServidorDemo {
 protected:
  // Calls a method answering an integer on a new connection of contexto; -1
  // when the answer holds no integer.
  static int Entero(ContextoCliente& contexto, unsigned short puerto, const std::string& metodo,
                    const std::vector<std::string>& argumentos) {
    ClienteHttps cliente(contexto, puerto);
    auto r = cliente.Get(RutaMetodo(metodo, argumentos));
    EXPECT_EQ(r.result_int(), 200u) << r.body();
    auto d = Json(r);
    return d.HasMember("result") && d["result"][0].IsInt() ? d["result"][0].GetInt() : -1;
  }
  int Entero(const std::string& metodo, const std::vector<std::string>& argumentos) {
    return Entero(contexto_, servidor_->Puerto(), metodo, argumentos);
  }
  // The first result of a method answering a text.
  std::string Texto(const std::string& metodo, const std::vector<std::string>& argumentos) {
    ClienteHttps cliente(contexto_, servidor_->Puerto());
    auto d = Json(cliente.Get(RutaMetodo(metodo, argumentos)));
    return d.HasMember("result") && d["result"][0].IsString() ? d["result"][0].GetString() : "";
  }

  // The table object of a query run through DameConsultaSQL.
  rapidjson::Document Consulta(const std::string& sql, const std::string& token = kTokenDemo) {
    ClienteHttps cliente(contexto_, servidor_->Puerto());
    auto d = Json(cliente.Get(RutaMetodo("DameConsultaSQL", {token, sql, "null"})));
    rapidjson::Document tabla;
    tabla.CopyFrom(d["result"][0], tabla.GetAllocator());
    EXPECT_FALSE(tabla.HasMember("Error")) << sql;
    return tabla;
  }
  double Numero(const std::string& sql, const char* columna, const std::string& token = kTokenDemo) {
    auto tabla = Consulta(sql, token);
    EXPECT_EQ(tabla[columna].Size(), 1u) << sql;
    return tabla[columna][0].GetDouble();
  }

  static constexpr int kLlamadores = 16, kDocumentos = 2, kMovimientos = 4;

  // kLlamadores callers at once, each on its own connections writing
  // kDocumentos documents of `concepto` and series `serie` with kMovimientos
  // movements each; every id answered must be new and none 0.
  void EscribenALaVez(const std::string& token, int concepto, const std::string& serie) {
    std::vector<std::vector<int>> documentos(kLlamadores), movimientos(kLlamadores);
    std::vector<std::thread> hilos;
    const unsigned short puerto = servidor_->Puerto();
    for (int l = 0; l < kLlamadores; ++l) {
      hilos.emplace_back([&, l] {
        ContextoCliente contexto;
        for (int d = 0; d < kDocumentos; ++d) {
          const int documento =
              Entero(contexto, puerto, "AgregaEncabezado", {token, "0", Encabezado(concepto, 100 * l + d + 1, serie)});
          documentos[l].push_back(documento);
          for (int m = 1; m <= kMovimientos; ++m)
            movimientos[l].push_back(Entero(contexto, puerto, "AgregaDetalle",
                                            {token, "0", "0", "0", "0", "0",
                                             MovimientoDe(documento, "AB001", "ALM01", std::to_string(m), "2024-07-01",
                                                          {{6, std::to_string(10 + l)},
                                                           {9, std::to_string(m * (10 + l))},
                                                           {30, std::to_string(m * (10 + l))}})}));
        }
      });
    }
    for (auto& h : hilos) h.join();

    std::set<int> idsDocumentos, idsMovimientos;
    for (int l = 0; l < kLlamadores; ++l) {
      idsDocumentos.insert(documentos[l].begin(), documentos[l].end());
      idsMovimientos.insert(movimientos[l].begin(), movimientos[l].end());
    }
    EXPECT_EQ(idsDocumentos.size(), static_cast<std::size_t>(kLlamadores * kDocumentos));
    EXPECT_EQ(idsMovimientos.size(), static_cast<std::size_t>(kLlamadores * kDocumentos * kMovimientos));
    EXPECT_EQ(idsDocumentos.count(0) + idsMovimientos.count(0), 0u) << "a write failed";
  }

  // Every Comercial document of series `serie` equals the sums of its
  // movements and holds kMovimientos of them; there are `documentos` of them.
  void CuadranLosDocumentos(const std::string& serie, int documentos) {
    auto tabla = Consulta(
        "select d.CIDDOCUMENTO, d.CTOTAL, d.CTOTALUNIDADES, "
        "(select sum(m.CTOTAL) from admMovimientos m where m.CIDDOCUMENTO = d.CIDDOCUMENTO) SUMA, "
        "(select sum(m.CUNIDADES) from admMovimientos m where m.CIDDOCUMENTO = d.CIDDOCUMENTO) UNIDADES, "
        "(select count(*) from admMovimientos m where m.CIDDOCUMENTO = d.CIDDOCUMENTO) CUANTOS "
        "from admDocumentos d where d.CSERIEDOCUMENTO = \"" +
        serie + "\"");
    ASSERT_EQ(tabla["CIDDOCUMENTO"].Size(), static_cast<rapidjson::SizeType>(documentos));
    for (rapidjson::SizeType i = 0; i < tabla["CIDDOCUMENTO"].Size(); ++i) {
      SCOPED_TRACE(tabla["CIDDOCUMENTO"][i].GetInt());
      EXPECT_EQ(tabla["CUANTOS"][i].GetInt(), kMovimientos);
      EXPECT_GT(tabla["CTOTAL"][i].GetDouble(), 0);
      EXPECT_DOUBLE_EQ(tabla["CTOTAL"][i].GetDouble(), tabla["SUMA"][i].GetDouble());
      EXPECT_DOUBLE_EQ(tabla["CTOTALUNIDADES"][i].GetDouble(), tabla["UNIDADES"][i].GetDouble());
    }
  }
};

}  // namespace quorvex::pruebas
