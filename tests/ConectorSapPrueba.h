#pragma once
// A SAP Business One company's connector as a local fake: the configuration
// values that point the company at it, and the answers it gives.
#include <filesystem>
#include <string>
#include <vector>

#include "core/Registro.h"
#include "tests/ServicioFalsoPrueba.h"

namespace quorvex::pruebas {

class ConectorSapFalso {
 public:
  // Sets "WSSapBo " + empresa to the fake, "Instancia SAP " + empresa to
  // "SBO_Demo" and the site identifier "Licencia" to "SITIO-1".
  explicit ConectorSapFalso(const std::string& empresa) {
    GuardaDatoRegestry("WSSapBo " + empresa, servicio_.Direccion(kRuta));
    GuardaDatoRegestry("Instancia SAP " + empresa, "SBO_Demo");
    GuardaDatoRegestry("Licencia", "SITIO-1");
  }

  // The description of namespace "http://sap.velmor.mx/" to a GET, cuerpo to a call.
  void Contesta(const std::string& cuerpo) {
    servicio_.FijaRespuesta(
        {.cuerpo = cuerpo, .cuerpoGet = DescripcionSap(servicio_.Direccion(kRuta), "http://sap.velmor.mx/")});
  }
  std::vector<PeticionRecibida> Recibidas() const { return servicio_.Recibidas(); }

 private:
  static constexpr const char* kRuta = "/ServiceCorvanSAP.asmx";

  ServicioFalso servicio_{std::filesystem::path(), RespuestaFalsa{}};
};

}  // namespace quorvex::pruebas
