// The general databases that list the demo company in each CONTPAQi family,
// and its Contabilidad y Bancos company database (ctDemo).
#include "demo/Catalogo.h"
#include "demo/DatosDemo.h"

namespace quorvex::demo {

// Writes the row that lists the demo company in each general database. The admin family's
// "empresas" table gets a default entry 1 and the company as entry 2 with its adDemo data path.
// The SQL company list points to the ctDemo alias, whose parameters row is written by
// LlenaDemoContabilidad. The payroll NOM10000 table gets the company with the nmDemo path, plus a
// second company with an empty path.
void LlenaDemoCompacWAdmin(Escritor& e) {
  e.Inserta("empresas", {
                            {"CIDEMPRESA", 1},
                            {"CNOMBREEMPRESA", "(Predeterminada)"},
                            {"CRUTADATOS", R"(C:\Compac\Empresas\Reportes)"},
                        });
  e.Inserta("empresas", {
                            {"CIDEMPRESA", 2},
                            {"CNOMBREEMPRESA", kNombreEmpresa},
                            {"CRUTADATOS", R"(C:\Compac\Empresas\adDemo)"},
                        });
}

void LlenaDemoGeneralesSql(Escritor& e) {
  // AliasBDD names the accounting company database that LlenaDemoContabilidad fills.
  e.Inserta("ListaEmpresas", {{"Id", 1}, {"Nombre", kNombreEmpresa}, {"AliasBDD", "ctDemo"}});
}

void LlenaDemoContabilidad(Escritor& e) {
  // Uses the same name and RFC constants as the other families, so every database identifies the
  // same company.
  e.Inserta("Parametros", {
                              {"Id", 1},
                              {"RazonSocial", kNombreEmpresa},
                              {"RFC", kRfcEmpresa},
                              {"GUIDDSL", "3F2A9B7C-1D4E-4A6B-8C5D-9E0F1A2B3C4D"},
                          });
}

void LlenaDemoNomGenerales(Escritor& e) {
  // The company's payroll data lives under nmDemo; the short name is what the listing shows.
  e.Inserta("NOM10000", {
                            {"IDEmpresa", 1},
                            {"NombreEmpresa", kNombreEmpresa},
                            {"NombreCorto", "Los Álamos"},
                            {"RutaEmpresa", "nmDemo"},
                            {"GUIDDSL", "5A7C9E1B-3D5F-4B7A-9C1E-3F5A7B9C1D3E"},
                        });
  // A company registered without data yet: not listed.
  e.Inserta("NOM10000", {
                            {"IDEmpresa", 2},
                            {"NombreEmpresa", "Servicios Administrativos Los Álamos, S.C."},
                            {"NombreCorto", "Servicios Álamos"},
                            {"RutaEmpresa", ""},
                        });
}

}  // namespace quorvex::demo
