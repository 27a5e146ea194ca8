#pragma once
// The customer text: 121 "|"-separated fields that carry every column of a
// customer (or supplier) record, the input of AgregaCliente and
// ModificaCliente. Each field has its column, its type and its AdminPAQ
// column; the text is read into the converted values, one per field.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "db/Valor.h"

namespace quorvex {

inline constexpr std::size_t kCamposCliente = 121;

// How a field converts: text unchanged; integer and decimal give 0 when the
// field is not one; a date is read by StringToFecha.
enum class TipoCampoCliente { Texto, Entero, Decimal, Fecha };

struct CampoCliente {
  const char* columna;  // the Comercial Premium column, also the field's name
  TipoCampoCliente tipo;
  const char* columnaAdmin;  // the mgw10002 column; nullptr for the fiscal regime, which AdminPAQ lacks
};

// The fields in the text's order.
extern const std::array<CampoCliente, kCamposCliente> kCampos;

// Field numbers read or written apart from the others.
inline constexpr std::size_t kCampoTimestamp = 89;
inline constexpr std::size_t kCampoRegimenFiscal = 120;

// The converted values, field by field: std::int64_t, double, std::string or
// db::FechaHora as the field's type says.
using ValoresCliente = std::array<db::Valor, kCamposCliente>;

// The field of that column name (exact spelling of kCampos); kCamposCliente
// when no field has it.
std::size_t CampoDe(const char* pColumna);

// pDatos with every "$$" read as "/", split strictly at "|" (a quoted field
// may hold separators; a trailing "|" adds an empty field) and converted.
// nullopt unless there are exactly 121 fields. The text stays UTF-8 as sent.
// Throws ErrorFecha for a date whose parts are numbers but form no date.
std::optional<ValoresCliente> LeeCliente(const std::string& pDatos);

}  // namespace quorvex
