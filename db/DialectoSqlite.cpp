/*
 * Rewrites a T-SQL statement text into SQLite's dialect without parsing it fully. Tokeniza splits
 * the text into tokens, leaving blanks and comments in the gaps. Traductor pairs each statement's
 * parentheses, then walks the tokens. Each rule records edits as byte ranges of the original text
 * and marks the tokens it already covered, so later rules skip them. Aplica sorts the edits by
 * position and stitches them between the untouched stretches, so the text is copied exactly once.
 */
#include "db/DialectoSqlite.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "base/Utiles.h"
#include "db/LexicoSql.h"

namespace quorvex::db {
namespace {

// Sentinel for an unpaired parenthesis in pareja_ and for "not found" from BuscaEnNivel; as the
// largest size_t it is never a token index.
constexpr std::size_t kNinguno = static_cast<std::size_t>(-1);

// Cadena covers both '...' and N'...' literals; Comillas is a "..." name and Corchetes a [...]
// name.
enum class Clase : unsigned char { Palabra, Numero, Cadena, Comillas, Corchetes, Parametro, Simbolo };

// Half-open byte range [inicio, fin) of the token in the text.
struct Token {
  std::size_t inicio;
  std::size_t fin;
  Clase clase;
};

bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool EsLetra(char c) {
  const auto u = static_cast<unsigned char>(c);
  // '@', '#' and every byte from 0x80 count as letters, so @x, #t and UTF-8 names each stay one
  // word.
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '@' || u == '#' || u >= 0x80;
}
bool EsDePalabra(char c) { return EsLetra(c) || EsDigito(c) || c == '$'; }

// Example "1.5e-3": the first loop stops at 'e', j steps over '-' onto a digit so i = j, and the
// last loop takes "3". For "0x1F" the first loop stops at 'x' and the last loop takes "x1F".
std::size_t FinNumero(std::string_view t, std::size_t i) {
  while (i < t.size() && (EsDigito(t[i]) || t[i] == '.')) ++i;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && EsDigito(t[j])) i = j;
  }
  while (i < t.size() && EsDePalabra(t[i])) ++i;  // exponent digits, 0x...
  return i;
}

// Comments and blanks are not tokens: they stay in the text between tokens.
// *sinCerrar tells of a literal or quoted name left open at the end.
std::vector<Token> Tokeniza(std::string_view t, bool* sinCerrar) {
  std::vector<Token> tokens;
  tokens.reserve(t.size() / 4);
  std::size_t i = 0;
  while (i < t.size()) {
    const char c = t[i];
    const char siguiente = i + 1 < t.size() ? t[i + 1] : '\0';
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    if (c == '-' && siguiente == '-') {
      // A "--" comment ends at its newline, which the next pass then skips as a blank, or at the
      // end of the text.
      i = std::min(t.find('\n', i), t.size());
      continue;
    }
    if (c == '/' && siguiente == '*') {
      const std::size_t cierre = t.find("*/", i + 2);
      i = cierre == std::string_view::npos ? t.size() : cierre + 2;
      continue;
    }
    const std::size_t inicio = i;
    Clase clase = Clase::Simbolo;
    if (c == '\'') {
      i = FinCitado(t, i, '\'', sinCerrar);
      clase = Clase::Cadena;
    } else if ((c == 'N' || c == 'n') && siguiente == '\'') {
      i = FinCitado(t, i + 1, '\'', sinCerrar);
      clase = Clase::Cadena;
    } else if (c == '"') {
      i = FinCitado(t, i, '"', sinCerrar);
      clase = Clase::Comillas;
    } else if (c == '[') {
      i = FinCitado(t, i, ']', sinCerrar);
      clase = Clase::Corchetes;
    } else if (EsLetra(c)) {
      while (i < t.size() && EsDePalabra(t[i])) ++i;
      clase = Clase::Palabra;
    } else if (EsDigito(c) || (c == '.' && EsDigito(siguiente))) {
      i = FinNumero(t, i);
      clase = Clase::Numero;
    } else if (c == ':' && EsDePalabra(siguiente)) {
      for (++i; i < t.size() && EsDePalabra(t[i]);) ++i;
      clase = Clase::Parametro;
    } else {
      // Any other character is a one-character symbol, so "<>" yields two tokens.
      ++i;
    }
    tokens.push_back({inicio, i, clase});
  }
  return tokens;
}

