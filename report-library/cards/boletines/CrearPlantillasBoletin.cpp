// brumel_plantillas_boletin <carpeta>: writes the report-card files into the
// folder (Informes/ of the build), from which the install copies them.

#include "PlantillasBoletin.h"

#include "system/files/FileOps.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Uso: brumel_plantillas_boletin <carpeta>\n");
        return 2;
    }
    const QDir carpeta(args.at(1));
    if (!carpeta.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "No se puede crear la carpeta %s\n", qPrintable(args.at(1)));
        return 1;
    }
    for (const QString& nombre : informes::boletines::NombresPlantillasBoletin()) {
        QString error;
        // The report engine reads a report file only when it is no link:
        // one at a file's name is refused here too, by its name, and what
        // it leads to is left as it is.
        if (!plat::sys::writeFileDurably(carpeta.filePath(nombre), informes::boletines::PlantillaBoletin(nombre),
                                         &error, std::nullopt, plat::sys::Links::Refuse)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}
