#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DirectorioTemporal.h"
#include "core/Bitacora.h"
#include "core/Programa.h"
#include "core/Registro.h"

namespace quorvex {
namespace {

using Reloj = std::chrono::system_clock;

// A local date and time; mktime also normalises days out of range.
Reloj::time_point MomentoLocal(int anio, int mes, int dia, int hora = 12, int minuto = 0, int segundo = 0) {
  std::tm local{};
  local.tm_year = anio - 1900;
  local.tm_mon = mes - 1;
  local.tm_mday = dia;
  local.tm_hour = hora;
  local.tm_min = minuto;
  local.tm_sec = segundo;
  // -1 lets mktime decide daylight saving, so MomentoLocal(2024, 1, 31) stays 12:00:00 local in
  // either season.
  local.tm_isdst = -1;
  return Reloj::from_time_t(std::mktime(&local));
}

std::vector<std::string> Lineas(const std::filesystem::path& archivo) {
  std::ifstream entrada(archivo);
  std::vector<std::string> lineas;
  for (std::string linea; std::getline(entrada, linea);) lineas.push_back(linea);
  return lineas;
}

class Bitacora : public pruebas::ConDirectorioTemporal {
 protected:
  Bitacora() { ActualziaRemoteIP("10.0.0.7"); }

  std::filesystem::path Archivo(const std::string& nombre) const { return directorio_.Ruta() / nombre; }
};

// The name follows the local day at both edges: 23:59:59 on 31 January is still 20240131, and one
// second later it is 20240201.
TEST(NombreArchivoBitacora, EsElDiaLocal) {
  EXPECT_EQ(NombreArchivoBitacora(MomentoLocal(2024, 1, 31, 0, 0, 0)), "BitacoraSync20240131.txt");
  EXPECT_EQ(NombreArchivoBitacora(MomentoLocal(2024, 1, 31, 23, 59, 59)), "BitacoraSync20240131.txt");
  EXPECT_EQ(NombreArchivoBitacora(MomentoLocal(2024, 2, 1, 0, 0, 0)), "BitacoraSync20240201.txt");
  EXPECT_EQ(NombreArchivoBitacora(MomentoLocal(1999, 12, 9)), "BitacoraSync19991209.txt");
}

TEST_F(Bitacora, LineaConFechaHoraDireccionYTexto) {
  detalle::Bitacora("Error de conexión: login failed", MomentoLocal(2024, 3, 2, 9, 5, 7));
  ActualziaRemoteIP("");  // empty: the address stays
  detalle::Bitacora("segunda", MomentoLocal(2024, 3, 2, 23, 59, 59));
  ActualziaRemoteIP("192.168.1.20");
  detalle::Bitacora("tercera", MomentoLocal(2024, 3, 2, 23, 59, 59));

  // Each line is "YYYY-MM-DD HH:MM:SS", the current address, then the text.
  EXPECT_EQ(Lineas(Archivo("BitacoraSync20240302.txt")),
            (std::vector<std::string>{"2024-03-02 09:05:07 10.0.0.7 Error de conexión: login failed",
                                      "2024-03-02 23:59:59 10.0.0.7 segunda",
                                      "2024-03-02 23:59:59 192.168.1.20 tercera"}));
}

// Today is 2 March 2024: the days before it cross the leap day.
TEST_F(Bitacora, BorraSoloLosArchivosDeTresCuatroYCincoDiasAtras) {
  struct Viejo {
    int dias;
    std::string nombre;
    bool quedaTrasLaSegundaLinea;
  };
  // Days 3, 4 and 5 back (28, 27 and 26 February) are removed; days 1 and 2, with 29 February, and
  // days 6 and 7 stay.
  const std::vector<Viejo> viejos = {
      {1, "BitacoraSync20240301.txt", true},  {2, "BitacoraSync20240229.txt", true},
      {3, "BitacoraSync20240228.txt", false}, {4, "BitacoraSync20240227.txt", false},
      {5, "BitacoraSync20240226.txt", false}, {6, "BitacoraSync20240225.txt", true},
      {7, "BitacoraSync20240224.txt", true},
  };
  for (const auto& viejo : viejos) std::ofstream(Archivo(viejo.nombre)) << "viejo\n";
  const auto hoy = Archivo("BitacoraSync20240302.txt");

  // The day's first line, one second after midnight, leaves every old file in place.
  detalle::Bitacora("primera", MomentoLocal(2024, 3, 2, 0, 0, 1));
  EXPECT_EQ(Lineas(hoy).size(), 1u);
  for (const auto& viejo : viejos) {
    EXPECT_TRUE(std::filesystem::exists(Archivo(viejo.nombre))) << "first line of the day: " << viejo.nombre;
  }

  // The cleanup happens on the second line of the day.
  detalle::Bitacora("segunda", MomentoLocal(2024, 3, 2, 18));
  EXPECT_EQ(Lineas(hoy).size(), 2u);
  for (const auto& viejo : viejos) {
    EXPECT_EQ(std::filesystem::exists(Archivo(viejo.nombre)), viejo.quedaTrasLaSegundaLinea)
        << viejo.dias << " days ago: " << viejo.nombre;
  }
}

TEST_F(Bitacora, UltimoErrorGuardaLaUltimaLinea) {
  // Without a time argument, Bitacora uses the present moment, so its lines land in today's file.
  quorvex::Bitacora("uno");
  quorvex::Bitacora("dos");
  const auto lineas = Lineas(Archivo(NombreArchivoBitacora(Reloj::now())));
  ASSERT_FALSE(lineas.empty());
  // The key ends in a space; the key without it, checked below, must stay empty.
  const std::string ultimo = LeeDatoRegestry("Ultimo error ");
  ASSERT_TRUE(std::regex_match(ultimo, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} 10\.0\.0\.7 dos)"))) << ultimo;
  // The date-time is taken afresh; the rest is the file's last line.
  EXPECT_EQ(ultimo.substr(19), lineas.back().substr(19));
  EXPECT_EQ(LeeDatoRegestry("Ultimo error"), "");
}

TEST_F(Bitacora, TrazaSoloCuandoEstaActiva) {
  const auto archivo = Archivo(NombreArchivoBitacora(Reloj::now()));
  // With the switch off, BitacoraM does not even create the day's file.
  FijaBitacoraMActiva(false);
  BitacoraM("apagada");
  EXPECT_FALSE(std::filesystem::exists(archivo));

  FijaBitacoraMActiva(true);
  BitacoraM("encendida");
  // Turned off again because the switch outlives this test.
  FijaBitacoraMActiva(false);
  const auto lineas = Lineas(archivo);
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_EQ(lineas[0].substr(19), " 10.0.0.7 encendida");
}

TEST_F(Bitacora, NoLanzaSiNoPuedeEscribir) {
  // The program directory points to a folder that does not exist, so the write cannot succeed and
  // Bitacora must not throw.
  FijaDirectorioPrograma(directorio_.Ruta() / "no" / "existe");
  EXPECT_NO_THROW(quorvex::Bitacora("se pierde"));
}

// Past the day's limit nothing more is appended: the last line counts what
// was left out, and is rewritten in place with every line left out.
TEST_F(Bitacora, ElArchivoDelDiaNoPasaDeSuLimite) {
  // Each line here is 19 + 10 + 6 + 40 characters plus a newline, 76 bytes: two make 152, and a
  // third would pass 200.
  FijaLimiteBitacora(200);
  const auto dia = MomentoLocal(2024, 3, 2);
  const auto archivo = Archivo("BitacoraSync20240302.txt");
  for (int i = 0; i < 3; ++i) detalle::Bitacora("linea " + std::string(40, 'a'), dia);  // 3 x 76 bytes: the third is out
  // Size after the first three calls; it must not grow, because the summary line is rewritten in
  // place at the same width.
  const auto tamano = std::filesystem::file_size(archivo);
  for (int i = 0; i < 500; ++i) detalle::Bitacora("linea " + std::string(40, 'b'), dia);
  // The limit is restored because it outlives this test.
  FijaLimiteBitacora(kLimiteBitacora);

  const auto lineas = Lineas(archivo);
  ASSERT_EQ(lineas.size(), 3u);
  EXPECT_EQ(lineas[1].substr(19), " 10.0.0.7 linea " + std::string(40, 'a'));
  // 501 lines were left out (the third 'a' line and the 500 'b' lines), at 76 bytes each 38076
  // bytes; the spaces before each number keep the summary's length fixed.
  EXPECT_TRUE(std::regex_match(lineas[2], std::regex(R"(2024-03-02 12:00:00 10\.0\.0\.7 Bitácora del día llena \(límite 200 bytes\): descartadas +501 líneas, +38076 bytes)")))
      << lineas[2];
  EXPECT_EQ(std::filesystem::file_size(archivo), tamano);
  // The next day starts a file of its own.
  detalle::Bitacora("otro dia", MomentoLocal(2024, 3, 3));
  EXPECT_EQ(Lineas(Archivo("BitacoraSync20240303.txt")).size(), 1u);
}

TEST_F(Bitacora, UnTextoDemasiadoLargoSeCorta) {
  // The text is 5000 bytes longer than the allowed length.
  detalle::Bitacora(std::string(kLargoMaximoLinea + 5000, 'x'), MomentoLocal(2024, 3, 2));
  const auto lineas = Lineas(Archivo("BitacoraSync20240302.txt"));
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_EQ(lineas[0].substr(29), std::string(kLargoMaximoLinea, 'x') + "... (5000 bytes más)");
}

// At most three lines a minute; the first after a silence says what it left out.
TEST_F(Bitacora, LaBitacoraLimitadaDejaRastroSinLlenarElDisco) {
  std::chrono::steady_clock::time_point ahora{};
  // The clock is injected and starts at the steady clock's epoch, so time moves only when the test
  // advances it.
  BitacoraLimitada limitada(3, std::chrono::minutes(1), [&] { return ahora; });
  // In the first minute "rechazo 1" to "rechazo 3" are written and the other 47 are dropped.
  for (int i = 1; i <= 50; ++i) limitada.Escribe("rechazo " + std::to_string(i));
  // 61 seconds puts the next write in a new window.
  ahora += std::chrono::seconds(61);
  limitada.Escribe("rechazo 51");
  // Nothing was dropped since "rechazo 51", so this line carries no count.
  limitada.Escribe("rechazo 52");
  std::vector<std::string> textos;
  for (const auto& linea : Lineas(Archivo(NombreArchivoBitacora(Reloj::now())))) textos.push_back(linea.substr(29));
  EXPECT_EQ(textos, (std::vector<std::string>{"rechazo 1", "rechazo 2", "rechazo 3",
                                              "rechazo 51 (47 líneas de este tipo omitidas desde la anterior)",
                                              "rechazo 52"}));
}

// Another process reads the last line from the file once the deferred write
// has landed; this process reads it at once.
TEST_F(Bitacora, UltimoErrorLlegaAlArchivoSinUnaEscrituraPorLinea) {
  for (int i = 0; i < 2000; ++i) quorvex::Bitacora("ráfaga " + std::to_string(i));
  // Within the writing process the value is read at once, with no waiting.
  EXPECT_TRUE(LeeDatoRegestry("Ultimo error ").ends_with(" ráfaga 1999"));
  // A separate run of the program reads "Ultimo error " for the same home directory, so it sees
  // only what reached the file.
  const std::string orden = std::string(QUORVEX_BINARY) + " --home " + directorio_.Ruta().string() +
                            " config get 'Ultimo error ' 2>/dev/null";
  std::string leido;
  // Polls up to 100 times, 100 ms apart (about ten seconds), until the deferred write has landed.
  for (int intento = 0; intento < 100 && !leido.ends_with(" ráfaga 1999\n"); ++intento) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    FILE* salida = popen(orden.c_str(), "r");
    ASSERT_NE(salida, nullptr);
    leido.clear();
    char bloque[256];
    while (std::fgets(bloque, sizeof bloque, salida) != nullptr) leido += bloque;
    pclose(salida);
  }
  EXPECT_TRUE(leido.ends_with(" ráfaga 1999\n")) << leido;
}

// Long lines from threads of this process and of child processes: every line
// must arrive whole, exactly once.
TEST_F(Bitacora, LineasDeVariosHilosYProcesosNoSeMezclan) {
  constexpr int kProcesos = 3;  // this one and two children
  constexpr int kHilos = 4;
  constexpr int kLineas = 40;
  constexpr std::size_t kCuerpo = 6000;  // more than one buffer or page
  const auto ahora = MomentoLocal(2024, 3, 2);

  // Each thread writes keys P<proceso>H<h>L<l>, each followed by 6000 copies of its own letter:
  // thread 0 'a', thread 1 'b', and so on.
  const auto escribe = [&](int proceso) {
    std::vector<std::thread> hilos;
    for (int h = 0; h < kHilos; ++h) {
      // Captured by value, so each thread has its own copies of h and proceso.
      hilos.emplace_back([=] {
        for (int l = 0; l < kLineas; ++l) {
          std::ostringstream clave;
          clave << 'P' << proceso << 'H' << h << 'L' << l;
          detalle::Bitacora(clave.str() + " " + std::string(kCuerpo, static_cast<char>('a' + h)), ahora);
        }
      });
    }
    for (auto& hilo : hilos) hilo.join();
  };

  std::vector<pid_t> hijos;
  for (int p = 1; p < kProcesos; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      escribe(p);
      // _exit ends the child without running exit handlers or carrying on the parent's test.
      _exit(0);
    }
    hijos.push_back(pid);
  }
  // The parent writes at the same time as its children.
  escribe(0);
  for (const pid_t pid : hijos) {
    int estado = 0;
    ASSERT_EQ(waitpid(pid, &estado, 0), pid);
    // A child that crashed or exited nonzero fails the test.
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  }

