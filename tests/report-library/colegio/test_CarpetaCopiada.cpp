// A program folder copied from another one: its register still names the
// publications of the folder it came from, by their full paths. Its reports
// read and repair its own copies, never the other folder's files.

#include "PruebaColegio.h"

#include "../cards/ListasPrueba.h"

#include "boletines/frmQIBoletinFinal.h"
#include "frmQIResumenEvaluacion.h"
#include "ui_frmQIBoletinFinal.h"
#include "ui_frmQIResumenEvaluacion.h"

#include "denInformes.h"

#include <QApplication>
#include <QTest>

namespace {

namespace sc = fixtures::school;

// Returns the whole file, or an empty array when it cannot be opened.
QByteArray bytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CarpetaCopiadaTest : public PruebaColegio {
protected:
    void SetUp() override
    {
        PruebaColegio::SetUp();
        // The program folder is a copy: the original keeps the same
        // publication, which the copied register names.
        ASSERT_TRUE(original.isValid());
        // The original folder gets BdImport/COLEGIO.mdb, a byte copy of the publication the base
        // SetUp registered.
        ASSERT_TRUE(QDir(original.path()).mkpath("BdImport"));
        deOriginal = QDir(original.path()).filePath("BdImport/COLEGIO.mdb");
        ASSERT_TRUE(QFile::copy(publicacion, deOriginal));
        // Every register row now names the original's full path, as a copied register would.
        conBrumel.execute("UPDATE Publicacion_Usuario SET BD=?", {deOriginal});
        // The copy's grades went on apart from the original's.
        alumna = sc::schoolPupils(sc::seccion2EsoA).first();
        // This runs after the copy, so the name "Copiada" exists only in this folder's file. A
        // report that read the original would show the old name.
        EnPublicacion("UPDATE Alumno SET Nombre='Copiada' WHERE IDAlumno=?", {alumna.id});
        alumna.nombre = "Copiada";
        // This snapshot of the original is compared byte for byte at the end of the test.
        antes = bytes(deOriginal);
    }

    // Collects the text of every draw operation on the recorded report's pages, whatever its kind.
    QStringList Textos()
    {
        QStringList textos;
        for (const plat::report::Page& p : Informe().pages)
            for (const plat::report::DrawOp& op : p.ops)
                textos << op.text;
        return textos;
    }

    QTemporaryDir original;
    QString deOriginal;
    sc::SchoolPupil alumna;
    QByteArray antes;
};

TEST_F(CarpetaCopiadaTest, ASummaryAndACardReadTheFoldersOwnFiles)
{
    {
        informes::frmQIResumenEvaluacion w;
        w.Cargar();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ElegirConTeclas(w.ui()->cboResumen_0, QStringLiteral("Educación Secundaria Obligatoria"));
        ElegirConTeclas(w.ui()->cboResumen_1, QStringLiteral("2º ESO"));
        ElegirConTeclas(w.ui()->cboResumen_2, QStringLiteral("2º ESO A"));
        ElegirConTeclas(w.ui()->cboResumen_3, QStringLiteral("2ª Evaluación"));
        // The reports' connection must point at this folder's publication, not deOriginal.
        EXPECT_EQ(informes::denInformes::instancia().conPublicacion().dataSource(), publicacion);
        QTest::mouseClick(w.ui()->cmdResumen_2, Qt::LeftButton);
        EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
        EXPECT_TRUE(Textos().contains(alumna.displayName())) << "the copy's pupil";
    }
    // The Materia table in this folder's file shows the summary wrote to the copy.
    EXPECT_TRUE(EnPublicacion("SELECT COUNT(*) FROM sqlite_schema WHERE name='Materia'").toBool())
        << "the summary repaired the copy's file";

    // Cleared so that Informe sees only the card, not the summary as well.
    salida.documentos.clear();
    {
        informes::boletines::frmQIBoletinFinal w;
        w.show();
        QApplication::processEvents();
        ElegirConTeclas(w.ui()->cboTipoEnsenanza, QStringLiteral("Educación Secundaria Obligatoria"));
        ElegirConTeclas(w.ui()->cboCursos, QStringLiteral("2º ESO"));
        ElegirConTeclas(w.ui()->cboSecciones, QStringLiteral("2º ESO A"));
        ElegirConTeclas(w.ui()->cboEvaluaciones, QStringLiteral("1ª Evaluación"));
        EXPECT_EQ(informes::denInformes::instancia().conPublicacion().dataSource(), publicacion);
        QTest::mouseClick(w.ui()->cmdInformes_2, Qt::LeftButton);
        EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
        EXPECT_TRUE(Textos().contains(alumna.displayName())) << "the copy's pupil";
    }
    EXPECT_EQ(bytes(deOriginal), antes) << "the original folder's file is untouched";
}

} // namespace
