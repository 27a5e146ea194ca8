#include "hosting/rest/TablaJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "base/Utiles.h"
#include "hosting/rest/ArchivoTemporal.h"
#include "hosting/rest/Json.h"

namespace quorvex {

namespace {

// Size of the pieces handed to the connection.
constexpr std::size_t kPieza = 64 * 1024;

struct Tramo {
  std::uint64_t desde;
  std::size_t largo;
};

struct ColumnaJson {
  std::string nombre;
  std::string nombreJson;     // the name as a JSON string, quotes included
  db::TipoDato tipo;          // declared, else the type of the first non-null value
  std::size_t mayor = 0;      // longest text (characters) or binary value (bytes)
  std::string valores;        // comma-separated values not yet moved to the file
  std::vector<Tramo> tramos;  // values already in the file, in row order
  bool conValores = false;
};

// The column description's type code, size and precision. The codes are a
// fixed numbering (callers find columns by name; the codes only describe):
//   26 text, 18 integer (64-bit), 7 floating point, 4 Boolean,
//   24 date-time (text "YYYY-MM-DD HH:MM:SS.mmm"), 15 binary (array of bytes).
// A column with no declared type and only NULL values is described as text.
struct Descripcion {
  int codigo;
  std::size_t tamano;
  std::size_t precision;
};

Descripcion Describe(const ColumnaJson& c) {
  switch (c.tipo) {
    case db::TipoDato::Entero:
      return {18, 8, 19};
    case db::TipoDato::Doble:
      return {7, 8, 15};
    case db::TipoDato::Booleano:
      return {4, 2, 0};
    case db::TipoDato::FechaHora:
      return {24, 16, 0};
    case db::TipoDato::Binario:
      return {15, c.mayor, c.mayor};
    case db::TipoDato::Texto:
    case db::TipoDato::Nulo:
      break;
  }
  return {26, c.mayor, c.mayor};
}

std::size_t Caracteres(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; }));
}

void AgregaEntero(std::string& destino, std::int64_t n) {
  char cifras[24];
  destino.append(cifras, std::to_chars(cifras, cifras + sizeof cifras, n).ptr);
}

// Writes ',' and n at p (room for 21 characters), and returns the end.
char* ConComa(char* p, std::size_t n) {
  *p = ',';
  return std::to_chars(p + 1, p + 21, n).ptr;
}

// Values are appended straight to the column's buffer: a data set of 100,000
// rows writes millions of them.
void EscribeValor(std::string& destino, const db::Cursor& cursor, int i, ColumnaJson& columna) {
  const db::TipoDato tipo = cursor.Tipo(i);
  if (tipo != db::TipoDato::Nulo && columna.tipo == db::TipoDato::Nulo) columna.tipo = tipo;
  switch (tipo) {
    case db::TipoDato::Nulo:
      destino += "null";
      return;
    case db::TipoDato::Entero:
      if (columna.tipo == db::TipoDato::Booleano)
        destino += cursor.Entero(i) != 0 ? "true" : "false";
      else
        AgregaEntero(destino, cursor.Entero(i));
      return;
    case db::TipoDato::Booleano:
      destino += cursor.Entero(i) != 0 ? "true" : "false";
      return;
    case db::TipoDato::Doble:
      AgregaDobleJson(destino, cursor.Doble(i));
      return;
    case db::TipoDato::Texto:
    case db::TipoDato::FechaHora: {
      const std::string_view texto = cursor.Texto(i);
      // Characters never outnumber bytes: most values need no count.
      if (texto.size() > columna.mayor) columna.mayor = std::max(columna.mayor, Caracteres(texto));
      AgregaTextoJson(destino, texto);
      return;
    }
    case db::TipoDato::Binario: {
      const std::string_view bytes = cursor.Texto(i);
      columna.mayor = std::max(columna.mayor, bytes.size());
      destino += '[';
      for (std::size_t b = 0; b < bytes.size(); ++b) {
        if (b > 0) destino += ',';
        AgregaEntero(destino, static_cast<unsigned char>(bytes[b]));
      }
      destino += ']';
      return;
    }
  }
}

