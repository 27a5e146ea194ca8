/*
 * Builds a listing's filter text: each non-empty value becomes a numbered parameter after " where
 * " or " and ", and number filters are parsed before binding.
 */
#include "core/Filtros.h"

#include <charconv>
#include <cstdint>

#include "base/Utiles.h"

namespace quorvex {

bool LeeNumeroFiltro(std::string_view texto, db::Valor& numero) {
  texto = Recorta(texto);
  // from_chars accepts no leading '+', so it is dropped first, and "+7" reads as the integer 7.
  if (!texto.empty() && texto.front() == '+') texto.remove_prefix(1);
  const char* fin = texto.data() + texto.size();
  std::int64_t entero = 0;
  if (auto r = std::from_chars(texto.data(), fin, entero); r.ec == std::errc{} && r.ptr == fin && !texto.empty()) {
    numero = entero;
    return true;
  }
  double real = 0;
  // An integer parse that stops early, as at the "." of "2.5", falls through to this decimal
  // parse. Empty text fails both.
  auto r = std::from_chars(texto.data(), fin, real, std::chars_format::fixed);
  if (r.ec != std::errc{} || r.ptr != fin || texto.empty()) return false;
  numero = real;
  return true;
}

void Filtros::AgregaCondicion(std::string_view condicion) {
  where_ += where_.empty() ? " where " : " and ";
  where_ += condicion;
}

void Filtros::AgregaWhereL(std::string_view pCampo, TipoFiltro pTipo, std::string_view pOperador,
                           const std::string& pValor) {
  if (pValor.empty()) return;
  // Names follow the count of values already bound, so the third filter with a value binds as :f3.
  const std::string nombre = "f" + std::to_string(valores_.size() + 1);
  db::Valor valor = pValor;
  const bool esTexto = pTipo == TipoFiltro::Texto;
  // Only the first bad number is kept. Its condition is still appended, bound to the raw text.
  if (!esTexto && !LeeNumeroFiltro(pValor, valor) && error_.empty())
    error_ = "El valor '" + pValor + "' del filtro " + std::string(pCampo) + " no es un número.";
  AgregaCondicion(std::string(pCampo) + " " + std::string(pOperador) + " :" + nombre + (esTexto ? "" : " "));
  valores_.emplace_back(nombre, std::move(valor));
}

}  // namespace quorvex
