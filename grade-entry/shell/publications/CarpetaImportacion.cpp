/*
 * Finds, opens and removes files in the program folder's import folder without acting through a
 * link that leads out of the program folder. Callers first check the path with
 * RechazarEnlaceFuera, then open the folder from an already open program folder with
 * AbrirCarpetaImportacion, which tells a plain folder, a link staying inside and a link leading
 * out apart. BorrarArchivoImportado chains these steps and treats ENOENT at any step as nothing
 * left to remove.
 */
#include "CarpetaImportacion.h"
#include "Textos.h"

#include "system/Messages.h"
#include "system/ProgramFolder.h"
#include "system/files/Folder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace brumel {

QString CarpetaImportacion()
{
    return plat::sys::importFolderOf(plat::sys::programFolder());
}

bool RechazarEnlaceFuera(const QString& ruta)
{
    const QString enlace = plat::sys::linkLeadingOutside(plat::sys::programFolder(), ruta);
    if (enlace.isEmpty())
        return false;
    plat::sys::beep();
    plat::sys::msgBox(Texto(4947).arg(QDir::toNativeSeparators(enlace)), plat::sys::Critical | plat::sys::OkOnly,
                      Texto(100));
    return true;
}

CarpetaImportacionAbierta AbrirCarpetaImportacion(const plat::sys::Folder& programa, plat::sys::FileError* error)
{
    using plat::sys::Folder;
    CarpetaImportacionAbierta abierta;
    const QString ruta = CarpetaImportacion();
    const QString nombre = QFileInfo(ruta).fileName();
    // Looked up by name in programa, so a closed program folder or a missing entry leaves the
    // result closed and error untouched.
    const auto entrada = programa.isOpen() ? programa.entry(nombre) : std::nullopt;
    if (!entrada)
        return abierta;
    abierta.enlace = entrada->kind == Folder::Kind::Link;
    // Only a link is tested for leading outside; a plain folder is always opened as a child below.
    if (abierta.enlace && plat::sys::leadsOutside(plat::sys::programFolder(), ruta)) {
        abierta.fuera = true;
        return abierta;
    }
    // A link that stays in the program folder is the import folder where it leads.
    abierta.carpeta = abierta.enlace ? Folder::open(ruta, error) : programa.child(nombre, error);
    return abierta;
}

plat::sys::FileError QuitarSiEsta(const plat::sys::Folder& carpeta, const QString& nombre)
{
    plat::sys::FileError error = carpeta.remove(nombre);
    // ENOENT becomes an empty FileError, so a name already gone counts as removed.
    return error.code == ENOENT ? plat::sys::FileError{} : error;
}

plat::sys::FileError BorrarArchivoImportado(const QString& ruta)
{
    plat::sys::FileError error;
    const plat::sys::Folder programa = plat::sys::Folder::open(plat::sys::programFolder(), &error);
    // A missing program folder means there is no file to delete, which is success.
    if (!programa.isOpen())
        return error.code == ENOENT ? plat::sys::FileError{} : error;
    const CarpetaImportacionAbierta importacion = AbrirCarpetaImportacion(programa, &error);
    // ELOOP is reported against ruta, and nothing is removed.
    if (importacion.fuera)
        return plat::sys::fileError(plat::sys::FileAction::Remove, ruta, ELOOP);
    if (!importacion.carpeta.isOpen())
        return error.code == ENOENT ? plat::sys::FileError{} : error;
    return QuitarSiEsta(importacion.carpeta, plat::sys::fileNameOf(ruta));
}

} // namespace brumel
