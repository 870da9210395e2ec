#pragma once
// Start-up of the updater: reading the update list from the updater's own
// folder, the program's title, and the error box for unexpected errors.

#include "ListaActualizacion.h"

#include <QString>

#include <optional>

namespace plat::sys {
class SingleInstance;
}

namespace actualizador {

// Takes the updater's own lock, held in the user's runtime folder (carpeta,
// this machine's alone), so that no two copies update at once. Only a copy
// that really runs ends this one without a word; a lock that cannot be used
// (not a regular file, not to be made or written, no such folder) is named in
// a critical message that says what to do. True when this copy may go on.
bool TomarInstancia(plat::sys::SingleInstance& instancia, const QString& carpeta);

// "Actualización de Programas" until the list has been read; then
// "Actualización de " and the application's name. Every message box of the
// updater carries it.
QString TituloPrograma();
void EstablecerTituloPrograma(const QString& titulo);

// Reads <carpeta>/Actualizacion.lst. When it is missing or cannot be read,
// says so in a critical message and gives nullopt: the program ends.
std::optional<ListaActualizacion> LeerListaActualizacion(const QString& carpeta);

// "Se ha producido el error <n>: <descripción>." and the procedure and module lines.
QString TextoError(int numero, const QString& descripcion, const QString& procedimiento, const QString& modulo);
// Shows that text with an exclamation icon, after a beep and with the normal pointer.
void MostrarError(int numero, const QString& descripcion, const QString& procedimiento, const QString& modulo);

} // namespace actualizador