// A name already taken (letters compared without case, as data set fields
// are) gets the first free suffix "_1", "_2"...: JSON readers keep only one
// of two members with the same name.
std::string NombreLibre(const std::vector<ColumnaJson>& anteriores, const std::string& nombre) {
  // Every name is compared with every earlier one: the length first, which
  // settles most pairs, then from the last letter (IgualSinMayusculas),
  // which settles the numbered series (CIDVALORCLASIFICACION1 to 5) at once.
  // Compared from the first letter, the pairs of an 11-column GetAlmacenes
  // took 3.5 % of its server instructions (callgrind).
  const auto tomado = [&](std::string_view candidato) {
    for (const ColumnaJson& c : anteriores)
      if (c.nombre.size() == candidato.size() && IgualSinMayusculas(c.nombre, candidato)) return true;
    return false;
  };
  if (!tomado(nombre)) return nombre;
  std::string candidato;
  for (int n = 1; candidato.empty() || tomado(candidato); ++n) candidato = nombre + '_' + std::to_string(n);
  return candidato;
}

class CuerpoTablaJson final : public FuenteCuerpo {
 public:
  CuerpoTablaJson(db::Cursor& cursor, std::string prefijo, std::string sufijo, std::size_t presupuesto) {
    // Growing it moved every column built so far: 2,500 of the 44,600
    // instructions of an 11-column, 3-row answer (callgrind).
    columnas_.reserve(cursor.Columnas().size());
    for (const auto& c : cursor.Columnas()) {
      ColumnaJson columna;
      columna.nombre = NombreLibre(columnas_, c.nombre);
      AgregaTextoJson(columna.nombreJson, columna.nombre);
      columna.tipo = c.tipo;
      columnas_.push_back(std::move(columna));
    }
    LeeFilas(cursor, presupuesto);
    ArmaPiezas(std::move(prefijo), std::move(sufijo));
    // No more than the answer needs: freeing a 64 KB block makes glibc
    // consolidate its free lists, which showed in every profile of small
    // answers (a few hundred bytes).
    for (const Pieza& pieza : piezas_) largo_ += std::visit(Largo{}, pieza);
    buffer_.reserve(std::min(kPieza, largo_));
  }

  // The whole body's size.
  std::size_t Tamano() const { return largo_; }

  std::string_view Siguiente() override {
    buffer_.clear();
    while (buffer_.size() < kPieza && actual_ < piezas_.size()) {
      const Pieza& pieza = piezas_[actual_];
      const std::size_t largo = std::visit(Largo{}, pieza);
      const std::size_t toma = std::min(largo - avance_, kPieza - buffer_.size());
      if (const auto* tramo = std::get_if<Tramo>(&pieza)) {
        const std::size_t antes = buffer_.size();
        buffer_.resize(antes + toma);
        archivo_->Lee(tramo->desde + avance_, {buffer_.data() + antes, toma});
      } else {
        buffer_.append(Texto(pieza).substr(avance_, toma));
      }
      avance_ += toma;
      if (avance_ == largo) {
        ++actual_;
        avance_ = 0;
      }
    }
    return buffer_;
  }

  bool Terminada() const override { return actual_ == piezas_.size(); }

 private:
  // A stretch of marco_, a column's values still in memory, or a stretch of the file.
  struct Marco {
    std::size_t desde;
    std::size_t largo;
  };
  using Pieza = std::variant<Marco, const std::string*, Tramo>;

  struct Largo {
    std::size_t operator()(const Marco& m) const { return m.largo; }
    std::size_t operator()(const std::string* s) const { return s->size(); }
    std::size_t operator()(const Tramo& t) const { return t.largo; }
  };

  std::string_view Texto(const Pieza& pieza) const {
    if (const auto* marco = std::get_if<Marco>(&pieza))
      return std::string_view(marco_).substr(marco->desde, marco->largo);
    return *std::get<const std::string*>(pieza);
  }