// Compares only the name before any "(", case-insensitively, so "datetime2(7)" counts.
bool EsTipoFecha(std::string_view tipo) {
  const std::string_view base = tipo.substr(0, tipo.find('('));
  for (std::string_view t : {"date", "datetime", "datetime2", "smalldatetime"}) {
    if (IgualSinMayusculas(base, t)) return true;
  }
  return false;
}

bool EsTipoTexto(std::string_view tipo) {
  const std::string_view base = tipo.substr(0, tipo.find('('));
  for (std::string_view t : {"char", "varchar", "nchar", "nvarchar", "text", "ntext"}) {
    if (IgualSinMayusculas(base, t)) return true;
  }
  return false;
}

// Words after which a "+" is a sign, not an addition.
constexpr std::array<std::string_view, 24> kAntesDeSigno{
    "select", "where", "and", "or", "not", "then",     "else", "when",   "case",   "on",     "by",      "set",
    "is",     "like",  "in",  "as", "top", "distinct", "all",  "having", "values", "return", "between", "exists"};

// Calls whose result is taken as text when deciding whether a "+" concatenates.
constexpr std::array<std::string_view, 8> kFuncionesDeTexto{"substring", "ltrim",   "rtrim", "upper",
                                                            "lower",     "replace", "left",  "right"};

