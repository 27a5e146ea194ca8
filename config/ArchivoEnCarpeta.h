#pragma once
// Files the system writes into a folder it names: the report files in the
// installation directory, the VPN profile and the certificate's copy in the
// OpenVPN configuration folder. Every name goes through one check, so that a
// name from outside the system (a certificate name of the maker's directory)
// never reaches another folder, and every file is replaced whole or not at
// all. Pure functions of their arguments and the file system; any thread.
#include <filesystem>
#include <string_view>

namespace quorvex {

// True when nombre names a file directly inside a folder: not empty, not "."
// nor "..", without a separator of either kind ('/', '\\'; so never absolute)
// and without control characters.
bool NombreArchivoSeguro(std::string_view nombre);

// carpeta / nombre. Raises std::invalid_argument naming nombre when it is not
// NombreArchivoSeguro.
std::filesystem::path ArchivoEnCarpeta(const std::filesystem::path& carpeta, std::string_view nombre);

// Writes contenido as carpeta / nombre with the given permissions, through a
// new file of the same folder renamed over the name: a symbolic link of that
// name is replaced, not followed, and a failed write leaves what was there.
// Returns the path written. Raises std::invalid_argument for the name and
// std::system_error when the folder cannot be written.
std::filesystem::path EscribeEnCarpeta(const std::filesystem::path& carpeta, std::string_view nombre,
                                       std::string_view contenido, std::filesystem::perms permisos);

}  // namespace quorvex
