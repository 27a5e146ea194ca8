/*
 * Makes a ready demo installation: the demo databases in the datos folder, a certificate only when
 * one is missing, and the store values that point the database provider, company path and SDK
 * bridge at them. It then prints a summary, and any std::exception returns 1.
 */
#include "hosting/servicio/ComandoDemo.h"

#include <exception>

#include "core/Registro.h"
#include "demo/DatosDemo.h"
#include "hosting/http/Certificado.h"
#include "hosting/servicio/FormConsola.h"

namespace quorvex {

int ComandoDemo(const std::filesystem::path& directorio, const std::filesystem::path& rutaSdk, std::ostream& salida,
                std::ostream& errores) {
  try {
    const std::filesystem::path datos = directorio / kCarpetaDatosDemo;
    demo::CreaDemo(datos);
    // Generation runs when either of the two files is missing.
    if (!std::filesystem::exists(directorio / kArchivoCertificado) ||
        !std::filesystem::exists(directorio / kArchivoLlavePrivada))
      GeneraCertificadoAutofirmado(directorio);
    GuardaDatoRegestry("Provider", "SQLite");
    GuardaDatoRegestry("ServidorDB", datos.string());
    GuardaDatoRegestry("RutaEmpresas", datos.string());
    GuardaDatoRegestry("RutaSDK", rutaSdk.string());
    GuardaDatoRegestry("UsuarioSDK", "SUPERVISOR");
    // A "Puerto" set earlier, say 9000, is kept on a rerun, and the summary then prints 9000.
    if (LeeDatoRegestry("Puerto").empty()) GuardaDatoRegestry("Puerto", std::to_string(kPuertoPredeterminado));
    salida << "Instalación de demostración lista en " << directorio.string() << "\n"
           << "Empresas: adDemo (Comercial Premium), apDemo (AdminPAQ), sapDemo (SAP Business One), "
              "proDemo001 (Comercial Pro)\n"
           << "Puerto: " << LeeDatoRegestry("Puerto") << "\n"
           << "Librería SDK: " << (rutaSdk / "MGWServicios.so").string() << "\n";
    return 0;
  } catch (const std::exception& e) {
    errores << "No se pudo crear la instalación de demostración: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace quorvex
