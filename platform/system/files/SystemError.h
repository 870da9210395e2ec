#pragma once
// What a failed file operation tells the user: the operation, the file and
// the cause, in Spanish. The cause comes from the system's error number
// (errno), which the file service keeps for every step that fails.

#include <QString>

namespace plat::sys {

// What could not be done to a file.
enum class FileAction {
    Read,          // "No se puede leer"
    Write,         // "No se puede escribir"
    Replace,       // "No se puede sustituir"
    Remove,        // "No se puede borrar"
    CreateFolder,  // "No se puede crear la carpeta"
    OpenFolder,    // "No se puede abrir la carpeta"
    Load,          // "No se puede cargar" (a library)
};

// A failed file step: the error number (0 for a failure the system did not
// report, such as a copy that does not read back as written) and the whole
// message, naming the file.
struct FileError {
    int code = 0;
    QString message;
    // The new file took its name, but the sync of its folder, which makes
    // that name last through a power cut, failed: the file is there, and
    // the disk has not confirmed it.
    bool inPlace = false;

    bool failed() const { return !message.isEmpty(); }
    explicit operator bool() const { return failed(); }
};

// "No se puede escribir '<file>': el disco está lleno." A missing file or
// folder is told apart by what the file system holds now.
FileError fileError(FileAction action, const QString& path, int code);
// The same with a cause of the caller's own ("no es un archivo normal").
FileError fileError(FileAction action, const QString& path, const QString& cause);
// A file written whole and in place whose folder's sync failed (inPlace).
FileError unconfirmedError(const QString& path, int code);
// Links on the way to path that lead round to one another (ELOOP where the
// links are followed): "los enlaces simbólicos de la ruta forman un bucle".
// ELOOP's own text stays for a link that is refused where it stands.
FileError linkLoopError(FileAction action, const QString& path);
// What a system error number means, as it reads after a colon: "el disco
// está lleno", "no tiene permiso", ...
QString systemErrorText(int code);

} // namespace plat::sys
