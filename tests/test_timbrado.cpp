// Invoice stamping: the stamping program started with its arguments as a
// vector and reaped when it ends, and the stamp recorded on the digital folio
// when the totals agree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/Bitacora.h"
#include "core/Registro.h"
#include "documents/Timbrado.h"
#include "tests/BaseEmpresaPrueba.h"

namespace quorvex {
namespace {

using pruebas::TokenDe;
namespace fs = std::filesystem;

// The company name serves as the database name, as the company part of every token, and as the
// suffix of every settings key.
constexpr const char* kBase = "empresa";

// Waits, at most a generous while, for a condition the child process brings about.
template <typename Condicion>
bool Espera(Condicion condicion) {
  // The deadline is taken on the steady clock, so a change of wall time cannot shorten or stretch
  // it. The condition is polled every 20 ms, and false is returned once 30 seconds pass without it
  // holding.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condicion()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Reads the whole file as bytes. A missing file leaves the stream failed, so the result is an
// empty string.
std::string Lee(const fs::path& archivo) {
  std::ifstream entrada(archivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(entrada), {}};
}

// The process state letter of /proc/<pid>/stat; empty once the process is gone.
std::string EstadoProceso(const std::string& pid) {
  const std::string stat = Lee("/proc/" + pid + "/stat");
  // The command name sits in parentheses and may itself contain blanks or ')', so the last ')' is
  // searched for. The state letter is two characters after it: in "41 (sh) Z 1", ')' is at index 6
  // and "Z" is at index 8.
  const auto cierre = stat.rfind(')');
  // A missing file gives an empty text and npos, and a text cut short after ')' fails the size
  // check, so both cases give "".
  return cierre == std::string::npos || cierre + 2 >= stat.size() ? "" : stat.substr(cierre + 2, 1);
}

class Timbrado : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    ConBaseEmpresa::SetUp();
    Crea(kBase, "comercial", "");
    instalacion_ = directorio_.Ruta() / "Comercial";
    fs::create_directory(instalacion_);
    // Each key is a prefix with its trailing blank followed by the company name, as in
    // "PrefijoCFDI empresa". The tests below overwrite single keys the same way.
    const std::map<std::string, std::string> ajustes{
        {"DirectorioSistemaComercial ", instalacion_.string()},
        {"DirectotioEmpresa ", "/empresas/demo"},
        {"OrigenCFDI ", "/cfdi/origen"},
        {"DestinoCFDI ", "/cfdi/destino"},
        {"PassCertificado ", "clave secreta"},
        {"FormatoAmigable ", "formato.rdl"},
        {"PrefijoCFDI ", "FAC"},
    };
    for (const auto& [prefijo, valor] : ajustes) GuardaDatoRegestry(prefijo + kBase, valor);
  }

  // The stamping program: writes its pid and then its arguments, each ended
  // by a NUL, into its working directory.
  void CreaPrograma(fs::perms permisos = fs::perms::owner_all) {
    const fs::path programa = instalacion_ / kProgramaTimbrado;
    // Each file is written under a temporary name and then moved into place, so the test never
    // reads half a file. The pid file comes first, so once "argumentos" exists the pid is there
    // too.
    std::ofstream(programa) << "#!/bin/sh\n"
                               "echo $$ > pid.tmp && mv pid.tmp pid\n"
                               "printf '%s\\0' \"$@\" > argumentos.tmp && mv argumentos.tmp argumentos\n";
    // The default, owner_all, makes the script runnable. Passing read and write only produces a
    // file that exists but cannot be run.
    fs::permissions(programa, permisos);
  }

  std::vector<std::string> Argumentos() {
    std::vector<std::string> argumentos;
    const std::string texto = Lee(instalacion_ / "argumentos");
    // Every argument ends with a NUL, so each find returns that argument's terminator. An empty
    // argument shows up as two NULs in a row and gives an empty string.
    for (std::size_t inicio = 0; inicio < texto.size();) {
      const std::size_t fin = texto.find('\0', inicio);
      argumentos.push_back(texto.substr(inicio, fin - inicio));
      inicio = fin + 1;
    }
    return argumentos;
  }

