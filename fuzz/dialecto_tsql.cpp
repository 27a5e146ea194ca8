// The T-SQL rewriter. A rewritten text holds as many statements as the text
// sent (its ";" outside literals, quoted names and comments), and a valid
// UTF-8 text stays valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "db/DialectoSqlite.h"
#include "db/LexicoSql.h"
#include "fuzz/Propiedades.h"

namespace {

// The ";" that end statements. '', "", [] and both kinds of comments are read
// alike in T-SQL and SQLite, so one count serves both texts.
std::size_t Separadores(std::string_view t) {
  std::size_t separadores = 0;
  for (std::size_t i = 0; i < t.size();) {
    const char c = t[i];
    const char siguiente = i + 1 < t.size() ? t[i + 1] : '\0';
    if (c == '\'' || c == '"') {
      i = quorvex::db::FinCitado(t, i, c);
    } else if (c == '[') {
      i = quorvex::db::FinCitado(t, i, ']');
    } else if (c == '-' && siguiente == '-') {
      i = std::min(t.find('\n', i), t.size());
    } else if (c == '/' && siguiente == '*') {
      const auto cierre = t.find("*/", i + 2);
      i = cierre == std::string_view::npos ? t.size() : cierre + 2;
    } else {
      separadores += c == ';';
      ++i;
    }
  }
  return separadores;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  using quorvex::fuzz::Exige;
  const std::string_view tsql(reinterpret_cast<const char*>(datos), largo);
  const std::string sqlite = quorvex::db::TraduceTSqlASqlite(tsql);
  Exige(Separadores(sqlite) == Separadores(tsql), "the rewritten text holds as many statements");
  Exige(!quorvex::fuzz::EsUtf8(tsql) || quorvex::fuzz::EsUtf8(sqlite), "valid UTF-8 stays valid UTF-8");
  return 0;
}
