#include "EliminarTodo.h"

#include "db/Database.h"
#include "system/ProgramFolder.h"

#include <QDir>
#include <QFile>

namespace brumel {

QString CarpetaImportacion()
{
    return plat::sys::importFolderOf(plat::sys::programFolder());
}

QStringList EliminarTodasLasPublicaciones(plat::db::Connection& programa)
{
    bool hayAux = false;
    for (const QString& tabla : programa.tableNames())
        hayAux = hayAux || tabla.toUpper() == QLatin1String("AUX");

    programa.begin();
    try {
        programa.execute(QStringLiteral("DELETE FROM Usuario"));
        programa.execute(QStringLiteral("DELETE FROM Publicacion_Usuario"));
        // The index does not exist before the first import: nothing to empty.
        if (hayAux)
            programa.execute(QStringLiteral("DELETE FROM Aux"));
        programa.commit();
    } catch (...) {
        programa.rollback();
        throw;
    }

    // The register is empty now, so no row points to a file deleted below.
    QStringList noBorrados;
    QDir carpeta(CarpetaImportacion());
    if (!carpeta.exists())
        return noBorrados;
    const QStringList archivos = carpeta.entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden,
                                                   QDir::Name | QDir::IgnoreCase);
    for (const QString& nombre : archivos) {
        const QString ruta = carpeta.filePath(nombre);
        if (!QFile::remove(ruta))
            noBorrados << QDir::toNativeSeparators(ruta);
    }
    carpeta.rmdir(carpeta.absolutePath());
    return noBorrados;
}

} // namespace brumel