  void LeeFilas(db::Cursor& cursor, std::size_t presupuesto) {
    std::size_t enMemoria = 0;
    while (cursor.Siguiente()) {
      for (std::size_t i = 0; i < columnas_.size(); ++i) {
        ColumnaJson& columna = columnas_[i];
        const std::size_t antes = columna.valores.size();
        if (columna.conValores) columna.valores += ',';
        EscribeValor(columna.valores, cursor, static_cast<int>(i), columna);
        columna.conValores = true;
        enMemoria += columna.valores.size() - antes;
      }
      if (enMemoria > presupuesto) {
        Vuelca();
        enMemoria = 0;
      }
    }
  }

  void Vuelca() {
    if (!archivo_) archivo_.emplace();
    for (ColumnaJson& columna : columnas_) {
      if (columna.valores.empty()) continue;
      columna.tramos.push_back({archivo_->Agrega(columna.valores), columna.valores.size()});
      columna.valores.clear();
    }
  }

  // The text around the values goes in one string, marco_, that the pieces
  // point into: a small answer then costs no allocation per column.
  void ArmaPiezas(std::string prefijo, std::string sufijo) {
    std::string& texto = marco_;
    texto = std::move(prefijo);
    std::size_t largo = texto.size() + sufijo.size() + 16;
    for (const ColumnaJson& c : columnas_) largo += 2 * c.nombreJson.size() + 80;
    texto.reserve(largo);
    texto += "{\"table\":[";
    for (std::size_t i = 0; i < columnas_.size(); ++i) {
      const ColumnaJson& c = columnas_[i];
      const Descripcion d = Describe(c);
      texto += i > 0 ? ",[" : "[";
      texto += c.nombreJson;
      // The numbers are written in place and appended once: appended one by
      // one, the descriptions took 4 % of a GetAlmacenes's instructions.
      constexpr std::string_view kCola = ",0,true,false,0,false,false]";
      std::array<char, 4 * 21 + 4 + kCola.size()> resto;
      char* p = resto.data();
      p = ConComa(p, d.codigo);
      p = ConComa(p, i);              // ordinal, from 0
      p = std::copy_n(",0,0", 4, p);  // sub-type, scale
      p = ConComa(p, d.tamano);
      p = ConComa(p, d.precision);
      // child position, nullable, hidden, parameter direction, value parameter, literal
      p = std::copy(kCola.begin(), kCola.end(), p);
      texto.append(resto.data(), p);
    }
    texto += ']';
    piezas_.reserve(2 * columnas_.size() + 2);
    std::size_t desde = 0;
    for (const ColumnaJson& c : columnas_) {
      texto += ',';
      texto += c.nombreJson;
      texto += ":[";
      piezas_.emplace_back(Marco{desde, texto.size() - desde});
      for (const Tramo& t : c.tramos) piezas_.emplace_back(t);
      if (!c.valores.empty()) piezas_.emplace_back(&c.valores);
      desde = texto.size();
      texto += ']';
    }
    texto += '}';
    texto += sufijo;
    piezas_.emplace_back(Marco{desde, texto.size() - desde});
  }

  std::vector<ColumnaJson> columnas_;
  std::optional<ArchivoTemporal> archivo_;  // created when the budget is first passed
  std::string marco_;
  std::vector<Pieza> piezas_;
  std::size_t actual_ = 0;  // piece being sent
  std::size_t avance_ = 0;  // bytes of it already sent
  std::size_t largo_ = 0;
  std::string buffer_;
};

}  // namespace

std::unique_ptr<FuenteCuerpo> CuerpoTabla(db::Cursor& cursor, std::string prefijo, std::string sufijo,
                                          std::size_t presupuesto) {
  return std::make_unique<CuerpoTablaJson>(cursor, std::move(prefijo), std::move(sufijo), presupuesto);
}

CuerpoRecordable CuerpoTablaRecordable(db::Cursor& cursor, std::string prefijo, std::string sufijo,
                                       std::size_t presupuesto) {
  auto tabla = std::make_unique<CuerpoTablaJson>(cursor, std::move(prefijo), std::move(sufijo), presupuesto);
  if (tabla->Tamano() > kCuerpoRecordable) return {std::move(tabla), nullptr};
  // No longer than a piece: the first one is all of it.
  auto texto = std::make_shared<const std::string>(tabla->Siguiente());
  return {std::make_unique<CuerpoTexto>(texto), texto};
}

}  // namespace quorvex
