/*
 * Sets the program directory, then installs the log copy that passes each log line to
 * GuardaDatoRegestryDiferido under the value name "Ultimo error ".
 */
#include "core/Arranque.h"

#include <utility>

#include "core/Bitacora.h"
#include "core/Programa.h"
#include "core/Registro.h"

namespace quorvex {

void IniciaNucleo(std::filesystem::path pDirectorio) {
  FijaDirectorioPrograma(std::move(pDirectorio));
  FijaCopiaBitacora([](const std::string& linea) { GuardaDatoRegestryDiferido("Ultimo error ", linea); });
}

}  // namespace quorvex
