// Customer creation and change from the customer text: the text's rules, the
// column each field reaches in Comercial Premium and AdminPAQ, the columns a
// change leaves alone.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/Texto.h"
#include "customers/TextoCliente.h"
#include "tests/ClientesPrueba.h"

namespace quorvex {
namespace {

using pruebas::TextoCliente;
using pruebas::TokenDe;

// A value for field k, distinct from every other field's and from the other
// series: what is sent, and how the column shows it.
struct ValorCampo {
  // enviado is the text sent for the field; guardado is how its column reads back.
  std::string enviado, guardado;
};
ValorCampo Unico(std::size_t k, int serie) {
  // n is serie * 1000 + k, e.g. field 7 of series 1 gives "1007"; decimals add ".25", and texts
  // get a leading "t".
  const std::string n = std::to_string(serie * 1000 + static_cast<int>(k));
  switch (kCampos[k].tipo) {
    case TipoCampoCliente::Entero:
      return {n, n};
    case TipoCampoCliente::Decimal:
      return {n + ".25", n + ".25"};
    case TipoCampoCliente::Fecha: {
      char fecha[11];
      // The year encodes k and the month the series: field 2 of series 1 gives "2002-01-15".
      std::snprintf(fecha, sizeof fecha, "20%02zu-0%d-15", k, serie);
      return {fecha, fecha};
    }
    case TipoCampoCliente::Texto:
      break;
  }
  return {"t" + n, "t" + n};
}

// The customer text whose every field holds its Unico value of that series.
std::string TextoUnico(int serie) {
  std::map<std::size_t, std::string> campos;
  // Fills every field, so each column gets a value distinct from all the others.
  for (std::size_t k = 0; k < kCamposCliente; ++k) campos[k] = Unico(k, serie).enviado;
  return TextoCliente(campos);
}

// Dates are kept with a time; the day is what the text carries.
std::string Guardado(std::size_t k, const std::string& columna) {
  // Keeps the first ten characters, the day, for date fields; other columns compare whole.
  return kCampos[k].tipo == TipoCampoCliente::Fecha ? columna.substr(0, 10) : columna;
}

// The name as the schema declares it.
std::string Mayusculas(std::string nombre) {
  // Casting to unsigned char keeps toupper defined for bytes above 127.
  for (char& c : nombre) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return nombre;
}

class AltaCliente : public pruebas::ConClientes {
 protected:
  // The server's local date, as the database tells it.
  std::string Hoy() { return Consulta(kComercial, "select date('now', 'localtime') as hoy")[0].at("hoy"); }
  // Adds through the kind-2 company by default; the other family's cases pass kAdminpaq and kind
  // 1.
  std::int32_t Agrega(const std::string& texto, const char* base = kComercial, int tipo = 2) {
    return m_.AgregaCliente(TokenDe(tipo, base), texto);
  }
  std::map<std::string, std::string> Cliente(std::int32_t id) {
    return Fila(kComercial, "admClientes", "CIDCLIENTEPROVEEDOR", id);
  }
};

// Every field lands in its own column with its series-1 value, except the fixed ones, which ignore
// what is sent.
TEST_F(AltaCliente, ComercialEscribeCadaCampoEnSuColumnaSalvoLosValoresFijos) {
  const std::int32_t id = Agrega(TextoUnico(1));
  ASSERT_EQ(id, 1);
  const auto fila = Cliente(id);
  // Fields 84 to 87, 93 and 97 are stored as 1, field 113 as -1, and field 89 as the current date,
  // compared by day.
  const std::map<std::size_t, std::string> fijos = {{84, "1"}, {85, "1"}, {86, "1"},   {87, "1"},
                                                    {93, "1"}, {97, "1"}, {113, "-1"}, {89, Hoy()}};
  for (std::size_t k = 0; k < kCamposCliente; ++k) {
    const std::string columna = kCampos[k].columna;
    const auto fijo = fijos.find(k);
    EXPECT_EQ(Guardado(k, fila.at(columna)), fijo != fijos.end() ? fijo->second : Unico(k, 1).guardado)
        << "campo " << k << " " << columna;
  }
}

TEST_F(AltaCliente, AdminpaqEscribeCadaCampoComoLlegaEnSuColumnaCorta) {
  const std::int32_t id = Agrega(TextoUnico(1), kAdminpaq, 1);
  ASSERT_EQ(id, 1);
  const auto fila = Fila(kAdminpaq, "mgw10002", "cidclien01", id);
  // Fields below kCampoRegimenFiscal are stored as sent under their short names, uppercased to
  // match the row's keys.
  for (std::size_t k = 0; k < kCampoRegimenFiscal; ++k)
    EXPECT_EQ(Guardado(k, fila.at(Mayusculas(kCampos[k].columnaAdmin))), Unico(k, 1).guardado) << "campo " << k;
  // The irregular short names, field by field.
  const std::pair<std::size_t, const char*> cortos[] = {
      {0, "CCODIGOC01"},  {2, "CFECHAALTA"},  {9, "CDESCUEN01"},  {10, "CDESCUEN02"},  {25, "CDESCUEN03"},
      {34, "CIDAGENT01"}, {35, "CIDAGENT02"}, {42, "CIDVALOR07"}, {52, "CIMPUEST01"},  {55, "CRETENCI03"},
      {68, "CSEGCONT08"}, {84, "CBANCRED01"}, {89, "CTIMESTAMP"}, {113, "CIDCOMPLEM"}, {114, "CDESGLOSAI"}};
  for (const auto& [k, columna] : cortos) EXPECT_EQ(Guardado(k, fila.at(columna)), Unico(k, 1).guardado) << columna;
  // Nothing reaches the kind-2 base when the other family is addressed.
  EXPECT_EQ(Cuenta(kComercial, "admClientes"), 0u);
}

// A table of texts: the field set, the column read back and what it holds.
struct CasoCampo {
  const char* nombre;
  std::size_t campo;
  std::string enviado;
  const char* columna;
  std::string guardado;
};

TEST_F(AltaCliente, CadaCampoSeLeeSegunLasReglasDelTexto) {
  const CasoCampo casos[] = {
      {"comillas con separador y comillas dobles", 1, R"("Alfa | Beta ""SA"" ")", "CRAZONSOCIAL",
       R"(Alfa | Beta "SA" )"},
      {"$$ es una diagonal", 94, "ventas$$norte@x.mx", "CEMAIL1", "ventas/norte@x.mx"},
      {"blancos sin recortar", 0, "  C 01  ", "CCODIGOCLIENTE", "  C 01  "},
      {"UTF-8 fuera de cualquier página", 5, "Ñandú € 漢字 😀", "CDENCOMERCIAL", "Ñandú € 漢字 😀"},
      {"apóstrofo", 6, "O'Brien", "CREPLEGAL", "O'Brien"},
      {"fecha con $$", 2, "2024$$05$$17", "CFECHAALTA", "2024-05-17 00:00:00.000"},
      {"fecha con guiones", 2, "2024-05-17T10:30", "CFECHAALTA", "2024-05-17 00:00:00.000"},
      {"fecha sin números", 20, "sin fecha", "CFECHABAJA", "2014-01-01 00:00:00.000"},
      {"entero", 7, "12", "CIDMONEDA", "12"},
      {"entero que no convierte", 7, "12a", "CIDMONEDA", "0"},
      {"entero con decimales", 18, "2.5", "CTIPOCLIENTE", "0"},
      {"decimal", 9, "-7.5", "CDESCUENTODOCTO", "-7.5"},
      {"decimal que no convierte", 22, "mil", "CLIMITECREDITOCLIENTE", "0.0"},
      {"régimen fiscal desde la versión 925", 120, "601", "CREGIMFISC", "601"},
  };
  for (const CasoCampo& c : casos) {
    // Each case creates a new customer with only that field set, the rest left as TextoCliente
    // fills them.
    const std::int32_t id = Agrega(TextoCliente({{c.campo, c.enviado}}));
    ASSERT_GT(id, 0) << c.nombre;
    EXPECT_EQ(Cliente(id).at(c.columna), c.guardado) << c.nombre;
  }
}

TEST_F(AltaCliente, SoloUnTextoDe121CamposEscribe) {
  // Only exactly 121 fields are accepted: 120 fields fall short, 121 plus a final separator make
  // 122, and a separator inside quotes adds no field.
  const std::pair<const char*, std::string> rechazados[] = {
      {"vacío", ""},
      {"120 campos", TextoCliente({}, 120)},
      {"121 campos y un separador final", TextoCliente() + "|"},
      {"122 campos", TextoCliente({}, 122)},
      {"un separador dentro de comillas no cuenta", TextoCliente({{3, R"("a|b)"}}, 120)},
  };
  for (const auto& [nombre, texto] : rechazados) EXPECT_EQ(Agrega(texto), 0) << nombre;
  EXPECT_EQ(Cuenta(kComercial, "admClientes"), 0u);
  // 120 separators and one at the end: the last, empty field is the 121st.
  EXPECT_EQ(Agrega(TextoCliente({}, 120) + "|"), 1);
}

TEST_F(AltaCliente, UnaFechaImposibleTerminaLaLlamadaSinEscribir) {
  // An impossible month or day throws ErrorFecha in both families, and neither table gets a row.
  EXPECT_THROW(Agrega(TextoCliente({{2, "2024-13-01"}})), ErrorFecha);
  EXPECT_THROW(Agrega(TextoCliente({{78, "2024-02-30"}}), kAdminpaq, 1), ErrorFecha);
  EXPECT_EQ(Cuenta(kComercial, "admClientes"), 0u);
  EXPECT_EQ(Cuenta(kAdminpaq, "mgw10002"), 0u);
}

TEST_F(AltaCliente, HastaLaVersion924NoSeEscribeElRegimenFiscal) {
  // With version 924 the fiscal regime column stays empty, while the default version writes "601",
  // as the régimen case above shows.
  Ejecuta(kComercial, "update admParametros set CVERSIONACTUAL = '924'");
  const std::int32_t id = Agrega(TextoCliente({{120, "601"}}));
  ASSERT_EQ(id, 1);
  EXPECT_EQ(Cliente(id).at("CREGIMFISC"), "");
}

TEST_F(AltaCliente, ElSiguienteIdEsElMayorMasUno) {
  Ejecuta(kComercial, "insert into admClientes (CIDCLIENTEPROVEEDOR, CCODIGOCLIENTE) values (41, 'X')");
  // 41 is the largest id, so the next is 42.
  EXPECT_EQ(Agrega(TextoCliente()), 42);
  // The same code again: the system refuses no duplicate code.
  EXPECT_EQ(Agrega(TextoCliente({{0, "X"}})), 43);
}

TEST_F(AltaCliente, OtrosSistemasYTokenRechazadoNoEscriben) {
  // A token that the check rejects answers 0, and so do kinds 3, 5 and 0.
  EXPECT_EQ(m_.AgregaCliente("000000000" + std::string("2") + kComercial, TextoCliente()), 0);
  for (int tipo : {3, 5, 0}) EXPECT_EQ(Agrega(TextoCliente(), kComercial, tipo), 0) << tipo;
  EXPECT_EQ(Cuenta(kComercial, "admClientes"), 0u);
}

TEST_F(AltaCliente, UnaInsercionRechazadaNoDejaNadaYLaConexionSigueSirviendo) {
  // The trigger rejects only the code 'Falla'. The next insert still gets id 1 on the same
  // connection, so the failed insert left no row and did not block later writes.
  Ejecuta(kComercial, R"sql(create trigger rechaza before insert on admClientes when new.CCODIGOCLIENTE = 'Falla'
                            begin select raise(abort, 'cliente rechazado'); end;)sql");
  EXPECT_EQ(Agrega(TextoCliente({{0, "Falla"}})), 0);
  EXPECT_EQ(Cuenta(kComercial, "admClientes"), 0u);
  EXPECT_EQ(Agrega(TextoCliente({{0, "Bien"}})), 1);
}

// Fields ModificaCliente accepts and never writes.
const std::set<std::size_t> kNoModificados = {4,  11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 26,  28,  29,  32,  48,
                                              49, 51, 83, 84, 85, 86, 87, 89, 93, 95, 96, 97, 106, 112, 113, 115, 118};

TEST_F(AltaCliente, ModificaClienteReescribeSus86ColumnasYDejaLasDemas) {
  // Pins the size of the untouched set at 34, so an edit to the set cannot silently change what
  // the test covers.
  ASSERT_EQ(kNoModificados.size(), 34u);
  const std::int32_t id = Agrega(TextoUnico(1));
  ASSERT_EQ(id, 1);
  const auto antes = Cliente(id);
  // Series 2 differs from series 1 in every field, so a column left unwritten still shows its
  // series-1 value.
  EXPECT_EQ(m_.ModificaCliente(TokenDe(2, kComercial), TextoUnico(2), id), 1);
  const auto despues = Cliente(id);
  for (std::size_t k = 0; k < kCamposCliente; ++k) {
    const std::string columna = kCampos[k].columna;
    if (kNoModificados.contains(k))
      EXPECT_EQ(despues.at(columna), antes.at(columna)) << "campo " << k << " " << columna;
    else
      EXPECT_EQ(Guardado(k, despues.at(columna)), Unico(k, 2).guardado) << "campo " << k << " " << columna;
  }
}

TEST_F(AltaCliente, ModificaClienteSoloEnComercialYSinCrearFilas) {
  // Customer 77 does not exist: the call still answers 1 and creates no row.
  EXPECT_EQ(m_.ModificaCliente(TokenDe(2, kComercial), TextoCliente({{1, "Nadie"}}), 77), 1);
  EXPECT_EQ(Cuenta(kComercial, "admClientes"), 0u);
  // A text of 120 fields is refused with 0.
  EXPECT_EQ(m_.ModificaCliente(TokenDe(2, kComercial), TextoCliente({}, 120), 1), 0);
  Ejecuta(kAdminpaq, "insert into mgw10002 (cidclien01, crazonso01) values (1, 'Antes')");
  // The other family answers 0, and its row keeps "Antes".
  EXPECT_EQ(m_.ModificaCliente(TokenDe(1, kAdminpaq), TextoCliente({{1, "Después"}}), 1), 0);
  EXPECT_EQ(Fila(kAdminpaq, "mgw10002", "cidclien01", 1).at("CRAZONSO01"), "Antes");
}

TEST_F(AltaCliente, HastaLaVersion924ModificaClienteNoTocaElRegimenFiscal) {
  const std::int32_t id = Agrega(TextoCliente({{120, "601"}}));
  // m_ lets go of its connection before the version is changed, and a new instance makes the
  // change.
  m_.SueltaConexion();
  Ejecuta(kComercial, "update admParametros set CVERSIONACTUAL = '924'");
  TServerMethodsSync otra;  // reads the version afresh
  EXPECT_EQ(otra.ModificaCliente(TokenDe(2, kComercial), TextoCliente({{1, "Nueva"}, {120, "612"}}), id), 1);
  EXPECT_EQ(Cliente(id).at("CRAZONSOCIAL"), "Nueva");
  // The name changes, while the regime keeps "601" instead of "612".
  EXPECT_EQ(Cliente(id).at("CREGIMFISC"), "601");
}

}  // namespace
}  // namespace quorvex
