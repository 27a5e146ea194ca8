#pragma once
// The database layer's small interface: a connection prepares statements with
// named parameters (":name"); a statement runs to a streaming cursor.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Valor.h"

namespace quorvex::db {

struct Columna {
  std::string nombre;
  // Declared type when the back end knows it; Nulo when the column is an
  // expression whose type only the rows tell.
  TipoDato tipo = TipoDato::Nulo;
};

// Rows of a result, read forward once. Accessors refer to the current row and
// are valid until the next call of Siguiente.
class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual const std::vector<Columna>& Columnas() const = 0;
  // Advances to the next row; false at the end. Throws Error on failure.
  virtual bool Siguiente() = 0;
  virtual TipoDato Tipo(int columna) const = 0;  // Nulo for SQL NULL
  virtual std::int64_t Entero(int columna) const = 0;
  virtual double Doble(int columna) const = 0;
  virtual std::string_view Texto(int columna) const = 0;
};

class Sentencia {
 public:
  virtual ~Sentencia() = default;
  // Binds a named parameter, name without the colon. Unknown names throw Error.
  virtual void Asigna(std::string_view nombre, const Valor& valor) = 0;
  // Runs a statement that returns rows. The cursor borrows the statement:
  // keep the statement alive while reading.
  virtual Cursor& Abre() = 0;
  // Runs a statement without rows; returns the rows affected.
  virtual std::int64_t Ejecuta() = 0;
  virtual const std::string& Texto() const = 0;

  // A caller's rendering of this statement's rows, kept with the statement
  // by Recuerda and given back for as long as it still stands for them: the
  // statement takes no parameters, the connection is in no transaction, and
  // nothing was committed to the database since the rows were read. nullptr
  // otherwise, and always on back ends that cannot tell. Only for texts whose
  // rows depend on the stored data alone (no clock, no chance), and one
  // rendering per text: whoever keeps one renders that text the same way.
  virtual std::shared_ptr<const std::string> Recordado() { return nullptr; }
  // Keeps `texto` as the rendering of the rows that the last Abre read to
  // their end, unless something was committed since that Abre began.
  virtual void Recuerda(std::shared_ptr<const std::string> /*texto*/) {}
};

// One open connection to one company database. Used by one thread at a time.
class Conexion {
 public:
  virtual ~Conexion() = default;
  // A statement text the server wrote.
  virtual std::unique_ptr<Sentencia> Prepara(std::string_view sql) = 0;
  // A statement text a caller wrote (the SQL console). It may leave session
  // state behind (temporary objects, settings, another current database):
  // the back end makes sure that none of it reaches another user of the
  // connection once this one drops it.
  virtual std::unique_ptr<Sentencia> PreparaTextoLibre(std::string_view sql) = 0;
  // The database this connection opened, the same text for every spelling of
  // its name and every connection to it: what per-database locks are keyed
  // on. Throws Error.
  virtual std::string Identidad() = 0;
  // A write transaction: once begun, no other connection writes the database
  // until it is confirmed or rolled back. Not nested. Throw Error.
  virtual void IniciaTransaccion() = 0;
  virtual void ConfirmaTransaccion() = 0;
  virtual void RevierteTransaccion() = 0;
  // While on, a transaction this connection confirms is seen by the other
  // connections at once but is durable only once EsperaDisco returns: a
  // writer can let the next one in before its disk sync, so that the syncs
  // of writers in turn overlap. Back ends whose commits are durable on their
  // own ignore both.
  virtual void DifiereDisco(bool /*difiere*/) {}
  // Returns once every transaction this connection confirmed is durable.
  // Throws Error when the disk refuses.
  virtual void EsperaDisco() {}
};

// Opens the connection that an ADO-style connection string names
// ("Provider=...;...;Initial Catalog=...;Data Source=..."). Throws Error.
std::unique_ptr<Conexion> AbreConexion(const std::string& cadena);

}  // namespace quorvex::db