// One per text. It holds views into that text, which must outlive it.
class Traductor {
 public:
  explicit Traductor(std::string_view texto)
      : texto_(texto),
        tokens_(Tokeniza(texto, &sinCerrar_)),
        pareja_(tokens_.size(), kNinguno),
        consumido_(tokens_.size(), 0),
        concatena_(tokens_.size(), 0) {
    // Stack of open "(" positions; a ")" with nothing open stays kNinguno.
    std::vector<std::size_t> abiertos;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      // No parenthesis spans statements: one left open before a ";" stays
      // unpaired, so no rewrite reaches into the next statement.
      if (EsSimbolo(i, ';')) abiertos.clear();
      if (EsSimbolo(i, '(')) {
        abiertos.push_back(i);
      } else if (EsSimbolo(i, ')') && !abiertos.empty()) {
        pareja_[i] = abiertos.back();
        pareja_[abiertos.back()] = i;
        abiertos.pop_back();
      }
    }
  }

  std::string Traduce() {
    // Text inserted after a literal left open would land inside it (and a
    // ";" there would change the statements); the server rejects such a text
    // anyway, so it goes through as sent.
    if (sinCerrar_) return std::string(texto_);
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      // Already covered by an earlier token's edit, for example a TOP count or a CONVERT type.
      if (consumido_[i]) continue;
      switch (tokens_[i].clase) {
        case Clase::Palabra:
          TraducePalabra(i);
          break;
        case Clase::Corchetes:
          // A bracketed name becomes a double-quoted one, unless it was the dbo prefix and was
          // removed instead.
          if (!QuitaEsquema(i)) Reemplaza(i, ComoIdentificador(Texto(i)));
          break;
        case Clase::Comillas:
          QuitaEsquema(i);
          break;
        case Clase::Cadena:
          // A literal that does not start with its quote is N'...': only the N is cut.
          if (texto_[tokens_[i].inicio] != '\'') Edita(tokens_[i].inicio, tokens_[i].inicio + 1, "");
          break;
        case Clase::Simbolo:
          if (EsSimbolo(i, '+') && EsConcatenacion(i)) {
            Reemplaza(i, "||");
            // Recorded so that a "+" further right sees this concatenation as a text left operand.
            concatena_[i] = 1;
          }
          break;
        case Clase::Numero:
        case Clase::Parametro:
          break;
      }
    }
    return Aplica();
  }

 private:
  // Replaces the text [desde, hasta). Insertions at the end of a SELECT go
  // after anything else inserted at the same place.
  struct Edicion {
    std::size_t desde;
    std::size_t hasta;
    std::string texto;
    bool finDeSelect;
  };

  std::string_view Texto(std::size_t i) const {
    return texto_.substr(tokens_[i].inicio, tokens_[i].fin - tokens_[i].inicio);
  }
  // Source text from the start of token a to the end of token b.
  std::string_view Tramo(std::size_t a, std::size_t b) const {
    return texto_.substr(tokens_[a].inicio, tokens_[b].fin - tokens_[a].inicio);
  }
  bool Es(std::size_t i, Clase clase) const { return i < tokens_.size() && tokens_[i].clase == clase; }
  bool EsSimbolo(std::size_t i, char c) const { return Es(i, Clase::Simbolo) && texto_[tokens_[i].inicio] == c; }
  bool EsPalabra(std::size_t i, std::string_view p) const {
    return Es(i, Clase::Palabra) && IgualSinMayusculas(Texto(i), p);
  }
  // A word immediately followed by "(".
  bool EsLlamada(std::size_t i) const { return Es(i, Clase::Palabra) && EsSimbolo(i + 1, '('); }
  bool EsNombre(std::size_t i) const {
    return Es(i, Clase::Palabra) || Es(i, Clase::Comillas) || Es(i, Clase::Corchetes);
  }
  bool EsCompuesto(std::size_t i) const {
    return EsPalabra(i, "union") || EsPalabra(i, "except") || EsPalabra(i, "intersect");
  }
  // The token after i, jumping over a parenthesised group as a whole.
  std::size_t Salta(std::size_t i) const {
    // An unpaired "(" jumps to the end of the tokens, which ends any scan at this level.
    if (!EsSimbolo(i, '(')) return i + 1;
    return pareja_[i] == kNinguno ? tokens_.size() : pareja_[i] + 1;
  }
  // First token from `desde` on, at this level of parentheses, that is one of
  // the given symbols or words; kNinguno when the level or the statement closes,
  // or the text ends, first.
  template <typename Condicion>
  std::size_t BuscaEnNivel(std::size_t desde, Condicion condicion) const {
    for (std::size_t i = desde; i < tokens_.size() && !EsSimbolo(i, ')') && !EsSimbolo(i, ';'); i = Salta(i)) {
      if (condicion(i)) return i;
    }
    return kNinguno;
  }

  void Edita(std::size_t desde, std::size_t hasta, std::string texto, bool finDeSelect = false) {
    ediciones_.push_back({desde, hasta, std::move(texto), finDeSelect});
  }
  void Reemplaza(std::size_t i, std::string texto) { Edita(tokens_[i].inicio, tokens_[i].fin, std::move(texto)); }
  void Consume(std::size_t desde, std::size_t hasta) {
    for (std::size_t i = desde; i <= hasta && i < tokens_.size(); ++i) consumido_[i] = 1;
  }

  // Example [a]]b] becomes "a]b": at ']' the first is copied and the second skipped. A '"' inside
  // is doubled, so [x"y] becomes "x""y".
  static std::string ComoIdentificador(std::string_view corchetes) {
    if (corchetes.size() < 2 || corchetes.back() != ']') return std::string(corchetes);  // unclosed
    std::string nombre = "\"";
    for (std::size_t i = 1; i + 1 < corchetes.size(); ++i) {
      nombre += corchetes[i];
      if (corchetes[i] == '"') nombre += '"';
      if (corchetes[i] == ']') ++i;  // "]]" stands for "]"
    }
    return nombre + '"';
  }

  // A type name such as "decimal(18, 2)" as an SQL literal, without blanks.
  static std::string ComoLiteral(std::string_view tipo) {
    // Example "decimal(18, 2)" becomes 'decimal(18,2)'; a quote inside is doubled.
    std::string literal = "'";
    for (const char c : tipo) {
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
      literal += c;
      if (c == '\'') literal += '\'';
    }
    return literal + '\'';
  }

  void TraducePalabra(std::size_t i) {
    // Checked before the call rules because WITH is a word followed by "(", the same shape as a
    // call.
    if (EsPistaDeTabla(i)) {
      // The cut starts at the end of the preceding name, so "FROM t WITH (NOLOCK) x" becomes "FROM
      // t x" with no doubled blank.
      Edita(tokens_[i - 1].fin, tokens_[pareja_[i + 1]].fin, "");
      Consume(i, pareja_[i + 1]);
    } else if (EsPalabra(i, "dbo")) {
      QuitaEsquema(i);
    } else if (EsPalabra(i, "select")) {
      TraduceTop(i);
    } else if (!EsLlamada(i)) {
      return;
    } else if (EsPalabra(i, "convert")) {
      TraduceConvert(i);
    } else if (EsPalabra(i, "cast")) {
      TraduceCast(i);
    } else if (EsPalabra(i, "isnull")) {
      Reemplaza(i, "ifnull");
    } else if (EsPalabra(i, "left")) {
      Reemplaza(i, "tsql_left");
    } else if (EsPalabra(i, "right")) {
      Reemplaza(i, "tsql_right");
    } else if (EsPalabra(i, "dateadd") || EsPalabra(i, "datediff") || EsPalabra(i, "datepart")) {
      // DATEADD(day, 1, x) becomes dateadd('day', 1, x); the part name is marked consumed so it
      // gets no other rewrite.
      if (Es(i + 2, Clase::Palabra) && EsSimbolo(i + 3, ',')) {
        Reemplaza(i + 2, ComoLiteral(Texto(i + 2)));
        consumido_[i + 2] = 1;
      }
    }
  }

  // Token i begins "WITH (word, ...)" after a table name or alias.
  bool EsPistaDeTabla(std::size_t i) const {
    // Only a parenthesised list after a name qualifies. Tokens from i+2 must alternate word,
    // comma, word, so an empty list or any expression is refused.
    if (i == 0 || !EsPalabra(i, "with") || !EsNombre(i - 1) || !EsSimbolo(i + 1, '(')) return false;
    const std::size_t cierra = pareja_[i + 1];
    if (cierra == kNinguno || cierra == i + 2) return false;
    for (std::size_t k = i + 2; k < cierra; ++k)
      if (!(k % 2 == i % 2 ? Es(k, Clase::Palabra) : EsSimbolo(k, ','))) return false;
    return true;
  }

  // dbo.name -> name; true when token i was that prefix.
  bool QuitaEsquema(std::size_t i) {
    const std::string_view t = Texto(i);
    // Matches dbo, [dbo] and "dbo"; substr drops the two enclosing characters.
    const bool esDbo = IgualSinMayusculas(t, "dbo") ||
                       ((t.front() == '[' || t.front() == '"') && IgualSinMayusculas(t.substr(1, t.size() - 2), "dbo"));
    if (!esDbo || !EsSimbolo(i + 1, '.') || !EsNombre(i + 2)) return false;
    // Only "dbo." is cut. The name token keeps its own rule, so "[dbo].[T]" still ends as "T"
    // quoted.
    Edita(tokens_[i].inicio, tokens_[i + 1].fin, "");
    consumido_[i + 1] = 1;
    return true;
  }

  // Example "SELECT TOP 10 a FROM t ORDER BY a" becomes "SELECT a FROM t ORDER BY a LIMIT 10". TOP
  // (n) takes the whole parenthesised expression as the limit.
  void TraduceTop(std::size_t select) {
    std::size_t top = select + 1;
    if (EsPalabra(top, "distinct") || EsPalabra(top, "all")) ++top;
    if (!EsPalabra(top, "top")) return;
    const std::size_t cuenta = top + 1;
    std::string_view limite;
    std::size_t sigue;
    if (EsSimbolo(cuenta, '(') && pareja_[cuenta] != kNinguno && pareja_[cuenta] > cuenta + 1) {
      limite = Tramo(cuenta + 1, pareja_[cuenta] - 1);
      sigue = pareja_[cuenta] + 1;
    } else if (Es(cuenta, Clase::Numero)) {
      limite = Texto(cuenta);
      sigue = cuenta + 1;
    } else {
      return;
    }
    // PERCENT and WITH TIES have no LIMIT form, so the text stays as sent.
    if (EsPalabra(sigue, "percent") || (EsPalabra(sigue, "with") && EsPalabra(sigue + 1, "ties"))) return;
    std::size_t fin = sigue;
    // The SELECT ends at the ")" or ";" closing its level, or at a compound operator.
    while (fin < tokens_.size() && !EsSimbolo(fin, ')') && !EsSimbolo(fin, ';') && !EsCompuesto(fin)) {
      fin = Salta(fin);
    }
    if (fin == sigue) return;  // nothing selected: not ours to fix
    const std::size_t ultimo = fin - 1;
    // A member of UNION, EXCEPT or INTERSECT, whether followed by one or preceded by one (UNION
    // ALL included). It is wrapped as "SELECT * FROM (...)" so the LIMIT stays with this member.
    const bool miembro = EsCompuesto(fin) || (select > 0 && EsCompuesto(select - 1)) ||
                         (select > 1 && EsPalabra(select - 1, "all") && EsCompuesto(select - 2));
    Edita(tokens_[top].inicio, tokens_[sigue].inicio, "");
    Consume(top, sigue - 1);
    // Marked as end of a SELECT, so an insertion made by another rule at the same place, such as a
    // COLLATE after a final CONVERT, lands before the LIMIT and its ")".
    Edita(tokens_[ultimo].fin, tokens_[ultimo].fin, " LIMIT " + std::string(limite), true);
    if (miembro) {
      Edita(tokens_[select].inicio, tokens_[select].inicio, "SELECT * FROM (");
      Edita(tokens_[ultimo].fin, tokens_[ultimo].fin, ")", true);
    }
  }

  // Example CONVERT(varchar(10), x, 103) becomes tsql_convert('varchar(10)', x, 103). The whole
  // "CONVERT(type," stretch is replaced in one edit.
  void TraduceConvert(std::size_t i) {
    const std::size_t abre = i + 1;
    const std::size_t coma = BuscaEnNivel(abre + 1, [this](std::size_t k) { return EsSimbolo(k, ','); });
    // No comma at this level, or nothing before it: left as written.
    if (coma == kNinguno || coma == abre + 1) return;
    const std::string tipo = ComoLiteral(Tramo(abre + 1, coma - 1));
    Edita(tokens_[i].inicio, tokens_[coma].fin, "tsql_convert(" + tipo + ",");
    Consume(abre + 1, coma);
    // Date types also get " COLLATE tsql_fecha" after the closing parenthesis.
    if (EsTipoFecha(Texto(abre + 1)) && pareja_[abre] != kNinguno) {
      Edita(tokens_[pareja_[abre]].fin, tokens_[pareja_[abre]].fin, " COLLATE tsql_fecha");
    }
  }

  // Only casts to a date type are rewritten; others stay SQLite CASTs. Example CAST(x AS date)
  // becomes tsql_convert('date', x) COLLATE tsql_fecha.
  void TraduceCast(std::size_t i) {
    const std::size_t abre = i + 1;
    const std::size_t cierra = pareja_[abre];
    if (cierra == kNinguno) return;
    const std::size_t as = BuscaEnNivel(abre + 1, [this](std::size_t k) { return EsPalabra(k, "as"); });
    if (as == kNinguno || as == abre + 1 || as + 1 >= cierra) return;
    if (!EsTipoFecha(Texto(as + 1))) return;
    Edita(tokens_[i].inicio, tokens_[abre].fin, "tsql_convert(" + ComoLiteral(Tramo(as + 1, cierra - 1)) + ", ");
    // Cuts from the end of the operand to the ")", taking " AS type" away with its leading blank.
    Edita(tokens_[as - 1].fin, tokens_[cierra].inicio, "");
    Consume(as, cierra - 1);
    Edita(tokens_[cierra].fin, tokens_[cierra].fin, " COLLATE tsql_fecha");
  }

  // Token i is a "+" between two operands.
  bool EsConcatenacion(std::size_t i) const {
    // After a symbol other than ")", or after a word from kAntesDeSigno, the "+" is a sign.
    // Otherwise it concatenates only when one operand visibly is text; between two plain columns
    // it stays an addition.
    if (i == 0 || i + 1 >= tokens_.size()) return false;
    const std::size_t antes = i - 1;
    if (Es(antes, Clase::Simbolo) && !EsSimbolo(antes, ')')) return false;
    if (Es(antes, Clase::Palabra)) {
      for (const std::string_view p : kAntesDeSigno) {
        if (EsPalabra(antes, p)) return false;
      }
    }
    return IzquierdoEsTexto(antes) || EmpiezaTexto(i + 1);
  }

  // Token j ends the left operand of a "+".
  bool IzquierdoEsTexto(std::size_t j) const {
    // For a call, the operand starts at its name; for a.b.c, the loop walks back over each
    // ".name".
    if (Es(j, Clase::Cadena)) return true;
    std::size_t inicio = j;
    if (EsSimbolo(j, ')')) {
      const std::size_t abre = pareja_[j];
      if (abre == kNinguno) return false;
      inicio = abre;
      if (abre > 0 && Es(abre - 1, Clase::Palabra)) {
        if (EsLlamadaDeTexto(abre - 1)) return true;
        inicio = abre - 1;
      }
    } else {
      while (inicio >= 2 && EsSimbolo(inicio - 1, '.') && EsNombre(inicio - 2)) inicio -= 2;
    }
    // 'a' + b + c: the left operand of the second "+" is the text 'a' + b.
    return inicio > 0 && concatena_[inicio - 1];
  }

  bool EmpiezaTexto(std::size_t k) const { return Es(k, Clase::Cadena) || EsLlamadaDeTexto(k); }

  bool EsLlamadaDeTexto(std::size_t k) const {
    if (!EsLlamada(k)) return false;
    for (const std::string_view f : kFuncionesDeTexto) {
      if (EsPalabra(k, f)) return true;
    }
    const std::size_t abre = k + 1;
    // Only the first word after "(" is checked as the type: CONVERT(nvarchar(50), x) looks at
    // "nvarchar".
    if (EsPalabra(k, "convert")) return Es(abre + 1, Clase::Palabra) && EsTipoTexto(Texto(abre + 1));
    if (EsPalabra(k, "cast")) {
      const std::size_t as = BuscaEnNivel(abre + 1, [this](std::size_t i) { return EsPalabra(i, "as"); });
      return as != kNinguno && Es(as + 1, Clase::Palabra) && EsTipoTexto(Texto(as + 1));
    }
    if (EsPalabra(k, "isnull")) {
      const std::size_t coma = BuscaEnNivel(abre + 1, [this](std::size_t i) { return EsSimbolo(i, ','); });
      // ISNULL yields text when either of its first two arguments starts as text.
      return EmpiezaTexto(abre + 1) || (coma != kNinguno && EmpiezaTexto(coma + 1));
    }
    return false;
  }

  std::string Aplica() {
    if (ediciones_.empty()) return std::string(texto_);
    // Stable sort by start; at the same start, end-of-SELECT insertions go last and keep their own
    // relative order.
    std::stable_sort(ediciones_.begin(), ediciones_.end(), [](const Edicion& a, const Edicion& b) {
      return a.desde != b.desde ? a.desde < b.desde : (!a.finDeSelect && b.finDeSelect);
    });
    std::string resultado;
    resultado.reserve(texto_.size() + 16 * ediciones_.size());
    std::size_t copiado = 0;
    for (const Edicion& e : ediciones_) {
      if (e.desde > copiado) resultado.append(texto_.substr(copiado, e.desde - copiado));
      resultado += e.texto;
      // An edit starting inside a stretch already replaced still adds its text, but nothing
      // already skipped is copied again.
      copiado = std::max(copiado, e.hasta);
    }
    resultado.append(texto_.substr(std::min(copiado, texto_.size())));
    return resultado;
  }

  std::string_view texto_;
  bool sinCerrar_ = false;
  std::vector<Token> tokens_;
  std::vector<std::size_t> pareja_;  // matching parenthesis of each "(" and ")"
  std::vector<char> consumido_;      // already rewritten as part of an earlier token's rule
  std::vector<char> concatena_;      // "+" rewritten as "||"
  std::vector<Edicion> ediciones_;
};

}  // namespace

// The text comes back unchanged when no rule applies or a literal is left open.
std::string TraduceTSqlASqlite(std::string_view tsql) { return Traductor(tsql).Traduce(); }

}  // namespace quorvex::db
