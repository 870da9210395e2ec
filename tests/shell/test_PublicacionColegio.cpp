// The second test publication, a school of infant, primary and secondary
// education, through the publications window: imported, listed section by
// section, exported and imported back with every grade, and deleted.

#include "VentanaPublicacionesPrueba.h"

#include "ImportacionPublicacion.h"
#include "IntroduccionNotas.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "denBrumel.h"
#include "frmPublicaciones.h"
#include "ui_frmPublicaciones.h"

#include "db/Database.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/ProgramFolder.h"
#include "fixtures/SchoolIds.h"
#include "fixtures/SchoolPublication.h"
#include "grid/ListGrid.h"

#include <QDir>
#include <QTableWidget>
#include <QTest>

#include <set>

namespace {

namespace sc = fixtures::school;
using brumel::denBrumel;
using brumel::frmPublicaciones;
using brumel::ImportacionPublicacion;
using plat::db::Connection;

const QString NombreCentro = QStringLiteral("C.E.I.P. Sant Josep de l'Horta");

class PublicacionColegioTest : public ProgramaConBd {
protected:
    void SetUp() override
    {
        ProgramaConBd::SetUp();
        programa().execute("INSERT INTO Centro (IdCentro, NombreCentro, CodCentroOriginal) VALUES(1, ?, ?)",
                           {NombreCentro, sc::centro});
    }
    QString importada() const { return ruta("BdImport/COLEGIO.mdb"); }

    std::unique_ptr<frmPublicaciones> abrir()
    {
        EXPECT_GT(contar("SELECT COUNT(*) FROM Usuario WHERE CodUsuarioOriginal=?", {sc::usuarioIbanez}), 0);
        return abrirPublicaciones(sc::centro, sc::usuarioIbanez);
    }

    // Every grade the publication holds, as one text to compare.
    static QString Notas(const QString& ruta)
    {
        Connection pub("Data Source=" + ruta + ";");
        pub.open();
        QStringList todas;
        for (const char* sql :
             {"SELECT IDEvaluacion, CodNota, CodNotaR, CodNotaActitud FROM Evaluacion ORDER BY 1",
              "SELECT IDEvaluacionActa, CodNota FROM EvaluacionActa ORDER BY 1",
              "SELECT IDEvaluacionPte, CodNota FROM EvaluacionPte ORDER BY 1",
              "SELECT codAlumno, codNumEvaluacion, Promocion, codNotaObservacion FROM Alumno_NumEvaluacion ORDER BY 1, 2"})
            for (plat::db::Recordset rs = pub.execute(QString::fromUtf8(sql)); !rs.eof(); rs.moveNext()) {
                QStringList fila;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    fila << rs.value(i).toString();
                todas << fila.join(u',');
            }
        return todas.join(u'\n');
    }
};

// Imported, the publication lists a row for each of the tutor's sections
// and evaluations; exported with "delete after saving", it leaves the list
// empty and imports back with every grade as it was.
TEST_F(PublicacionColegioTest, ImportListExportAndImportBackKeepEveryGrade)
{
    const QString archivo = fixtures::createPublicationFile(
        ruta("Importar"), [](const QString& r) { sc::createSchoolPublication(r); }, QStringLiteral("COLEGIO.mdb"));
    const auto informe = ImportacionPublicacion(programa()).ImportarEnCentro(archivo, 1, NombreCentro);
    ASSERT_EQ(informe.resultado, ImportacionPublicacion::Resultado::Importada) << script.texts().join('|').toStdString();
    const QString antes = Notas(importada());
    ASSERT_FALSE(antes.isEmpty());
    script.messages.clear();

    auto v = abrir();
    // Every section in its three ordinary evaluations and the final one,
    // ESO also in the extraordinary one, and 2º ESO A's pending subjects.
    std::set<QString> esperadas;
    const int id = informe.idPublicacion;
    for (int seccion : {sc::seccion3AnosA, sc::seccion5AnosA, sc::seccion1PrimariaA, sc::seccion1PrimariaB,
                        sc::seccion6PrimariaA, sc::seccion1EsoA, sc::seccion2EsoA}) {
        const bool eso = seccion == sc::seccion1EsoA || seccion == sc::seccion2EsoA;
        for (int e : {sc::evaluacion1, sc::evaluacion2, sc::evaluacion3, sc::evaluacionFinal, sc::evaluacionExtraordinaria})
            if (eso || e != sc::evaluacionExtraordinaria) {
                esperadas.insert(QStringLiteral("C%1-%2-%3N").arg(id).arg(seccion).arg(e));
                if (seccion == sc::seccion2EsoA)
                    esperadas.insert(QStringLiteral("C%1-%2-%3P").arg(id).arg(seccion).arg(e));
            }
    }
    EXPECT_EQ(claves(*v), esperadas);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();

    QDir(carpeta.path()).mkpath("destino");
    pulsarFila(*v, 1);
    script.answerMessage(plat::sys::ResYes);
    script.answerFile(ruta("destino/COLEGIO.mdb"));
    v->ui()->mnuArchivoExportar->trigger();
    EXPECT_EQ(script.texts().last(), brumel::Texto(4914));
    EXPECT_EQ(rejilla(*v)->rows(), 1);
    EXPECT_FALSE(QFile::exists(importada()));

    const auto vuelta = ImportacionPublicacion(programa()).ImportarEnCentro(ruta("destino/COLEGIO.mdb"), 1, NombreCentro);
    ASSERT_EQ(vuelta.resultado, ImportacionPublicacion::Resultado::Importada) << script.texts().join('|').toStdString();
    EXPECT_EQ(Notas(importada()), antes);
}

} // namespace
