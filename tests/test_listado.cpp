/*
 * Checks how a Listado (select, from, base condition, order and a list of filters) becomes
 * statement text plus bound parameters through AplicaFiltros and TextoListado. Each parameterised
 * case gives one value per filter and states the exact text, the bound values in parameter order
 * and a fragment of the expected error. Filter values are never spliced into the text; each
 * applied filter gets a placeholder :f1, :f2… numbered by the filters actually used. Separate
 * tests cover a value count that does not match the filters, and the PorFamilia lookup per
 * TipoSistema.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/TipoSistema.h"
#include "queries/Listado.h"

namespace quorvex {
namespace {

constexpr auto kNumero = TipoFiltro::Numero;

struct CasoListado {
  const char* nombre;
  // The base condition as Listado receives it, leading " where" included; empty when there is
  // none.
  std::string where;
  // One entry per filter, in the order of the Listado's filter list; an empty entry applies no
  // filter.
  std::vector<std::string> valores;
  std::string texto;            // the statement text
  std::vector<db::Valor> bind;  // the values bound, in parameter order
  std::string error;            // empty, or part of the statement's error
};

// Lets gtest name a failing case by its nombre instead of dumping the struct's bytes.
void PrintTo(const CasoListado& c, std::ostream* os) { *os << c.nombre; }

class ArmadoListado : public ::testing::TestWithParam<CasoListado> {};

// id (number), code (text), a column the family lacks, a text compared with LIKE.
TEST_P(ArmadoListado, CondicionTextoYValores) {
  const CasoListado& c = GetParam();
  const Listado listado{"select a",
                        "from t",
                        c.where,
                        "order by a",
                        {{"t.id", kNumero}, {"t.codigo"}, {}, {"t.nombre", TipoFiltro::Texto, "like"}}};
  const Filtros filtros = AplicaFiltros(listado, c.valores);
  EXPECT_EQ(TextoListado(listado, filtros), c.texto);
  std::vector<db::Valor> bind;
  // Only values are compared, in the order Valores() yields them, so a case checks parameter order
  // as well as content.
  for (const auto& [nombre, valor] : filtros.Valores()) bind.push_back(valor);
  EXPECT_EQ(bind, c.bind);
  if (c.error.empty())
    EXPECT_EQ(filtros.Error(), "");
  else
    EXPECT_NE(filtros.Error().find(c.error), std::string::npos) << filtros.Error();
}

// With no base condition the first applied filter opens the where (codigo gets :f1); with one,
// each filter adds " and". A numeric entry is trimmed and bound as a number (" 2.5 " gives 2.5);
// text that is not a number is still bound as a string, never put in the text, and the error says
// "no es un número".
INSTANTIATE_TEST_SUITE_P(
    Casos, ArmadoListado,
    ::testing::Values(
        CasoListado{"SinFiltros", "", {"", "", "", ""}, "select a from t  order by a", {}, ""},
        CasoListado{"CondicionBaseYFiltros",
                    " where t.activo = 1",
                    {"7", "A'1", "ignorado", "%x%"},
                    "select a from t  where t.activo = 1 and t.id = :f1  and t.codigo = :f2 and t.nombre like :f3 "
                    "order by a",
                    {std::int64_t{7}, std::string("A'1"), std::string("%x%")},
                    ""},
        CasoListado{"PrimerFiltroAbreElWhere",
                    "",
                    {"", "B", "", ""},
                    "select a from t  where t.codigo = :f1 order by a",
                    {std::string("B")},
                    ""},
        CasoListado{"NumeroDecimalConBlancos",
                    "",
                    {" 2.5 ", "", "", ""},
                    "select a from t  where t.id = :f1  order by a",
                    {2.5},
                    ""},
        CasoListado{"NumeroQueNoLoEs",
                    "",
                    {"1 or 1=1", "", "", ""},
                    "select a from t  where t.id = :f1  order by a",
                    {std::string("1 or 1=1")},
                    "no es un número"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(ArmadoListado, ValoresQueNoCorrespondenALosFiltrosSonUnFalloDelPrograma) {
  const Listado listado{"select a", "from t", "", "", {{"t.id", kNumero}}};
  const std::vector<std::string> valores{"1", "2"};
  // Two values for one filter is a program fault, so it throws logic_error rather than setting
  // Error().
  EXPECT_THROW(AplicaFiltros(listado, valores), std::logic_error);
}

TEST(PorFamilia, CadaFamiliaSuEntradaYLasDemasNinguna) {
  constexpr PorFamilia<const char*> tabla{.adminpaq = "a", .comercial = "c", .comercialPro = "p"};
  EXPECT_STREQ(tabla.De(TipoSistema::Adminpaq), "a");
  EXPECT_STREQ(tabla.De(TipoSistema::Comercial), "c");
  // Sap is left out of the designated initializer, so its entry stays null.
  EXPECT_EQ(tabla.De(TipoSistema::Sap), nullptr) << "an entry left out";
  EXPECT_STREQ(tabla.De(TipoSistema::ComercialPro), "p");
  EXPECT_EQ(tabla.De(TipoSistema::Ninguno), nullptr);
  // A value with no enumerator named in the table also yields null rather than reading another
  // entry.
  EXPECT_EQ(tabla.De(static_cast<TipoSistema>(4)), nullptr) << "a digit without a family";
}

}  // namespace
}  // namespace quorvex