  fs::path instalacion_;
};

TEST_F(Timbrado, LosTextosDelLlamadorLleganComoTresArgumentosExactos) {
  CreaPrograma();
  // Quotes, command substitution, backticks, a pipe and a newline must reach the program as
  // literal text, as its last three arguments, without any shell acting on them.
  const std::string concepto = "FAC\" \"x'; touch hackeado; echo '";
  const std::string serie = "A $(touch hackeado) `touch hackeado`";
  const std::string folio = "15\n16 | touch hackeado";
  ASSERT_TRUE(m_.LlamaTimbradoComercial(TokenDe(2, kBase), concepto, serie, folio));
  ASSERT_TRUE(Espera([&] { return fs::exists(instalacion_ / "argumentos"); }));
  // The installation directory comes first, then the stored settings in a fixed order, two fixed
  // "1" arguments, and finally the caller's three texts unchanged.
  const std::vector<std::string> esperados{instalacion_.string(),
                                           "CONTPAQ I COMERCIAL",
                                           "/empresas/demo",
                                           "/cfdi/origen",
                                           "/cfdi/destino",
                                           "clave secreta",
                                           "formato.rdl",
                                           "FAC",
                                           "1",
                                           "1",
                                           concepto,
                                           serie,
                                           folio};
  EXPECT_EQ(Argumentos(), esperados);
  // No file named by the embedded commands may appear, which shows that no shell interpreted the
  // texts.
  EXPECT_FALSE(fs::exists(instalacion_ / "hackeado"));
  // Once it has ended the server has collected it: no zombie stays behind.
  const std::string pid = Lee(instalacion_ / "pid").substr(0, Lee(instalacion_ / "pid").find('\n'));
  // A reaped process loses its /proc entry, so its state is empty. A zombie would keep the entry
  // with state "Z", and that letter is printed if the wait fails.
  EXPECT_TRUE(Espera([&] { return EstadoProceso(pid).empty(); })) << "estado " << EstadoProceso(pid);
}

TEST_F(Timbrado, SinProgramaQueIniciarLaRespuestaEsFalso) {
  // Missing program; a file that cannot be run; no installation directory.
  EXPECT_FALSE(m_.LlamaTimbradoComercial(TokenDe(2, kBase), "FAC", "A", "15"));
  // The program now exists but has no execute permission.
  CreaPrograma(fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(m_.LlamaTimbradoComercial(TokenDe(2, kBase), "FAC", "A", "15"));
  // An empty installation directory leaves no path at which to find the program.
  GuardaDatoRegestry(std::string("DirectorioSistemaComercial ") + kBase, "");
  EXPECT_FALSE(m_.LlamaTimbradoComercial(TokenDe(2, kBase), "FAC", "A", "15"));
  // A token written by hand, with access 999999999, type 2 and the same company, is refused as
  // well.
  EXPECT_FALSE(m_.LlamaTimbradoComercial("9999999992" + std::string(kBase), "FAC", "A", "15"));
}

TEST_F(Timbrado, CadaAjusteEsDeLaEmpresaYElQueFaltaSeAnota) {
  CreaPrograma();
  // This company's prefix is emptied while another company holds a prefix of its own. The call
  // must still start the program, log the missing key, and pass an empty prefix rather than the
  // other company's.
  GuardaDatoRegestry(std::string("PrefijoCFDI ") + kBase, "");
  GuardaDatoRegestry("PrefijoCFDI otra", "OTRA");
  ASSERT_TRUE(m_.LlamaTimbradoComercial(TokenDe(2, kBase), "FAC", "A", "15"));
  // The log file sits in the temporary directory and is named after the current time, through
  // NombreArchivoBitacora.
  const std::string bitacora = Lee(directorio_.Ruta() / NombreArchivoBitacora(std::chrono::system_clock::now()));
  EXPECT_NE(bitacora.find(std::string("PrefijoCFDI ") + kBase), std::string::npos) << bitacora;
  ASSERT_TRUE(Espera([&] { return fs::exists(instalacion_ / "argumentos"); }));
  // Index 7 is the prefix's place in the argument list: the installation directory is at 0 and the
  // company path at 2.
  EXPECT_EQ(Argumentos().at(7), "");  // not the other company's
}

class Uuid : public pruebas::ConBaseEmpresa {
 protected:
  void SetUp() override {
    ConBaseEmpresa::SetUp();
    // Document 1: movements totalling 580.40; document 2: none.
    Crea(kBase, "comercial", R"sql(
      insert into admDocumentos (CIDDOCUMENTO) values (1), (2);
      insert into admMovimientos (CIDMOVIMIENTO, CIDDOCUMENTO, CNETO, CTOTAL) values (1, 1, 400, 464), (2, 1, 100, 116.4);
      insert into admFoliosDigitales (CIDFOLDIG, CIDDOCTO, CESTADO) values (1, 1, 1), (2, 2, 1);)sql");
  }

  std::map<std::string, std::string> Folio(int documento) {
    // Takes the first row for the document. at(0) throws if the folio is missing.
    return Consulta(kBase, "select * from admFoliosDigitales where CIDDOCTO = " + std::to_string(documento)).at(0);
  }

  // A fixed stamping time, which must come back in full in both CFECHAEMI and CHORAEMI.
  const db::FechaHora timbrado_ =
      std::chrono::sys_days(std::chrono::year{2024} / 3 / 15) + std::chrono::hours(13) + std::chrono::minutes(45);
};

TEST_F(Uuid, ElTotalDebeCoincidirEnSuParteEntera) {
  const struct {
    double total;
    std::int32_t resultado;
  } casos[] = {
      {581.40, -1},  // one unit more
      {579.99, -1},
      {580.99, 1},  // only the cents differ
  };
  for (const auto& caso : casos)
    EXPECT_EQ(m_.InsertaUUIDTotal(TokenDe(2, kBase), 1, "UUID-1", timbrado_, caso.total), caso.resultado) << caso.total;
  const auto folio = Folio(1);
  // An accepted stamp leaves state 2, delivered 1, the UUID, and the time in both date fields.
  EXPECT_EQ(folio.at("CESTADO"), "2");
  EXPECT_EQ(folio.at("CENTREGADO"), "1");
  EXPECT_EQ(folio.at("CUUID"), "UUID-1");
  EXPECT_EQ(folio.at("CFECHAEMI"), "2024-03-15 13:45:00.000");
  EXPECT_EQ(folio.at("CHORAEMI"), "2024-03-15 13:45:00.000");
}

TEST_F(Uuid, UnRechazoNoEscribeNada) {
  EXPECT_EQ(m_.InsertaUUIDTotal(TokenDe(2, kBase), 1, "UUID-1", timbrado_, 581.40), -1);
  // Without movements the total stands for 1, which the movements' 0 does not reach.
  EXPECT_EQ(m_.InsertaUUID(TokenDe(2, kBase), 2, "UUID-2", timbrado_), -1);
  // The XML variant answers 0 and writes nothing, even though its total matches.
  EXPECT_EQ(m_.InsertaXMLUUID(TokenDe(2, kBase), 1, "UUID-3", "<xml/>", timbrado_, 580.40), 0);
  Crea("admin", "adminpaq", "");
  // A token of type 1 for a company of another kind also answers 0.
  EXPECT_EQ(m_.InsertaUUID(TokenDe(1, "admin"), 1, "UUID-4", timbrado_), 0);
  // The hand-written token is refused with 0.
  EXPECT_EQ(m_.InsertaUUID("9999999992" + std::string(kBase), 1, "UUID-5", timbrado_), 0);
  // After every refusal above, both folios keep state 1 and an empty UUID.
  for (int documento : {1, 2}) {
    EXPECT_EQ(Folio(documento).at("CESTADO"), "1");
    EXPECT_EQ(Folio(documento).at("CUUID"), "");
  }
}

TEST_F(Uuid, SinTotalSeTomaElDeLosMovimientos) {
  // With no total given, the movements' own 580.40 is compared with itself, so the call succeeds.
  // Only document 1's folio receives the UUID.
  EXPECT_EQ(m_.InsertaUUID(TokenDe(2, kBase), 1, "UUID-1", timbrado_), 1);
  EXPECT_EQ(Folio(1).at("CUUID"), "UUID-1");
  EXPECT_EQ(Folio(2).at("CUUID"), "");
}

}  // namespace
}  // namespace quorvex
