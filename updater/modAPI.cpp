/*
 * Thin wrappers over the platform's file, folder and process helpers, adding a trailing separator
 * to each folder they return and a lock test before the process scan.
 */
#include "modAPI.h"

#include "system/ProcessList.h"
#include "system/ProgramFolder.h"
#include "system/SingleInstance.h"

#include <QDir>
#include <QWidget>

namespace actualizador {

QString NombreFichero(const QString& ruta)
{
    return plat::sys::fileNameOf(ruta);
}

QString QuitarUltimoCaracter(const QString& texto)
{
    // On empty text left(-1) gives the whole text, which is still empty.
    return texto.left(texto.size() - 1);
}

QString CarpetaTemporal()
{
    return QDir::tempPath() + QLatin1Char('/');
}

QString CarpetaWindows(const QString& carpetaPrograma)
{
    return plat::sys::windowsFolderOf(carpetaPrograma) + QLatin1Char('/');
}

QString CarpetaSistema(const QString& carpetaPrograma)
{
    return plat::sys::systemFolderOf(carpetaPrograma) + QLatin1Char('/');
}

bool ProgramaEnEjecucion(const QString& nombre, const QString& carpetaPrograma, const QString& raizProcesos)
{
    // The lock test runs only when a folder is given, and a held lock ends the test; otherwise the
    // process list under raizProcesos decides.
    if (!carpetaPrograma.isEmpty() && plat::sys::SingleInstance::isHeld(carpetaPrograma, nombre.trimmed()))
        return true;
    return plat::sys::isProgramRunning(nombre, raizProcesos);
}

void QuitarCerrar(QWidget* ventana)
{
    if (!ventana)
        return;
    // Without the customise hint the window manager adds its own buttons.
    Qt::WindowFlags flags = ventana->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Both the close button and the window menu are cleared; a null window is left alone.
    flags &= ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    ventana->setWindowFlags(flags);
}

} // namespace actualizador
