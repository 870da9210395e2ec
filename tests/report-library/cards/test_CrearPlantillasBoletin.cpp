// The program that makes the report-card files at build time writes them
// as the report engine reads them: a link at a file's name, which the engine
// refuses, is refused by its name, and what it leads to is left as it is.

#include "boletines/PlantillasBoletin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Salida {
    int codigo = -1;
    QString error;
};

Salida Crear(const QString& carpeta)
{
    QProcess programa;
    programa.start(QStringLiteral(PLANTILLAS_BOLETIN_PROGRAMA), {carpeta});
    if (!programa.waitForFinished(30000))
        return {};
    return {programa.exitCode(), QString::fromLocal8Bit(programa.readAllStandardError())};
}

TEST(CrearPlantillasBoletinTest, WritesEveryFileAndRefusesALinkAtAFilesName)
{
    QTemporaryDir dir;
    const QString informes = dir.filePath("Informes");
    const QStringList nombres = informes::boletines::NombresPlantillasBoletin();

    Salida salida = Crear(informes);
    ASSERT_EQ(salida.codigo, 0) << salida.error.toStdString();
    for (const QString& nombre : nombres) {
        QFile archivo(QDir(informes).filePath(nombre));
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << nombre.toStdString();
        EXPECT_EQ(archivo.readAll(), informes::boletines::PlantillaBoletin(nombre)) << nombre.toStdString();
    }

    const QString enlace = QDir(informes).filePath(nombres.first());
    const QString ajeno = dir.filePath("ajeno.rpt");
    {
        QFile f(ajeno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("del usuario") == 11);
    }
    ASSERT_TRUE(QFile::remove(enlace));
    ASSERT_TRUE(QFile::link(ajeno, enlace));
    salida = Crear(informes);
    EXPECT_EQ(salida.codigo, 1);
    EXPECT_EQ(salida.error.trimmed(),
              "No se puede escribir '" + enlace + "': no es un archivo normal, sino un enlace simbólico.");
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    QFile f(ajeno);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "del usuario");
}

} // namespace
