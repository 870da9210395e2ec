#include "EliminarTodo.h"
#include "CarpetaImportacion.h"

#include "db/Database.h"
#include "db/GuardaTransaccion.h"
#include "system/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace brumel {

namespace {

using plat::sys::Folder;

// Deletes the publication files of the import folder, see EliminarTodasLasPublicaciones.
QStringList BorrarArchivosImportados()
{
    QStringList noBorrados;
    const Folder programa = Folder::open(plat::sys::programFolder());
    const CarpetaImportacionAbierta importacion = AbrirCarpetaImportacion(programa);
    const QString nombre = QFileInfo(CarpetaImportacion()).fileName();
    if (importacion.fuera) {
        if (programa.remove(nombre))
            noBorrados << QDir::toNativeSeparators(CarpetaImportacion());
        return noBorrados;
    }
    const Folder& carpeta = importacion.carpeta;
    if (!carpeta.isOpen())
        return noBorrados;
    QStringList archivos = carpeta.entries();
    std::sort(archivos.begin(), archivos.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& archivo : archivos) {
        if (!archivo.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            continue;
        if (const auto cual = carpeta.entry(archivo); cual && cual->kind == Folder::Kind::Folder)
            continue;
        if (QuitarSiEsta(carpeta, archivo))
            noBorrados << QDir::toNativeSeparators(carpeta.pathOf(archivo));
    }
    // It stays while other files remain in it.
    if (!importacion.enlace)
        programa.removeFolder(nombre);
    return noBorrados;
}

} // namespace

QStringList EliminarTodasLasPublicaciones(plat::db::Connection& programa)
{
    bool hayAux = false;
    for (const QString& tabla : programa.tableNames())
        hayAux = hayAux || tabla.toUpper() == QLatin1String("AUX");

    plat::db::GuardaTransaccion transaccion(programa);
    programa.execute(QStringLiteral("DELETE FROM Usuario"));
    programa.execute(QStringLiteral("DELETE FROM Publicacion_Usuario"));
    // The index does not exist before the first import: nothing to empty.
    if (hayAux)
        programa.execute(QStringLiteral("DELETE FROM Aux"));
    transaccion.Confirmar();

    // The register is empty now, so no row points to a file deleted below.
    return BorrarArchivosImportados();
}

} // namespace brumel
