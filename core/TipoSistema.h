#pragma once
// The system type: the product family whose schema a call reads and writes,
// chosen by the tenth character of the token text (core/Token.h).

namespace quorvex {

// Any digit can arrive in the token text; only the named families have
// statements, and every other value is answered like a family without one.
enum class TipoSistema : int {
  Ninguno = 0,  // the company connection is not pointed anywhere
  Adminpaq = 1,
  Comercial = 2,  // CONTPAQi Comercial Premium, the default
  Sap = 3,        // a SAP Business One company database
  ComercialPro = 5,
};

// One entry per product family, such as the statement text of a listing.
// An entry left out (T{}: nullptr, an empty text) means the family has none,
// so adding a family or a statement is one entry, not a hunt through switches.
template <typename T>
struct PorFamilia {
  T adminpaq{};
  T comercial{};
  T sap{};
  T comercialPro{};

  // The family's entry; T{} for a type outside the four families.
  constexpr T De(TipoSistema tipo) const {
    switch (tipo) {
      case TipoSistema::Adminpaq:
        return adminpaq;
      case TipoSistema::Comercial:
        return comercial;
      case TipoSistema::Sap:
        return sap;
      case TipoSistema::ComercialPro:
        return comercialPro;
      case TipoSistema::Ninguno:
        break;
    }
    return T{};
  }
};

}  // namespace quorvex
