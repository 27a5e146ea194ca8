/*
 * CursorPrueba walks rows of Celda values given by the test: Siguiente moves forward from before
 * the first row, and each accessor reads one column of the current row. Nul, Ent, Dob, Boo, Tex,
 * Fec and Bin build cells. A chosen row index can make Siguiente throw db::Error instead of moving
 * onto that row. LeeTodo drains a body source, and CuerpoDe reads an answer's body whether it is
 * streamed or held in memory.
 */
#pragma once
// A cursor over rows given in the test, with typed values, and optionally a
// failure when a given row is reached.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "db/Conexion.h"
#include "hosting/rest/Respuesta.h"

namespace quorvex::pruebas {

// Only the field that matches tipo carries the value: booleans are 1 or 0 in entero, and dates and
// binary data sit in texto.
struct Celda {
  db::TipoDato tipo = db::TipoDato::Nulo;
  std::int64_t entero = 0;
  double doble = 0;
  std::string texto;
};

inline Celda Nul() { return {}; }
inline Celda Ent(std::int64_t v) { return {db::TipoDato::Entero, v, 0, {}}; }
inline Celda Dob(double v) { return {db::TipoDato::Doble, 0, v, {}}; }
inline Celda Boo(bool v) { return {db::TipoDato::Booleano, v ? 1 : 0, 0, {}}; }
inline Celda Tex(std::string v) { return {db::TipoDato::Texto, 0, 0, std::move(v)}; }
inline Celda Fec(std::string v) { return {db::TipoDato::FechaHora, 0, 0, std::move(v)}; }
inline Celda Bin(std::string v) { return {db::TipoDato::Binario, 0, 0, std::move(v)}; }

class CursorPrueba final : public db::Cursor {
 public:
  // The default -1 never matches, because actual_ is already 0 after the first Siguiente.
  CursorPrueba(std::vector<db::Columna> columnas, std::vector<std::vector<Celda>> filas, int fallaEnFila = -1)
      : columnas_(std::move(columnas)), filas_(std::move(filas)), fallaEnFila_(fallaEnFila) {}

  const std::vector<db::Columna>& Columnas() const override { return columnas_; }
  bool Siguiente() override {
    ++actual_;
    // With two rows and fallaEnFila 1, the first call returns true and the second throws; with no
    // failure, a third call reaches 2 and returns false.
    if (actual_ == fallaEnFila_) throw db::Error("fallo de lectura en la fila " + std::to_string(actual_));
    return static_cast<std::size_t>(actual_) < filas_.size();
  }
  db::TipoDato Tipo(int c) const override { return Fila(c).tipo; }
  std::int64_t Entero(int c) const override { return Fila(c).entero; }
  double Doble(int c) const override { return Fila(c).doble; }
  std::string_view Texto(int c) const override { return Fila(c).texto; }

 private:
  const Celda& Fila(int c) const {
    // at throws std::out_of_range when read before the first Siguiente (-1 turns into a huge
    // index), past the last row, or for an absent column.
    return filas_.at(static_cast<std::size_t>(actual_)).at(static_cast<std::size_t>(c));
  }

  std::vector<db::Columna> columnas_;
  std::vector<std::vector<Celda>> filas_;
  int fallaEnFila_;
  int actual_ = -1;
};

// Everything a body source yields, piece by piece.
inline std::string LeeTodo(FuenteCuerpo& fuente, std::size_t* mayorPieza = nullptr) {
  std::string todo;
  // An empty piece ends the loop, so a source must yield nothing empty before its end.
  for (std::string_view pieza = fuente.Siguiente(); !pieza.empty(); pieza = fuente.Siguiente()) {
    // The largest size is kept by taking the max with the current value, so the caller has to
    // start it, for example at 0.
    if (mayorPieza) *mayorPieza = std::max(*mayorPieza, pieza.size());
    todo += pieza;
  }
  return todo;
}

// The body of an answer, streamed or not.
inline std::string CuerpoDe(Respuesta& r) { return r.flujo ? LeeTodo(*r.flujo) : r.http.body(); }

}  // namespace quorvex::pruebas
