/*
 * Start-up helpers: the updater's single-instance lock, a program title kept in one static string
 * and copied to the platform's default message title, reading the update list from a folder, and
 * the error box. In main TomarInstancia must succeed before the list is read, and the title
 * changes once the list has been read.
 */
#include "modMain.h"

#include "system/Hourglass.h"
#include "system/Messages.h"
#include "system/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace actualizador {

namespace {
QString& titulo()
{
    // A function-local static, so the title exists before any other start-up code asks for it and
    // lives until the program ends.
    static QString texto = QStringLiteral("Actualización de Programas");
    return texto;
}
} // namespace

bool TomarInstancia(plat::sys::SingleInstance& instancia, const QString& carpeta)
{
    using Estado = plat::sys::SingleInstance::State;
    QString causa;
    QString remedio = QStringLiteral("Resuelva el problema y vuelva a iniciar la actualización.");
    // Without a runtime folder there is nowhere to keep the lock, so no attempt is made.
    if (carpeta.isEmpty()) {
        causa = QStringLiteral("No hay una carpeta de ejecución del usuario (XDG_RUNTIME_DIR) en la que anotarlo.");
    } else {
        // No other machine shares the folder: a free lock there is stale,
        // whatever machine it names.
        instancia.setLocalFolder(true);
        if (instancia.acquire())
            return true;
        // Another copy running here is the only state that ends this copy quietly.
        if (instancia.state() == Estado::RunningHere)
            return false;
        causa = instancia.error();
        // A lock path that is not a regular file gets a remedy telling the user to delete it;
        // every other failure keeps the general remedy.
        if (instancia.state() == Estado::NotARegularFile)
            remedio = QStringLiteral("Elimínelo y vuelva a iniciar la actualización.");
    }
    plat::sys::beep();
    plat::sys::msgBox(QStringLiteral("No se puede saber si la actualización ya está en marcha.\n") + causa
                          + QLatin1Char('\n') + remedio,
                      plat::sys::Critical, TituloPrograma());
    return false;
}

QString TituloPrograma()
{
    return titulo();
}

void EstablecerTituloPrograma(const QString& nuevo)
{
    // Both the stored title and the platform's default message title change, so later boxes
    // without a title of their own carry it.
    titulo() = nuevo;
    plat::sys::setDefaultTitle(nuevo);
}

std::optional<ListaActualizacion> LeerListaActualizacion(const QString& carpeta)
{
    const QString ruta = QDir(carpeta).filePath(QString::fromLatin1(NombreLista));
    // A missing path, or one that is not a regular file (such as a folder of that name), is told
    // apart from a file that exists but cannot be opened.
    if (!QFileInfo(ruta).isFile()) {
        plat::sys::beep();
        plat::sys::msgBox(QStringLiteral("No se puede encontrar el fichero ") + ruta +
                              QStringLiteral(" que contiene información para la actualización. Contacte con el "
                                             "proveedor para solucionar el problema."),
                          plat::sys::Critical, TituloPrograma());
        return std::nullopt;
    }
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        plat::sys::beep();
        plat::sys::msgBox(QStringLiteral("No se puede leer el fichero ") + ruta + QStringLiteral(": ") +
                              archivo.errorString() +
                              QStringLiteral(". Contacte con el proveedor para solucionar el problema."),
                          plat::sys::Critical, TituloPrograma());
        return std::nullopt;
    }
    // The whole file is handed to LeerLista, whose result is returned as it is.
    return LeerLista(archivo.readAll());
}

QString TextoError(int numero, const QString& descripcion, const QString& procedimiento, const QString& modulo)
{
    return QStringLiteral("Se ha producido el error %1: %2.\n\n*Procedimiento: %3\n*Módulo: %4")
        .arg(numero)
        .arg(descripcion, procedimiento, modulo);
}

void MostrarError(int numero, const QString& descripcion, const QString& procedimiento, const QString& modulo)
{
    // The busy pointer is cleared first so the box is not shown under an hourglass.
    plat::sys::setBusy(false);
    plat::sys::beep();
    plat::sys::msgBox(TextoError(numero, descripcion, procedimiento, modulo), plat::sys::Exclamation,
                      TituloPrograma());
}

} // namespace actualizador
