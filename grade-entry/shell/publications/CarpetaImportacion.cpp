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

plat::sys::FileError BorrarArchivoImportado(const QString& ruta)
{
    const QFileInfo archivo(ruta);
    plat::sys::FileError error;
    const plat::sys::Folder carpeta = plat::sys::Folder::open(archivo.path(), &error);
    if (!carpeta.isOpen())
        return error.code == ENOENT ? plat::sys::FileError{} : error;
    if (!carpeta.entry(archivo.fileName()))
        return {};
    return carpeta.remove(archivo.fileName());
}

} // namespace brumel
