#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DirectorioTemporal.h"
#include "core/Bitacora.h"
#include "core/Programa.h"
#include "core/Registro.h"

namespace quorvex {
namespace {

using pruebas::ConDirectorioTemporal;
using Datos = std::vector<std::pair<std::string, std::string>>;

class Registro : public ConDirectorioTemporal {};

// A connection of its own to the store file, as the administrator's tool opens.
std::unique_ptr<sqlite3, decltype(&sqlite3_close)> OtraConexion() {
  sqlite3* db = nullptr;
  const auto archivo = DirectorioPrograma() / kArchivoConfiguracion;
  EXPECT_EQ(sqlite3_open(archivo.c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  return {db, &sqlite3_close};
}

TEST_F(Registro, GuardaYLeeCadaValorBajoSuNombreExacto) {
  const Datos datos = {
      {"Ultimo error ", "con blanco final"},
      {"Ultimo error", "sin blanco final"},
      {"Puerto", "8443"},
      {"PasswordDB", "ikfmbnhcpa"},
      {"DirectorioSistemaComercial adDemo", "C:\\Compac\\Comercial"},
      {"Comillas", "say \"hi\" and 'bye'"},
      {"Acentos", "Configuración año"},
      {"Vacio", ""},
      {"Largo", std::string(10000, 'x')},
  };
  for (const auto& [nombre, valor] : datos) GuardaDatoRegestry(nombre, valor);
  for (const auto& [nombre, valor] : datos) EXPECT_EQ(LeeDatoRegestry(nombre), valor) << nombre;

  GuardaDatoRegestry("Puerto", "9000");
  EXPECT_EQ(LeeDatoRegestry("Puerto"), "9000");
  EXPECT_EQ(LeeDatoRegestry("Ultimo error "), "con blanco final");
}

TEST_F(Registro, ValorAusenteSeLeeVacio) {
  EXPECT_EQ(LeeDatoRegestry("NoExiste"), "");
  GuardaDatoRegestry("Ultimo error ", "x");
  EXPECT_EQ(LeeDatoRegestry("Ultimo error  "), "");
  EXPECT_EQ(LeeDatoRegestry("ultimo error "), "");
}

TEST_F(Registro, VariosValoresDeUnaVezEnElOrdenPedido) {
  GuardaDatoRegestry("Provider", "SQLite");
  GuardaDatoRegestry("ServidorDB", "/datos");
  EXPECT_EQ(LeeDatosRegestry({"ServidorDB", "Falta", "Provider"}), (std::vector<std::string>{"/datos", "", "SQLite"}));
  GuardaDatoRegestry("Provider", "Otro");
  EXPECT_EQ(LeeDatosRegestry({"Provider"}), std::vector<std::string>{"Otro"}) << "read afresh each time";
}

TEST_F(Registro, ListaTodoOrdenadoPorNombre) {
  const Datos datos = {{"b", "2"}, {"Z", "26"}, {"a ", "1b"}, {"a", "1"}, {"C", "3"}};
  for (const auto& [nombre, valor] : datos) GuardaDatoRegestry(nombre, valor);
  Datos esperado = datos;
  std::sort(esperado.begin(), esperado.end());
  EXPECT_EQ(ListaDatosRegestry(), esperado);
}

// The administrator's tool writes the file directly; the next read must see it
// although this thread already has the store open.
TEST_F(Registro, LeeElCambioHechoPorOtraConexion) {
  GuardaDatoRegestry("Congelado", "S");
  ASSERT_EQ(LeeDatoRegestry("Congelado"), "S");

  auto otra = OtraConexion();
  EXPECT_EQ(sqlite3_exec(otra.get(),
                         "UPDATE configuracion SET value = 'N' WHERE name = 'Congelado';"
                         "INSERT INTO configuracion (name, value) VALUES ('ErrorSDK', 'T');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(otra.get());
  otra.reset();

  EXPECT_EQ(LeeDatoRegestry("Congelado"), "N");
  EXPECT_EQ(LeeDatoRegestry("ErrorSDK"), "T");
}

// Each thread keeps the values it read; a change written by another process
// (the administrator's "config set") must reach the very next read, single
// or several at once, on a thread that read the old values just before.
TEST_F(Registro, LaSiguienteLecturaVeElCambioDeOtroProceso) {
  GuardaDatoRegestry("Congelado", "N");
  GuardaDatoRegestry("Provider", "SQLite");
  const auto configura = [&](const std::string& nombre, const std::string& valor) {
    const std::string orden = std::string(QUORVEX_BINARY) + " --home " + directorio_.Ruta().string() + " config set " +
                              nombre + " " + valor + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(orden.c_str()), 0) << orden;
  };
  const std::initializer_list<std::string> nombres = {"Congelado", "Provider", "Nuevo"};
  struct Caso {
    std::size_t indice;  // in nombres
    const char* valor;
  };
  for (const Caso caso : {Caso{0, "S"}, Caso{0, "N"}, Caso{1, "Otro"}, Caso{2, "recien_escrito"}}) {
    const std::string nombre = std::data(nombres)[caso.indice];
    auto esperado = LeeDatosRegestry(nombres);
    ASSERT_NE(LeeDatoRegestry(nombre), caso.valor);
    configura(nombre, caso.valor);
    EXPECT_EQ(LeeDatoRegestry(nombre), caso.valor);
    esperado[caso.indice] = caso.valor;
    EXPECT_EQ(LeeDatosRegestry(nombres), esperado) << nombre;
  }
}

// A store put in the place of the one a thread read (a restored copy, one
// written anew) is the one its reads see once kLugarLeido has passed, not the
// values it kept; a write at once goes into it, not into the file that left.
TEST_F(Registro, UnAlmacenPuestoEnSuLugarSeLeeTrasElPlazoYSeEscribeAlMomento) {
  const auto configura = [](const std::filesystem::path& home, const char* valor) {
    const std::string orden = std::string(QUORVEX_BINARY) + " --home " + home.string() + " config set Congelado " +
                              valor + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(orden.c_str()), 0) << orden;
  };
  const auto& home = directorio_.Ruta();
  const auto archivo = home / kArchivoConfiguracion;
  const auto quita = [&] {
    for (const char* sufijo : {"", "-wal", "-shm"}) std::filesystem::remove(archivo.string() + sufijo);
  };
  const auto otro = home / "otro";
  std::filesystem::create_directory(otro);
  const struct {
    const char* como;
    std::function<void(const char*)> pon;
  } casos[] = {
      {"borrado y escrito de nuevo", [&](const char* valor) { quita(), configura(home, valor); }},
      // Put in place right after a read of the old one, well within kLugarLeido of it.
      {"renombrado encima",
       [&](const char* valor) {
         configura(otro, valor);
         LeeDatoRegestry("Congelado");
         quita();
         std::filesystem::rename(otro / kArchivoConfiguracion, archivo);
       }},
  };
  GuardaDatoRegestry("Congelado", "N");
  for (const auto& caso : casos) {
    for (const char* valor : {"S", "N"}) {
      ASSERT_NE(LeeDatoRegestry("Congelado"), valor) << caso.como;
      caso.pon(valor);
      GuardaDatoRegestry("Escrito", valor);
      std::this_thread::sleep_for(2 * kLugarLeido);
      EXPECT_EQ(LeeDatoRegestry("Congelado"), valor) << caso.como;
      EXPECT_EQ(LeeDatoRegestry("Escrito"), valor) << caso.como;
    }
  }
}

// A thread keeps its values while the store's WAL index stands still; each
// commit of another connection moves it, including those right after a
// checkpoint that emptied the log.
TEST_F(Registro, CadaCambioDeOtraConexionSeVeTambienTrasUnCheckpoint) {
  GuardaDatoRegestry("Congelado", "N");
  ASSERT_EQ(LeeDatoRegestry("Congelado"), "N");
  const auto otra = OtraConexion();
  for (int i = 0; i < 30; ++i) {
    const char* antes = i % 3 == 0   ? ""
                        : i % 3 == 1 ? "PRAGMA wal_checkpoint(TRUNCATE);"
                                     : "PRAGMA wal_checkpoint(RESTART);";
    const std::string valor = "v" + std::to_string(i);
    const std::string sql =
        std::string(antes) + "UPDATE configuracion SET value = '" + valor + "' WHERE name = 'Congelado'";
    ASSERT_EQ(sqlite3_exec(otra.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(otra.get());
    EXPECT_EQ(LeeDatoRegestry("Congelado"), valor) << antes;
    EXPECT_EQ(LeeDatoRegestry("Congelado"), valor) << "kept: " << antes;
  }
}

TEST_F(Registro, OtroHiloVeLoQueEsteEscribe) {
  GuardaDatoRegestry("Congelado", "S");
  std::string visto;
  std::thread([&] { visto = LeeDatoRegestry("Congelado"); }).join();
  EXPECT_EQ(visto, "S");

  std::thread([] { GuardaDatoRegestry("Congelado", "N"); }).join();
  EXPECT_EQ(LeeDatoRegestry("Congelado"), "N");
}

std::string NombreDe(int hilo, int valor) {
  std::string nombre = "h";
  nombre += std::to_string(hilo);
  nombre += 'v';
  nombre += std::to_string(valor);
  return nombre;
}

std::string ValorDe(int hilo, int valor) { return NombreDe(hilo, valor) + "=" + std::to_string(hilo * valor); }

TEST_F(Registro, EscritoresConcurrentesNoPierdenValores) {
  constexpr int kHilos = 8;
  constexpr int kValores = 50;
  std::vector<std::thread> hilos;
  std::vector<int> fallos(kHilos, 0);
  for (int h = 0; h < kHilos; ++h) {
    hilos.emplace_back([h, &fallos] {
      for (int v = 0; v < kValores; ++v) {
        GuardaDatoRegestry(NombreDe(h, v), ValorDe(h, v));
        GuardaDatoRegestry("Compartido", NombreDe(h, v));
        if (LeeDatoRegestry(NombreDe(h, v)) != ValorDe(h, v)) ++fallos[h];
      }
    });
  }
  for (auto& hilo : hilos) hilo.join();

  EXPECT_EQ(fallos, std::vector<int>(kHilos, 0));
  EXPECT_EQ(ListaDatosRegestry().size(), static_cast<std::size_t>(kHilos * kValores + 1));
  for (int h = 0; h < kHilos; ++h) {
    for (int v = 0; v < kValores; ++v) EXPECT_EQ(LeeDatoRegestry(NombreDe(h, v)), ValorDe(h, v));
  }
  // The last of the racing writes names one of the values written.
  EXPECT_NE(LeeDatoRegestry(LeeDatoRegestry("Compartido")), "");
}

// A store file that does not exist yet, opened by many threads at once (the
// server's threads at its first start): each must wait for the one that
// creates it and turns it to WAL, not fail with "database is locked".
TEST_F(Registro, HilosQueAbrenUnArchivoNuevoALaVezNoFallan) {
  constexpr int kRondas = 30;
  constexpr int kHilos = 16;
  int fallos = 0;
  for (int r = 0; r < kRondas; ++r) {
    const auto directorio = directorio_.Ruta() / std::to_string(r);
    std::filesystem::create_directories(directorio);
    FijaDirectorioPrograma(directorio);
    std::latch salida(kHilos);
    std::atomic<int> fallosRonda = 0;
    std::vector<std::jthread> hilos;
    for (int h = 0; h < kHilos; ++h) {
      hilos.emplace_back([&salida, &fallosRonda] {
        salida.arrive_and_wait();
        try {
          LeeDatoRegestry("Puerto");
        } catch (const ErrorRegistro&) {
          ++fallosRonda;
        }
      });
    }
    hilos.clear();
    fallos += fallosRonda;
  }
  EXPECT_EQ(fallos, 0);
}

TEST_F(Registro, SinDirectorioUsableFallaConErrorRegistro) {
  FijaDirectorioPrograma(directorio_.Ruta() / "no" / "existe");
  EXPECT_THROW(LeeDatoRegestry("Puerto"), ErrorRegistro);
  EXPECT_THROW(GuardaDatoRegestry("Puerto", "1"), ErrorRegistro);
  EXPECT_THROW(ListaDatosRegestry(), ErrorRegistro);

  FijaDirectorioPrograma(directorio_.Ruta());
  GuardaDatoRegestry("Puerto", "1");
  EXPECT_EQ(LeeDatoRegestry("Puerto"), "1");
}

class LecturaConPregunta : public ConDirectorioTemporal {
 protected:
  ~LecturaConPregunta() override { FijaManejadorPregunta(nullptr); }

  // Installs a handler that records what it was asked and answers respuesta.
  void Responde(std::optional<std::string> respuesta) {
    FijaManejadorPregunta([this, respuesta](const std::string& nombre) {
      preguntas_.push_back(nombre);
      return respuesta;
    });
  }

  std::string TextoBitacora() const {
    std::ifstream archivo(DirectorioPrograma() / NombreArchivoBitacora(std::chrono::system_clock::now()));
    return {std::istreambuf_iterator<char>(archivo), {}};
  }

  std::vector<std::string> preguntas_;
};

TEST_F(LecturaConPregunta, GuardaLaRespuestaPeroDevuelveElValorVacio) {
  Responde("C:\\Timbrado");
  EXPECT_EQ(LeeDatoRegestry("OrigenCFDI adDemo", true), "");
  EXPECT_EQ(preguntas_, std::vector<std::string>{"OrigenCFDI adDemo"});
  EXPECT_EQ(LeeDatoRegestry("OrigenCFDI adDemo", true), "C:\\Timbrado");
  EXPECT_EQ(preguntas_.size(), 1u) << "a value that is there is not asked for";
}

TEST_F(LecturaConPregunta, SinPideDatoNoPregunta) {
  Responde("x");
  EXPECT_EQ(LeeDatoRegestry("OrigenCFDI adDemo"), "");
  EXPECT_TRUE(preguntas_.empty());
  EXPECT_EQ(LeeDatoRegestry("OrigenCFDI adDemo"), "");
}

TEST_F(LecturaConPregunta, RespuestaVaciaNoGuardaNada) {
  for (const auto& respuesta : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    Responde(respuesta);
    EXPECT_EQ(LeeDatoRegestry("PrefijoCFDI adDemo", true), "");
  }
  EXPECT_EQ(preguntas_.size(), 2u);
  EXPECT_TRUE(ListaDatosRegestry().empty());
}

TEST_F(LecturaConPregunta, SinManejadorEscribeEnLaBitacora) {
  FijaManejadorPregunta(nullptr);
  EXPECT_EQ(LeeDatoRegestry("PassCertificado adDemo", true), "");
  EXPECT_NE(TextoBitacora().find("Falta el valor de configuración \"PassCertificado adDemo\"\n"), std::string::npos)
      << TextoBitacora();
  EXPECT_EQ(LeeDatoRegestry("PassCertificado adDemo"), "");
}

}  // namespace
}  // namespace quorvex
