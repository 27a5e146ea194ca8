/*
 * Keeps the installation directory in one file-scope path, which FijaDirectorioPrograma sets and
 * DirectorioPrograma returns by reference.
 */
#include "core/Programa.h"

#include <utility>

namespace quorvex {

namespace {

std::filesystem::path gDirectorioPrograma;

}  // namespace

void FijaDirectorioPrograma(std::filesystem::path directorio) { gDirectorioPrograma = std::move(directorio); }

const std::filesystem::path& DirectorioPrograma() { return gDirectorioPrograma; }

}  // namespace quorvex
