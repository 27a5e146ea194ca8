#pragma once
// Fixture for the customer and address tests: an empty Comercial Premium
// company (database version 1100) and an empty AdminPAQ company, the customer
// text built field by field, and the address arguments with their values.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/BaseEmpresaPrueba.h"

namespace quorvex::pruebas {

// An address as the remote methods receive it; every text distinct and
// non-empty, so that a value in the wrong column shows.
struct DomicilioPrueba {
  std::int32_t catalogo = 0, tipoCatalogo = 1, tipoDireccion = 0;
  std::string calle = "Reforma", exterior = "10", interior = "B", colonia = "Centro", cp = "06000";
  std::string tel1 = "555-1", tel2 = "555-2", tel3 = "555-3", tel4 = "555-4", email = "a@b.mx", web = "b.mx";
  std::string pais = "México", estado = "CDMX", ciudad = "Ciudad de México", extra = "Portón azul";
  std::string timestamp = "ts-1", municipio = "Cuauhtémoc", sucursal = "Matriz";
};

// A customer text of n fields joined by "|": each field empty unless set.
inline std::string TextoCliente(const std::map<std::size_t, std::string>& campos = {}, std::size_t n = 121) {
  std::string texto;
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0) texto += '|';
    if (auto c = campos.find(k); c != campos.end()) texto += c->second;
  }
  return texto;
}

class ConClientes : public ConBaseEmpresa {
 protected:
  static constexpr const char* kComercial = "cp";
  static constexpr const char* kAdminpaq = "ap";

  void SetUp() override {
    ConBaseEmpresa::SetUp();
    Crea(kComercial, "comercial", "insert into admParametros (CIDEMPRESA, CVERSIONACTUAL) values (1, '1100');");
    Crea(kAdminpaq, "adminpaq", "");
  }

  static std::int32_t AltaDomicilio(TServerMethodsSync& m, const std::string& token, const DomicilioPrueba& d) {
    return m.AltaDomicilio(token, d.catalogo, d.tipoCatalogo, d.tipoDireccion, d.calle, d.exterior, d.interior,
                           d.colonia, d.cp, d.tel1, d.tel2, d.tel3, d.tel4, d.email, d.web, d.pais, d.estado, d.ciudad,
                           d.extra, d.timestamp, d.municipio, d.sucursal);
  }
  std::int32_t ModificaDomicilio(const std::string& token, const DomicilioPrueba& d, std::int32_t id) {
    return m_.ModificaDomicilio(token, d.catalogo, d.tipoCatalogo, d.tipoDireccion, d.calle, d.exterior, d.interior,
                                d.colonia, d.cp, d.tel1, d.tel2, d.tel3, d.tel4, d.email, d.web, d.pais, d.estado,
                                d.ciudad, d.extra, d.timestamp, d.municipio, d.sucursal, id);
  }

  // The row of a table whose key column equals id ("" map when there is none).
  std::map<std::string, std::string> Fila(const std::string& base, const std::string& tabla, const std::string& llave,
                                          std::int32_t id) {
    const auto filas = Consulta(base, "select * from " + tabla + " where " + llave + " = " + std::to_string(id));
    return filas.empty() ? std::map<std::string, std::string>() : filas[0];
  }
  std::size_t Cuenta(const std::string& base, const std::string& tabla) {
    return Consulta(base, "select * from " + tabla).size();
  }
};

}  // namespace quorvex::pruebas