  const std::string prefijo = "2024-03-02 12:00:00 10.0.0.7 ";
  std::map<std::string, int> vistas;
  for (const auto& linea : Lineas(Archivo("BitacoraSync20240302.txt"))) {
    // A line that does not begin with the fixed prefix shows two writes mixed together.
    ASSERT_EQ(linea.compare(0, prefijo.size(), prefijo), 0) << linea.substr(0, 80);
    const auto blanco = linea.find(' ', prefijo.size());
    ASSERT_NE(blanco, std::string::npos);
    const std::string clave = linea.substr(prefijo.size(), blanco - prefijo.size());
    // The thread number between H and L chooses the expected letter: P2H3L17 must be followed by
    // 6000 'd'.
    const auto hilo = clave.substr(clave.find('H') + 1, clave.find('L') - clave.find('H') - 1);
    ASSERT_EQ(linea.substr(blanco + 1), std::string(kCuerpo, static_cast<char>('a' + std::stoi(hilo)))) << clave;
    ++vistas[clave];
  }
  // 3 × 4 × 40 = 480 distinct keys, and each must appear exactly once.
  EXPECT_EQ(vistas.size(), static_cast<std::size_t>(kProcesos * kHilos * kLineas));
  for (const auto& [clave, veces] : vistas) EXPECT_EQ(veces, 1) << clave;
}

}  // namespace
}  // namespace quorvex
