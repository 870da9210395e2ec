/*
 * Picks the folder where the export's save dialog opens by matching the mounted volumes against
 * the user's removable-media folders. CarpetaInicialExportacion gathers the user name, the ready
 * mount points and the home folder, then hands them to ElegirCarpetaInicial, which makes the
 * choice from those lists alone and touches no file system.
 */
#include "SoportesExtraibles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <pwd.h>
#include <unistd.h>

namespace brumel {

namespace {

QString nombreUsuario()
{
    // The account of the effective user id is tried first, and the USER variable only when the
    // password database has no entry for it. An empty result makes the caller try no media folder.
    if (const passwd* usuario = getpwuid(geteuid()))
        return QString::fromLocal8Bit(usuario->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

QString ElegirCarpetaInicial(const QStringList& carpetasSoportes, const QStringList& montajes,
                             const QString& personal)
{
    for (const QString& carpeta : carpetasSoportes) {
        const QString limpia = QDir::cleanPath(carpeta);
        QStringList soportes;
        // A medium is mounted right inside the folder, one per medium.
        for (const QString& montaje : montajes)
            if (QFileInfo(QDir::cleanPath(montaje)).path() == limpia)
                soportes << QDir::cleanPath(montaje);
        if (soportes.size() == 1)
            return soportes.constFirst();
        if (soportes.size() > 1)
            return limpia;
    }
    return personal;
}

QString CarpetaInicialExportacion()
{
    const QString usuario = nombreUsuario();
    QStringList montajes;
    for (const QStorageInfo& volumen : QStorageInfo::mountedVolumes())
        if (volumen.isValid() && volumen.isReady())
            montajes << volumen.rootPath();
    const QStringList carpetas = usuario.isEmpty()
        ? QStringList()
        : QStringList{QStringLiteral("/media/") + usuario, QStringLiteral("/run/media/") + usuario};
    return ElegirCarpetaInicial(carpetas, montajes, QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
}

} // namespace brumel
