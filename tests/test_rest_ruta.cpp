/*
 * Checks how LeeRutaRest splits the path tail after "/datasnap/rest/" into a class, a method, a
 * quoted-method flag and arguments, and that LeeMetodoRest reads the same class, method and flag
 * without reading the arguments. Table-driven cases cover trailing slashes, empty segments,
 * percent-decoding done after splitting, quoted method names and an encoded class. Bad paths must
 * throw ErrorTransporte carrying the transport's exact message.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hosting/rest/ErrorRest.h"
#include "hosting/rest/RutaRest.h"

namespace quorvex {
namespace {

// One case: the path tail and what each part must read as.
struct CasoRuta {
  std::string resto;  // after "/datasnap/rest/"
  std::string clase;
  std::string metodo;
  // True only for a method wrapped in a pair of quotes, raw or as %22; a lone quote ("C/\"/t")
  // reads as the method "\"" with false.
  bool entreComillas;
  std::vector<std::string> argumentos;
  // Prints only the path, so a failing case is named by its input.
  friend std::ostream& operator<<(std::ostream& os, const CasoRuta& c) { return os << '"' << c.resto << '"'; }
};

class LecturaRuta : public ::testing::TestWithParam<CasoRuta> {};

TEST_P(LecturaRuta, SeparaClaseMetodoYArgumentos) {
  const auto& c = GetParam();
  const RutaRest ruta = LeeRutaRest(c.resto);
  EXPECT_EQ(ruta.clase, c.clase);
  EXPECT_EQ(ruta.metodo, c.metodo);
  EXPECT_EQ(ruta.entreComillas, c.entreComillas);
  EXPECT_EQ(ruta.argumentos, c.argumentos);
  // The class and method alone read the same, the arguments left unread.
  const RutaRest metodo = LeeMetodoRest(c.resto);
  EXPECT_EQ(metodo.clase, c.clase);
  EXPECT_EQ(metodo.metodo, c.metodo);
  EXPECT_EQ(metodo.entreComillas, c.entreComillas);
  EXPECT_TRUE(metodo.argumentos.empty());
}

// In "%41%62%2f%20+" each escape decodes but "+" stays a plus, giving "Ab/ +".
INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaRuta,
    ::testing::Values(CasoRuta{"TServerMethodsSync/DameToken", "TServerMethodsSync", "DameToken", false, {}},
                      CasoRuta{"TServerMethodsSync/DameToken/", "TServerMethodsSync", "DameToken", false, {}},
                      CasoRuta{"C/M/a/b/c", "C", "M", false, {"a", "b", "c"}},
                      // Empty segments are empty arguments; only one trailing "/" is dropped.
                      CasoRuta{"C/M//x//", "C", "M", false, {"", "x", ""}},
                      // Split first, decode afterwards: an encoded "/" stays inside its argument.
                      CasoRuta{"C/M/a%2Fb/c", "C", "M", false, {"a/b", "c"}},
                      CasoRuta{"C/M/%41%62%2f%20+", "C", "M", false, {"Ab/ +"}},
                      CasoRuta{"C/M/100%25", "C", "M", false, {"100%"}},
                      CasoRuta{"C/M/$$x$$", "C", "M", false, {"$$x$$"}},
                      CasoRuta{"C/M/null", "C", "M", false, {"null"}},
                      CasoRuta{"C/M/%C3%B1", "C", "M", false, {"\xC3\xB1"}},
                      CasoRuta{"C/\"VersionSync\"/t", "C", "VersionSync", true, {"t"}},
                      CasoRuta{"C/%22VersionSync%22/t", "C", "VersionSync", true, {"t"}},
                      CasoRuta{"C/\"/t", "C", "\"", false, {"t"}}, CasoRuta{"C/\"\"", "C", "", true, {}},
                      CasoRuta{"%54ServerMethodsSync/M", "TServerMethodsSync", "M", false, {}}));

class RutaInvalida : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(RutaInvalida, SeRechazaConElMensajeDelTransporte) {
  const auto& [resto, mensaje] = GetParam();
  try {
    LeeRutaRest(resto);
    FAIL() << "aceptó " << resto;
  } catch (const ErrorTransporte& e) {
    // The message must match exactly, not just contain the expected text.
    EXPECT_EQ(e.what(), mensaje);
  }
}

constexpr const char* kFormato = "Invalid request format. /className/methodName and eventual parameters expected.";

// A class with no method fails the format check even with a trailing slash; a bad escape names its
// whole segment, e.g. "a%2" or "M%2".
INSTANTIATE_TEST_SUITE_P(
    Casos, RutaInvalida,
    ::testing::Values(std::pair<std::string, std::string>{"", kFormato},
                      std::pair<std::string, std::string>{"TServerMethodsSync", kFormato},
                      std::pair<std::string, std::string>{"TServerMethodsSync/", kFormato},
                      std::pair<std::string, std::string>{"C/M/a%2", "Invalid URL encoding in path segment \"a%2\"."},
                      std::pair<std::string, std::string>{"C/M/%zz", "Invalid URL encoding in path segment \"%zz\"."},
                      std::pair<std::string, std::string>{"C/M/ok/%", "Invalid URL encoding in path segment \"%\"."},
                      std::pair<std::string, std::string>{"C/M%2/x", "Invalid URL encoding in path segment \"M%2\"."}));

// A bad escape in the class still throws, while "C/M/a%2/%zz" yields method "M" because its bad
// escapes lie only in the unread arguments.
TEST(LecturaMetodo, RechazaComoLaRutaEnteraSalvoLoDeLosArgumentos) {
  for (const char* resto : {"", "TServerMethodsSync", "TServerMethodsSync/", "C/M%2/x", "%zz/M"})
    EXPECT_THROW(LeeMetodoRest(resto), ErrorTransporte) << resto;
  EXPECT_EQ(LeeMetodoRest("C/M/a%2/%zz").metodo, "M");
}

}  // namespace
}  // namespace quorvex
