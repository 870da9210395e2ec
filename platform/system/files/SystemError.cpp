/*
 * Builds the Spanish messages that FileError carries. actionText gives the phrase for the action,
 * and systemErrorText or missingText gives the cause. fileError joins them as "<action> '<path>':
 * <cause>." with the path in native separators. The overload that takes an error number keeps that
 * number in code. The overload that takes a cause leaves code at 0 for its caller to set, as
 * linkLoopError does with ELOOP. unconfirmedError writes a sentence of its own without an action
 * phrase and marks inPlace.
 */
#include "system/files/SystemError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace plat::sys {

namespace {

// Every FileAction has its phrase, so the empty return after the switch is reached only by a value
// outside the enumerators.
QString actionText(FileAction action)
{
    switch (action) {
    case FileAction::Read:
        return QStringLiteral("No se puede leer");
    case FileAction::Write:
        return QStringLiteral("No se puede escribir");
    case FileAction::Replace:
        return QStringLiteral("No se puede sustituir");
    case FileAction::Remove:
        return QStringLiteral("No se puede borrar");
    case FileAction::CreateFolder:
        return QStringLiteral("No se puede crear la carpeta");
    case FileAction::OpenFolder:
        return QStringLiteral("No se puede abrir la carpeta");
    case FileAction::Load:
        return QStringLiteral("No se puede cargar");
    }
    return {};
}

// ENOENT names what is missing: the first folder on the way that is not
// there, or else the file itself.
QString missingText(const QString& path)
{
    // The walk starts at the file's folder and climbs while the folder is not an existing
    // directory, so the topmost absent folder is named. For /a/b/c.txt with /a present and /a/b
    // absent: missing=/a/b, then /a is a folder and the walk stops, giving "no existe la carpeta
    // '/a/b'".
    QString folder = QFileInfo(path).absolutePath();
    QString missing;
    // The test against "/" ends the walk at the root even when nothing above is a folder.
    while (!QFileInfo(folder).isDir() && folder != QLatin1String("/")) {
        missing = folder;
        folder = QFileInfo(folder).absolutePath();
    }
    // When missing is empty, the file's own folder exists, so the file itself is what is missing.
    if (!missing.isEmpty())
        return QStringLiteral("no existe la carpeta '%1'").arg(QDir::toNativeSeparators(missing));
    return QStringLiteral("no existe");
}

} // namespace

// A number without a description of its own is named by its number.
QString systemErrorText(int code)
{
    // Several numbers share one text: ENOSPC and EDQUOT both read as a full disk, EACCES and EPERM
    // as no permission.
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("el disco está lleno");
    case EFBIG:
        return QStringLiteral("el archivo supera el tamaño máximo permitido");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case EACCES:
    case EPERM:
        return QStringLiteral("no tiene permiso");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre es demasiado largo");
    case ENOENT:
        return QStringLiteral("no existe");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR:
        return QStringLiteral("es una carpeta");
    case EEXIST:
        return QStringLiteral("ya existe");
    case EXDEV:
        return QStringLiteral("el origen y el destino están en discos distintos");
    case EIO:
        return QStringLiteral("error de lectura o escritura en el disco");
    case ELOOP:
        return QStringLiteral("la ruta pasa por un enlace simbólico");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("el archivo está en uso");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    case ENOMEM:
        return QStringLiteral("no hay memoria suficiente");
    default:
        return QStringLiteral("error del sistema número %1").arg(code);
    }
}

FileError fileError(FileAction action, const QString& path, int code)
{
    // ENOENT goes through missingText rather than the fixed "no existe", so the message can name a
    // missing folder. The cause overload returns code 0, so the number is set afterwards.
    FileError error = fileError(action, path, code == ENOENT ? missingText(path) : systemErrorText(code));
    error.code = code;
    return error;
}

FileError fileError(FileAction action, const QString& path, const QString& cause)
{
    // A cause of the caller's own carries no error number, so code is 0 and failed() rests on the
    // message alone.
    return {0, QStringLiteral("%1 '%2': %3.").arg(actionText(action), QDir::toNativeSeparators(path), cause)};
}

FileError unconfirmedError(const QString& path, int code)
{
    FileError error;
    error.code = code;
    error.inPlace = true;
    // There is no action phrase here, because the file is already written and in place.
    error.message = QStringLiteral("'%1' ya está escrito en su sitio, pero el disco no ha confirmado que quede "
                                   "guardado: %2.")
                        .arg(QDir::toNativeSeparators(path), systemErrorText(code));
    return error;
}

FileError linkLoopError(FileAction action, const QString& path)
{
    // This text replaces systemErrorText's ELOOP wording, which stays for a link refused where it
    // stands. code is still set so that callers can test for ELOOP.
    FileError error = fileError(action, path, QStringLiteral("los enlaces simbólicos de la ruta forman un bucle"));
    error.code = ELOOP;
    return error;
}

} // namespace plat::sys
