#pragma once
// JSON output: RapidJSON's writer appending to a std::string.
#include <rapidjson/document.h>
#include <rapidjson/writer.h>

#include <string>
#include <string_view>

#include "core/Texto.h"  // AgregaTextoJson

namespace quorvex {

// Output stream for rapidjson::Writer; the destination can be switched, so one
// writer serves many buffers.
class SalidaTexto {
 public:
  using Ch = char;
  explicit SalidaTexto(std::string& destino) : destino_(&destino) {}
  void Put(char c) { destino_->push_back(c); }
  void Flush() {}
  void Cambia(std::string& destino) { destino_ = &destino; }

 private:
  std::string* destino_;
};

using EscritorJson = rapidjson::Writer<SalidaTexto>;

// Appends the number as the writer writes it ("25.0", "0.1", "1e21"): the
// shortest digits that read back as the same double; null when not finite.
void AgregaDobleJson(std::string& destino, double d);

// Arrays and objects nested deeper than this are refused: request bodies come
// from anyone, and walking a value (writing it back, freeing it) recurses once
// per level.
inline constexpr unsigned kProfundidadJson = 64;

enum class LecturaJson { Valida, Invalida, DemasiadoProfunda };

// Parses the text into the document without recursion (full precision
// numbers); a value nested deeper than kProfundidadJson is not read.
LecturaJson LeeJson(std::string_view texto, rapidjson::Document& documento);

// {"error":"<mensaje>"}, the body of every failed call.
std::string ObjetoError(std::string_view mensaje);

}  // namespace quorvex
