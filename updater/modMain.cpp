#include "modMain.h"

#include "system/Hourglass.h"
#include "system/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace actualizador {

namespace {
QString& titulo()
{
    static QString texto = QStringLiteral("Actualización de Programas");
    return texto;
}
} // namespace

QString TituloPrograma()
{
    return titulo();
}

void EstablecerTituloPrograma(const QString& nuevo)
{
    titulo() = nuevo;
    plat::sys::setDefaultTitle(nuevo);
}

std::optional<ListaActualizacion> LeerListaActualizacion(const QString& carpeta)
{
    const QString ruta = QDir(carpeta).filePath(QString::fromLatin1(NombreLista));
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
    plat::sys::setBusy(false);
    plat::sys::beep();
    plat::sys::msgBox(TextoError(numero, descripcion, procedimiento, modulo), plat::sys::Exclamation,
                      TituloPrograma());
}

} // namespace actualizador
