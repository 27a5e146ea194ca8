/*
 * Builds every demo database listed by BasesDemo in the data folder, skipping any whose file
 * already exists. Each missing one gets its schema in a ".db.nuevo" file, is filled by its entry's
 * function through an Escritor, is confirmed, and is only then renamed into place. On any
 * exception the partial file is removed and the exception propagates, so the databases built
 * before it stay.
 */
#include <system_error>

#include "db/Esquemas.h"
#include "demo/DatosDemo.h"

namespace quorvex::demo {

std::span<const BaseDemo> BasesDemo() {
  // Static storage keeps the returned span valid after the call; entries are built in this order.
  static constexpr BaseDemo kBases[]{
      {"adDemo", "comercial", LlenaDemoComercial},
      {"apDemo", "adminpaq", LlenaDemoAdminpaq},
      {"sapDemo", "sap", LlenaDemoSap},
      {"proDemo", "comercialpro", LlenaDemoComercialPro},
      {"ctDemo", "contabilidad", LlenaDemoContabilidad},
      {"CompacWAdmin", "compacwadmin", LlenaDemoCompacWAdmin},
      {"GeneralesSQL", "generalessql", LlenaDemoGeneralesSql},
      {"nomGenerales", "nomgenerales", LlenaDemoNomGenerales},
  };
  return kBases;
}

void CreaDemo(const std::filesystem::path& carpetaDatos) {
  std::filesystem::create_directories(carpetaDatos);
  for (const BaseDemo& b : BasesDemo()) {
    const std::filesystem::path archivo = carpetaDatos / (std::string(b.base) + ".db");
    if (std::filesystem::exists(archivo)) continue;
    // Built aside and renamed when complete, so that an interrupted run
    // leaves no half-filled database that a later run would keep.
    const std::filesystem::path nuevo = carpetaDatos / (std::string(b.base) + ".db.nuevo");
    // Clears a leftover from an interrupted run so the schema is created in a fresh file.
    std::filesystem::remove(nuevo);
    try {
      db::CreaBaseDatos(nuevo, b.esquema);
      {
        // The inner block ends the Escritor before the rename.
        Escritor e(nuevo);
        b.llena(e);
        e.Confirma();
      }
      std::filesystem::rename(nuevo, archivo);
    } catch (...) {
      std::error_code ignorado;
      std::filesystem::remove(nuevo, ignorado);
      throw;
    }
  }
}

}  // namespace quorvex::demo
