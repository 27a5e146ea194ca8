#pragma once
// A data set as methods return it: the rows of an opened statement, or of an
// in-memory table, with whatever owns them.
#include <memory>
#include <string>
#include <string_view>

#include "db/Conexion.h"

namespace quorvex::db {

class ConjuntoDatos {
 public:
  // Whether the caller may keep its rendering of the rows with the statement
  // (Sentencia::Recuerda): only for rows that depend on the stored data alone.
  enum class Recuerdo { No, Permitido };

  // Opens the statement, unless a rendering kept of its rows still stands;
  // throws Error when it yields no result.
  explicit ConjuntoDatos(std::unique_ptr<Sentencia> sentencia, Recuerdo recuerdo = Recuerdo::No)
      : sentencia_(std::move(sentencia)),
        permitido_(recuerdo == Recuerdo::Permitido),
        recordado_(permitido_ ? sentencia_->Recordado() : nullptr),
        cursor_(recordado_ ? nullptr : &sentencia_->Abre()) {}
  explicit ConjuntoDatos(std::unique_ptr<Cursor> propio) : propio_(std::move(propio)), cursor_(propio_.get()) {}

  Cursor& Filas() {
    if (cursor_ == nullptr) cursor_ = &sentencia_->Abre();
    return *cursor_;
  }
  // The statement's text; empty for an in-memory table.
  std::string_view TextoSentencia() const { return sentencia_ ? std::string_view(sentencia_->Texto()) : ""; }

  // The rendering kept of these rows when it still stood as the set was
  // made: the statement did not run, and the rendering is the answer.
  const std::shared_ptr<const std::string>& Recordado() const { return recordado_; }
  bool RecuerdoPermitido() const { return permitido_; }
  // Keeps the caller's rendering of the rows Filas read to their end.
  void Recuerda(std::shared_ptr<const std::string> texto) {
    if (permitido_) sentencia_->Recuerda(std::move(texto));
  }

 private:
  std::unique_ptr<Sentencia> sentencia_;
  std::unique_ptr<Cursor> propio_;
  bool permitido_ = false;
  std::shared_ptr<const std::string> recordado_;
  Cursor* cursor_;
};

}  // namespace quorvex::db
