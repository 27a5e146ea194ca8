/*
 * BuscaPrueba keeps one static table of remote methods, each with a name, its parameters, its
 * result type and a handler that receives the server-methods object and the arguments, and finds
 * an entry by scanning for its name. The handlers cover each kind of result: text built from every
 * parameter type, an integer, a null or filled dataset, a dataset whose cursor fails partway, a
 * thrown error, and a slow call. The shared atomic counters let a test see how often handlers ran
 * and how many slow calls overlapped.
 */
#pragma once
// A catalogue of its own for the transport tests, so that every kind of
// parameter and result, failures and slow calls go through the transport.
// Look methods up with BuscaPrueba.
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "db/ConjuntoDatos.h"
#include "db/TablaMemoria.h"
#include "hosting/rest/Catalogo.h"
#include "tests/CursorPrueba.h"

namespace quorvex::pruebas {

using T = TipoParametro;
using R = TipoResultado;

// Writes text in quotes, integers and booleans plainly, and a double through std::to_string with
// six decimals (1.5 gives "1.500000"); any other alternative is read as a FechaHora.
inline std::string Texto(const Argumento& a) {
  if (auto s = std::get_if<std::string>(&a)) return "'" + *s + "'";
  if (auto i = std::get_if<std::int32_t>(&a)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&a)) return std::to_string(*d);
  if (auto b = std::get_if<bool>(&a)) return *b ? "true" : "false";
  return db::TextoFechaHora(std::get<db::FechaHora>(a));
}

// Calls of Eco and Instancia; calls of Lento inside at once, and the most seen.
inline std::atomic<int> gLlamadas{0};
inline std::atomic<int> gDentro{0};
inline std::atomic<int> gMaximoDentro{0};

// The table is built once, on the first lookup, and lives for the whole process, so a returned
// pointer stays valid; an unknown name gives nullptr.
inline const MetodoRemoto* BuscaPrueba(std::string_view nombre) {
  static const std::vector<MetodoRemoto> metodos = {
      {"Eco",
       {{"a", T::Texto}, {"b", T::Entero}, {"c", T::Doble}, {"d", T::Booleano}, {"e", T::FechaHora}},
       R::Texto,
       [](TServerMethodsSync&, std::span<const Argumento> a) -> Resultado {
         ++gLlamadas;
         // Joins the rendered arguments with '|', so ("x", 2, 1.5, true, date) gives
         // "'x'|2|1.500000|true|" followed by the date text.
         std::string s;
         for (const auto& x : a) {
           if (!s.empty()) s += '|';
           s += Texto(x);
         }
         return s;
       }},
      {"Suma",
       {{"a", T::Entero}, {"b", T::Entero}},
       R::Entero,
       [](TServerMethodsSync&, std::span<const Argumento> a) -> Resultado {
         return std::get<std::int32_t>(a[0]) + std::get<std::int32_t>(a[1]);
       }},
      {"Instancia",
       {},
       R::Texto,
       [](TServerMethodsSync& m, std::span<const Argumento>) -> Resultado {
         ++gLlamadas;
         // The address of the server-methods object as decimal text, so a test can tell whether
         // two calls ran on the same instance.
         return std::to_string(reinterpret_cast<std::uintptr_t>(&m));
       }},
      {"Tabla",
       {{"filas", T::Entero}},
       R::ConjuntoDatos,
       [](TServerMethodsSync&, std::span<const Argumento> a) -> Resultado {
         const int filas = std::get<std::int32_t>(a[0]);
         // Zero rows gives a null dataset rather than an empty table.
         if (filas == 0) return std::unique_ptr<db::ConjuntoDatos>();
         auto tabla = std::make_unique<db::TablaMemoria>(std::vector<std::string>{"CIDALMACEN", "CNOMBREALMACEN"});
         // Rows are numbered from 1: filas = 2 gives ("1", "Almacén 1") and ("2", "Almacén 2").
         for (int i = 1; i <= filas; ++i) tabla->AgregaFila({std::to_string(i), "Almacén " + std::to_string(i)});
         return std::make_unique<db::ConjuntoDatos>(std::move(tabla));
       }},
      {"TablaRota",
       {},
       R::ConjuntoDatos,
       [](TServerMethodsSync&, std::span<const Argumento>) -> Resultado {
         // Two rows with the failure at index 1: the first row reads normally, and the next
         // Siguiente throws partway through the result.
         auto cursor = std::make_unique<pruebas::CursorPrueba>(
             std::vector<db::Columna>{{"A", db::TipoDato::Texto}},
             std::vector<std::vector<pruebas::Celda>>{{pruebas::Tex("x")}, {pruebas::Tex("y")}}, 1);
         return std::make_unique<db::ConjuntoDatos>(std::move(cursor));
       }},
      {"Falla",
       {},
       R::Entero,
       [](TServerMethodsSync&, std::span<const Argumento>) -> Resultado {
         throw std::runtime_error("Violación de llave en admDocumentos");
       }},
      {"Lento",
       {},
       R::Booleano,
       [](TServerMethodsSync&, std::span<const Argumento>) -> Resultado {
         const int dentro = ++gDentro;
         int maximo = gMaximoDentro.load();
         // compare_exchange_weak reloads maximo when it fails, so the loop ends once the recorded
         // maximum is at least this call's count, and it never lowers a larger maximum.
         while (dentro > maximo && !gMaximoDentro.compare_exchange_weak(maximo, dentro)) {
         }
         // The pause keeps each call inside long enough for calls that really run in parallel to
         // overlap.
         std::this_thread::sleep_for(std::chrono::milliseconds(5));
         --gDentro;
         return true;
       }},
      {"Pendiente", {{"Token", T::Texto}}, R::Entero, {}},
  };
  for (const auto& m : metodos)
    if (m.nombre == nombre) return &m;
  return nullptr;
}

}  // namespace quorvex::pruebas
