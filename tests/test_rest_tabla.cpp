/*
 * Checks the JSON that REST answers are built from. CuerpoTabla reads a cursor to its end and
 * returns a stream holding a "table" array that describes each column, then one member per column
 * with its values in row order; past a byte budget the values go to a temporary file, which must
 * not change the bytes, and a cursor or file failure must throw before any stream is returned.
 * Beneath it, AgregaTextoJson writes a quoted string of valid UTF-8, PrefijoEnCaracteres cuts text
 * by characters, and AgregaDobleJson is held to the text of rapidjson's Writer. RespuestaResultado
 * wraps a single result in {"result":[...]} and streams data sets.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/Utf8.h"
#include "db/ConjuntoDatos.h"
#include "db/TablaMemoria.h"
#include "hosting/rest/Json.h"
#include "hosting/rest/ResultadoJson.h"
#include "hosting/rest/TablaJson.h"
#include "tests/CursorPrueba.h"

namespace quorvex {
namespace {

namespace http = boost::beast::http;
using db::TipoDato;
using pruebas::Bin;
using pruebas::Boo;
using pruebas::CursorPrueba;
using pruebas::Dob;
using pruebas::Ent;
using pruebas::Fec;
using pruebas::LeeTodo;
using pruebas::Nul;
using pruebas::Tex;

// Reads the whole stream CuerpoTabla returns into one string, so tests compare complete bodies.
std::string Tabla(db::Cursor& cursor, std::size_t presupuesto = kPresupuestoTabla) {
  return LeeTodo(*CuerpoTabla(cursor, "", "", presupuesto));
}

TEST(TablaJson, DescribeCadaColumnaYDaSusValoresEnOrdenDeFilas) {
  CursorPrueba cursor({{"ID", TipoDato::Entero},
                       {"NOMBRE", TipoDato::Texto},
                       {"PRECIO", TipoDato::Doble},
                       {"ACTIVO", TipoDato::Booleano},
                       {"FECHA", TipoDato::FechaHora},
                       {"FIRMA", TipoDato::Binario},
                       {"SUMA", TipoDato::Nulo}},
                      {{Ent(1), Tex("Añil"), Dob(12.5), Ent(1), Fec("2024-01-31 10:20:30.000"), Bin("\x01\xff"), Nul()},
                       {Ent(-2), Nul(), Dob(3), Boo(false), Nul(), Bin(""), Dob(7.25)}});
  // Values follow each column's declared type: ACTIVO's integer 1 comes out true, PRECIO's 3 as
  // 3.0, and binary as an array of byte values, here [1,255]; the Nulo column SUMA still yields
  // its 7.25; NOMBRE's sixth entry is 4 for the five-byte "Añil", so that length counts
  // characters.
  EXPECT_EQ(Tabla(cursor), R"({"table":[)"
                           R"(["ID",18,0,0,0,8,19,0,true,false,0,false,false],)"
                           R"(["NOMBRE",26,1,0,0,4,4,0,true,false,0,false,false],)"
                           R"(["PRECIO",7,2,0,0,8,15,0,true,false,0,false,false],)"
                           R"(["ACTIVO",4,3,0,0,2,0,0,true,false,0,false,false],)"
                           R"(["FECHA",24,4,0,0,16,0,0,true,false,0,false,false],)"
                           R"(["FIRMA",15,5,0,0,2,2,0,true,false,0,false,false],)"
                           R"(["SUMA",7,6,0,0,8,15,0,true,false,0,false,false]],)"
                           R"("ID":[1,-2],"NOMBRE":["Añil",null],"PRECIO":[12.5,3.0],"ACTIVO":[true,false],)"
                           R"("FECHA":["2024-01-31 10:20:30.000",null],"FIRMA":[[1,255],[]],"SUMA":[null,7.25]})");
}

// A join's repeated names would be one member to a JSON reader; each column
// keeps its own values under a name of its own, the description alike.
TEST(TablaJson, LosNombresRepetidosSeDistinguenConSufijo) {
  CursorPrueba cursor({{"ID", TipoDato::Entero},
                       {"ID", TipoDato::Entero},
                       {"NOMBRE", TipoDato::Texto},
                       {"id", TipoDato::Entero},
                       {"ID_1", TipoDato::Entero},
                       {"ID", TipoDato::Entero}},
                      {{Ent(1), Ent(2), Tex("n"), Ent(3), Ent(4), Ent(5)}});
  // Expected renaming, traced: the second ID becomes ID_1; id, equal to ID except for case, takes
  // the next free suffix _2 and keeps its case; the column already named ID_1 now clashes and
  // becomes ID_1_1; the last ID gets _3.
  const std::string json = Tabla(cursor);
  rapidjson::Document d;
  d.Parse(json.c_str(), json.size());
  ASSERT_FALSE(d.HasParseError()) << json;
  const std::vector<std::pair<std::string, int>> esperados = {
      {"ID", 1}, {"ID_1", 2}, {"id_2", 3}, {"ID_1_1", 4}, {"ID_3", 5}};
  // The table member plus six distinct column names, so no column was merged into another.
  ASSERT_EQ(d.MemberCount(), 7u) << json;
  std::vector<std::string> descritos;
  for (const auto& c : d["table"].GetArray()) descritos.emplace_back(c[0].GetString());
  EXPECT_EQ(descritos, (std::vector<std::string>{"ID", "ID_1", "NOMBRE", "id_2", "ID_1_1", "ID_3"}));
  for (const auto& [nombre, valor] : esperados) {
    ASSERT_TRUE(d.HasMember(nombre.c_str())) << nombre;
    EXPECT_EQ(d[nombre.c_str()][0].GetInt(), valor) << nombre;
  }
}

TEST(TablaJson, SinFilasDaColumnasVacias) {
  CursorPrueba cursor({{"A", TipoDato::Texto}, {"B", TipoDato::Nulo}}, {});
  // With no rows the Nulo column B gets the same second entry as the text column A, whereas in the
  // first test the Nulo column SUMA, holding a double, matched PRECIO's.
  EXPECT_EQ(Tabla(cursor), R"({"table":[["A",26,0,0,0,0,0,0,true,false,0,false,false],)"
                           R"(["B",26,1,0,0,0,0,0,true,false,0,false,false]],"A":[],"B":[]})");
}

TEST(TablaJson, EscapaNombresYTextos) {
  const std::string raro = "comillas \" barra \\ salto \n tab \t control \x01 fin";
  // Quotes, backslash, newline, tab and a control byte, in a name and in a value, must come back
  // unchanged after a parse.
  CursorPrueba cursor({{"CLAVE \"X\"", TipoDato::Texto}}, {{Tex(raro)}});
  const std::string json = Tabla(cursor);
  rapidjson::Document d;
  d.Parse(json.c_str(), json.size());
  ASSERT_FALSE(d.HasParseError()) << json;
  EXPECT_STREQ(d["table"][0][0].GetString(), "CLAVE \"X\"");
  EXPECT_EQ(std::string(d["CLAVE \"X\""][0].GetString()), raro);
}

std::string TextoJson(std::string_view texto) {
  std::string json;
  // Appends the quoted string to json, which starts out empty here.
  AgregaTextoJson(json, texto);
  return json;
}

// Each ill-formed sequence (its longest start of a well-formed one) becomes
// one U+FFFD; well-formed UTF-8 and what follows a NUL are kept.
TEST(TextoJson, SoloSaleUtf8ValidoYNadaSePierdeTrasUnNul) {
  using namespace std::string_literals;
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  // Traces: E2 82 begins a three-byte character cut off by x, so it gives one U+FFFD; C0 can never
  // begin a well-formed sequence, so C0 AF gives two; after ED only 80 to 9F may follow, so ED A0
  // 80 gives three; after F4 only 80 to 8F, so F4 90 80 80 gives four.
  const struct {
    std::string texto, json;
  } casos[] = {
      {"Añil € 𝄞", R"("Añil € 𝄞")"},
      {"a\0b"s, R"("a\u0000b")"},
      {"Almac\xE9n", R"("Almac)" + r + R"(n")"},  // Latin-1
      {"\x80\xBF", "\"" + r + r + "\""},          // lone continuation bytes
      {"fin \xE2\x82", R"("fin )" + r + "\""},    // cut inside a character
      {"\xE2\x82x\xF0\x9F\x98", "\"" + r + "x" + r + "\""},
      {"\xC0\xAF", "\"" + r + r + "\""},                  // overlong
      {"\xED\xA0\x80", "\"" + r + r + r + "\""},          // surrogate
      {"\xF4\x90\x80\x80", "\"" + r + r + r + r + "\""},  // beyond U+10FFFF
      {"\xF5\xFF\"", "\"" + r + r + "\\\"\""},
  };
  for (const auto& c : casos) {
    const std::string json = TextoJson(c.texto);
    EXPECT_EQ(json, c.json);
    rapidjson::Document d;
    // The encoding-validation flag makes rapidjson reject any ill-formed UTF-8 left in the output.
    d.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str(), json.size());
    EXPECT_FALSE(d.HasParseError()) << json;
  }
}

TEST(TextoJson, ElPrefijoEnCaracteresNoPartePalabras) {
  // The count is in characters: 2 of "ñandú" takes three bytes, a count past the end returns
  // everything, and the four-byte 𝄞 is one; ill-formed bytes are grouped as in the replacement
  // test, E9 alone and E2 82 together, and are kept rather than replaced.
  EXPECT_EQ(PrefijoEnCaracteres("ñandú", 2), "ña");
  EXPECT_EQ(PrefijoEnCaracteres("ñandú", 5), "ñandú");
  EXPECT_EQ(PrefijoEnCaracteres("ñandú", 9), "ñandú");
  EXPECT_EQ(PrefijoEnCaracteres("a\xE9\xE2\x82z", 3), "a\xE9\xE2\x82");
  EXPECT_EQ(PrefijoEnCaracteres("𝄞x", 1), "𝄞");
}

TEST(TablaJson, NombresYValoresSalenComoUtf8Valido) {
  CursorPrueba cursor({{"A\xF1O", TipoDato::Texto}}, {{Tex("caf\xE9")}, {Tex(std::string("a\0b", 3))}});
  // The Latin-1 byte in the name is replaced in both the description and the member name, and the
  // NUL in the second value is escaped.
  EXPECT_EQ(Tabla(cursor),
            "{\"table\":[[\"A\xEF\xBF\xBDO\",26,0,0,0,4,4,0,true,false,0,false,false]],"
            "\"A\xEF\xBF\xBDO\":[\"caf\xEF\xBF\xBD\",\"a\\u0000b\"]}");
}

TEST(TablaJson, ValoresNoFinitosSonNull) {
  CursorPrueba cursor({{"X", TipoDato::Doble}},
                      {{Dob(std::numeric_limits<double>::quiet_NaN())}, {Dob(INFINITY)}, {Dob(0.1)}});
  EXPECT_NE(Tabla(cursor).find(R"("X":[null,null,0.1])"), std::string::npos);
}

// Writes d through AgregaDobleJson alone, with no quotes around it.
std::string Doble(double d) {
  std::string texto;
  AgregaDobleJson(texto, d);
  return texto;
}

// The reference text: rapidjson's own Writer on a single double.
std::string DobleDelEscritor(double d) {
  rapidjson::StringBuffer texto;
  rapidjson::Writer<rapidjson::StringBuffer> escritor(texto);
  escritor.Double(d);
  return texto.GetString();
}

// Amounts of a few decimals take a shortcut; the text must stay the writer's
// at its edges: signs, negative zero, the last decimal kept, the magnitudes
// where the shortcut gives way to the general form.
TEST(NumeroJson, EscribeLosDoblesComoElEscritor) {
  // 2^52 is 4503599627370496, where doubles lie one apart, so the literal ending in .5 already
  // rounds to the even 4503599627370496 and is written with .0; 1e-7 and 1e21 take exponent form,
  // while 0.000001 and 1e9 + 0.5 stay decimal.
  const struct {
    double valor;
    const char* texto;
  } casos[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {25, "25.0"},
      {-3, "-3.0"},
      {12.5, "12.5"},
      {0.1, "0.1"},
      {-13.43, "-13.43"},
      {2.675, "2.675"},
      {0.000001, "0.000001"},
      {-0.0000015, "-0.0000015"},
      {1e-7, "1e-7"},
      {123456.789012, "123456.789012"},
      {999999999.999999, "999999999.999999"},
      {1e9, "1000000000.0"},
      {1e9 + 0.5, "1000000000.5"},
      {4503599627370496.5, "4503599627370496.0"},
      {1e21, "1e21"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {INFINITY, "null"},
      {-INFINITY, "null"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Doble(c.valor), c.texto) << c.valor;
    // Non-finite values are compared only against the expected null, since the Writer does not
    // write them by default.
    if (std::isfinite(c.valor)) {
      EXPECT_EQ(DobleDelEscritor(c.valor), c.texto) << c.valor;
    }
  }
}

// Prices, six-decimal amounts, and doubles of every scale and of any bits:
// each text reads back as the same double and is never longer than the
// writer's (whose general algorithm sometimes gives more digits than needed).
TEST(NumeroJson, CadaTextoDevuelveElMismoDoble) {
  // The fixed seed gives the same 400000 values on every run. The four forms are cents below one
  // million, six-decimal amounts below 1e12, a 53-bit integer scaled down by up to 2^-79, and raw
  // 64-bit patterns, whose NaN and infinities are skipped.
  std::mt19937_64 azar(20240131);
  for (int i = 0; i < 400000; ++i) {
    double d = 0;
    switch (i % 4) {
      case 0: d = static_cast<double>(azar() % 100'000'000) / 100; break;
      case 1: d = static_cast<double>(azar() % 1'000'000'000'000'000) / 1e6; break;
      case 2: d = std::ldexp(static_cast<double>(azar() >> 11), -static_cast<int>(azar() % 80)); break;
      default: d = std::bit_cast<double>(azar());
    }
    // Because i % 4 fixes i % 2, the cents and scaled forms stay positive, while the six-decimal
    // and raw forms are always negated.
    if (i % 2 == 1) d = -d;
    if (!std::isfinite(d)) continue;
    const std::string texto = Doble(d);
    const double leido = std::strtod(texto.c_str(), nullptr);
    // Bits are compared, so -0.0 reading back as 0.0 would fail.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(leido), std::bit_cast<std::uint64_t>(d)) << texto;
    ASSERT_LE(texto.size(), DobleDelEscritor(d).size()) << texto;
  }
}

// Many rows of several columns: the same bytes whether the values stayed in
// memory or went through the temporary file, and never one large piece.
TEST(TablaJson, PasarAlArchivoTemporalNoCambiaLaSalida) {
  // Names grow by i % 37 letters and every fifth price is null, so rows differ in length across
  // the budgets tried below.
  std::vector<std::vector<pruebas::Celda>> filas;
  for (int i = 0; i < 5000; ++i)
    filas.push_back(
        {Ent(i), Tex("producto " + std::to_string(i) + std::string(i % 37, 'x')), i % 5 ? Dob(i / 4.0) : Nul()});
  const std::vector<db::Columna> columnas = {
      {"ID", TipoDato::Entero}, {"NOMBRE", TipoDato::Texto}, {"PRECIO", TipoDato::Doble}};
  CursorPrueba enMemoria(columnas, filas);
  const std::string esperado = Tabla(enMemoria);

  // From 0 bytes up to 100000, each budget must reproduce the in-memory bytes; LeeTodo's second
  // argument reports the largest piece read, which must stay within 64 KiB.
  for (std::size_t presupuesto : {std::size_t{0}, std::size_t{7}, std::size_t{1000}, std::size_t{100000}}) {
    CursorPrueba cursor(columnas, filas);
    std::size_t mayorPieza = 0;
    const std::string obtenido = LeeTodo(*CuerpoTabla(cursor, "", "", presupuesto), &mayorPieza);
    EXPECT_EQ(obtenido, esperado) << "presupuesto " << presupuesto;
    EXPECT_LE(mayorPieza, 64u * 1024) << "presupuesto " << presupuesto;
  }

  rapidjson::Document d;
  d.Parse(esperado.c_str(), esperado.size());
  ASSERT_FALSE(d.HasParseError());
  ASSERT_EQ(d["ID"].Size(), 5000u);
  EXPECT_EQ(d["ID"][4999].GetInt(), 4999);
  // Row 40 has 40 % 37 = 3 letters, row 10 is a multiple of 5 so its price is null, and row 6's
  // price is 6 / 4.0 = 1.5.
  EXPECT_STREQ(d["NOMBRE"][40].GetString(), "producto 40xxx");
  EXPECT_TRUE(d["PRECIO"][10].IsNull());
  EXPECT_EQ(d["PRECIO"][6].GetDouble(), 1.5);
}

// A cursor whose texts live in one buffer per column that the next row
// overwrites, as a database cursor's do: a value kept past its row reads
// another row's text.
class CursorDeUnaFila final : public db::Cursor {
 public:
  // One text buffer per column, reused for every row.
  explicit CursorDeUnaFila(CursorPrueba& filas) : filas_(filas), textos_(filas.Columnas().size()) {}
  const std::vector<db::Columna>& Columnas() const override { return filas_.Columnas(); }
  bool Siguiente() override {
    if (!filas_.Siguiente()) return false;
    // Each row overwrites every column's buffer, whatever the column's type, so a string_view
    // handed out earlier now shows the new row's text.
    for (std::size_t i = 0; i < textos_.size(); ++i) textos_[i] = filas_.Texto(static_cast<int>(i));
    return true;
  }
  TipoDato Tipo(int c) const override { return filas_.Tipo(c); }
  std::int64_t Entero(int c) const override { return filas_.Entero(c); }
  double Doble(int c) const override { return filas_.Doble(c); }
  // at() throws for a column outside the row instead of reading past the buffers.
  std::string_view Texto(int c) const override { return textos_.at(static_cast<std::size_t>(c)); }

 private:
  CursorPrueba& filas_;
  std::vector<std::string> textos_;
};

// Texts carry up to 299 extra letters (i % 300), every seventh price is null, and the one-byte
// signature cycles through 0 to 255, so a value shifted by one row would not match.
std::vector<std::vector<pruebas::Celda>> FilasNumeradas(int cuantas) {
  std::vector<std::vector<pruebas::Celda>> filas;
  for (int i = 0; i < cuantas; ++i)
    filas.push_back({Ent(i), Tex("fila " + std::to_string(i) + std::string(i % 300, 'z')), i % 7 ? Dob(i * 0.25) : Nul(),
                     Bin(std::string(1, static_cast<char>(i % 256)))});
  return filas;
}

const std::vector<db::Columna> kColumnasNumeradas = {
    {"ID", TipoDato::Entero}, {"NOMBRE", TipoDato::Texto}, {"PRECIO", TipoDato::Doble}, {"FIRMA", TipoDato::Binario}};

// From one row to many, all in memory, spilled once or spilled at every row,
// every value lands in its own row and column, and none is read after the
// cursor left its row.
TEST(TablaJson, CadaValorQuedaEnSuFilaConOSinArchivoTemporal) {
  for (int filas : {1, 3000, 40000}) {
    for (std::size_t presupuesto : {std::size_t{0}, kPresupuestoTabla, std::size_t{1} << 30}) {
      CursorPrueba fuente(kColumnasNumeradas, FilasNumeradas(filas));
      // Through the wrapper, any text read after its row shows a later row's text, so a misplaced
      // value fails the checks below.
      CursorDeUnaFila cursor(fuente);
      const std::string json = Tabla(cursor, presupuesto);
      rapidjson::Document d;
      d.Parse(json.c_str(), json.size());
      ASSERT_FALSE(d.HasParseError()) << filas << " filas, presupuesto " << presupuesto;
      ASSERT_EQ(d["ID"].Size(), static_cast<unsigned>(filas));
      ASSERT_EQ(d["NOMBRE"].Size(), static_cast<unsigned>(filas));
      ASSERT_EQ(d["PRECIO"].Size(), static_cast<unsigned>(filas));
      ASSERT_EQ(d["FIRMA"].Size(), static_cast<unsigned>(filas));
      for (int i = 0; i < filas; ++i) {
        const auto f = static_cast<unsigned>(i);
        ASSERT_EQ(d["ID"][f].GetInt(), i);
        ASSERT_EQ(std::string(d["NOMBRE"][f].GetString()), "fila " + std::to_string(i) + std::string(i % 300, 'z'));
        if (i % 7)
          ASSERT_EQ(d["PRECIO"][f].GetDouble(), i * 0.25);
        else
          ASSERT_TRUE(d["PRECIO"][f].IsNull());
        ASSERT_EQ(d["FIRMA"][f][0].GetInt(), i % 256);
      }
      std::size_t mayor = 0;
      for (int i = 0; i < filas; ++i) mayor = std::max<std::size_t>(mayor, d["NOMBRE"][static_cast<unsigned>(i)].GetStringLength());
      // d["table"][1] describes NOMBRE, the second column; its sixth entry must be the longest
      // text of all rows, known only after the last row: 6 for the single row "fila 0", and 5 + 4
      // + 299 = 308 from row 2999 with 3000 rows.
      EXPECT_EQ(d["table"][1][5].GetUint64(), mayor) << "size of NOMBRE, the longest value of all rows";
    }
  }
}

// Whether it comes with the first rows or after many were spilled.
TEST(TablaJson, UnFalloDelCursorLlegaAntesDeProducirNada) {
  for (int fallaEn : {2, 30000}) {
    for (std::size_t presupuesto : {std::size_t{0}, kPresupuestoTabla}) {
      // The third argument makes the cursor fail on reading that row; the throw must come from
      // CuerpoTabla itself, before any stream exists, whether after 2 rows or after 30000 of the
      // 40000.
      CursorPrueba cursor(kColumnasNumeradas, FilasNumeradas(40000), fallaEn);
      try {
        CuerpoTabla(cursor, "", "", presupuesto);
        FAIL();
      } catch (const db::Error& e) {
        EXPECT_EQ(std::string(e.what()), "fallo de lectura en la fila " + std::to_string(fallaEn));
      }
    }
  }
}

// A temporary file that cannot be created fails the call before anything is
// produced, whether the values fit the budget or not.
TEST(TablaJson, UnFalloDelArchivoTemporalLlegaAntesDeProducirNada) {
  const char* antes = std::getenv("TMPDIR");
  const std::optional<std::string> tmpdir = antes ? std::optional<std::string>(antes) : std::nullopt;
  ::setenv("TMPDIR", "/no/existe/quorvex", 1);
  for (int filas : {10, 40000}) {
    CursorPrueba cursor(kColumnasNumeradas, FilasNumeradas(filas));
    EXPECT_THROW(CuerpoTabla(cursor, "", "", 0), std::runtime_error) << filas << " filas";
  }
  if (tmpdir)
    ::setenv("TMPDIR", tmpdir->c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

std::string Envoltura(Resultado r) {
  // Builds the complete answer from one result; status and content type are checked for every kind
  // of value.
  Respuesta respuesta = RespuestaResultado(std::move(r));
  EXPECT_EQ(respuesta.http.result(), http::status::ok);
  EXPECT_EQ(respuesta.http[http::field::content_type], "application/json");
  return pruebas::CuerpoDe(respuesta);
}

TEST(ResultadoJson, EnvuelveElValorEnResult) {
  EXPECT_EQ(Envoltura(std::string("a\"b")), R"({"result":["a\"b"]})");
  EXPECT_EQ(Envoltura(std::string()), R"({"result":[""]})");
  EXPECT_EQ(Envoltura(std::int32_t{-1}), R"({"result":[-1]})");
  EXPECT_EQ(Envoltura(2.5), R"({"result":[2.5]})");
  // Infinity becomes null, and an empty data-set pointer is also null.
  EXPECT_EQ(Envoltura(std::numeric_limits<double>::infinity()), R"({"result":[null]})");
  EXPECT_EQ(Envoltura(true), R"({"result":[true]})");
  EXPECT_EQ(Envoltura(false), R"({"result":[false]})");
  EXPECT_EQ(Envoltura(std::unique_ptr<db::ConjuntoDatos>()), R"({"result":[null]})");
}

TEST(ResultadoJson, UnConjuntoDeDatosVaComoTablaEnElFlujo) {
  auto tabla = std::make_unique<db::TablaMemoria>(std::vector<std::string>{"Error"});
  tabla->AgregaFila({"No existe la empresa"});
  Respuesta r = RespuestaResultado(std::make_unique<db::ConjuntoDatos>(std::move(tabla)));
  // A data set goes out through the stream, not the body, with its table inside the result array;
  // the 20 in its description is the length of "No existe la empresa".
  ASSERT_TRUE(r.flujo);
  EXPECT_EQ(pruebas::LeeTodo(*r.flujo), R"({"result":[{"table":[["Error",26,0,0,0,20,20,0,true,false,0,false,false]],)"
                                        R"("Error":["No existe la empresa"]}]})");
}

}  // namespace
}  // namespace quorvex
