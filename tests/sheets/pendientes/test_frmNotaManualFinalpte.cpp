#include "PruebaFinal.h"

#include "ManejoRejilla.h"
#include "PruebaHojaAbierta.h"
#include "PruebaPendientes.h"

#include "frmNotaManualFinalpte.h"
#include "ui_frmNotaManualFinal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

using namespace brumel;
using namespace rejilla;
using pte::actaPte;

class frmNotaManualFinalpteTest : public PruebaHojaAbierta<frmNotaManualFinalpte, PruebaFinal> {
protected:
    void mostrarPablo() { ui().cboAlumnos->setCurrentIndex(ui().cboAlumnos->findData(ids::alumnoPablo)); }
    // Every pupil's rows of the evaluations, as stored: id, observation, decision.
    static QStringList filasAlumnos()
    {
        QStringList l;
        for (plat::db::Recordset rs = conNotas().execute("SELECT * FROM Alumno_NumEvaluacion ORDER BY 1"); !rs.eof();
             rs.moveNext())
            l << rs.value(0).toString() + "," + rs.value(5).toString() + "," + rs.value(6).toString();
        return l;
    }
};

// The tutor gets every pupil of the section, another teacher the pupils
// with a pending subject in the evaluation; every subject is named with its
// course and keyed by its MateriaDetalles row. No promotion box and no
// tutor's observation, for anybody.
TEST_F(frmNotaManualFinalpteTest, ShowsThePupilsPendingSubjectsWithoutDecisions)
{
    struct Caso {
        int usuario;
        QStringList alumnos;
    } casos[] = {
        {ids::usuarioProfesor, {"2   O'Donnell Ruiz, Sean", "3   Navarro Pérez, Pablo"}},
        {ids::usuarioTutora, {"1   Fernández Gil, Lucía", "2   O'Donnell Ruiz, Sean", "3   Navarro Pérez, Pablo",
                              "4   Sánchez Ortega, Marta"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        ASSERT_TRUE(abrir(eleccion(c.usuario)));
        EXPECT_EQ(hoja->objectName(), "frmNotaManualFinalpte");
        EXPECT_EQ(entradas(ui().cboAlumnos), c.alumnos);
        EXPECT_TRUE(ui().chkPromocion->isHidden());
        EXPECT_TRUE(ui().fraObservacion_0->isHidden());
        EXPECT_EQ(cabeceras(notas()), QStringList({"Materia", "Nota", "Medidas adoptadas"}));

        mostrarPablo();
        EXPECT_EQ(columna(notas(), 0), QStringList({"Lengua (1º ESO)", "Taller de lectura (1º ESO)"}));
        EXPECT_EQ(columna(notas(), 1), QStringList({"", "Apto"}));
        EXPECT_EQ(columna(notas(), 6), QStringList({" ", "Refuerzo educativo"}));
        EXPECT_EQ(columna(notas(), 8), QStringList({QString::number(ids::mdLengua1Eso),
                                                    QString::number(ids::mdTaller1Eso)}));
        EXPECT_TRUE(ui().fraObservacion_0->isHidden());
        EXPECT_TRUE(script.messages.empty());
    }
    // A pupil of the tutor's list without pending subjects (Lucía) shows an empty grid.
    ui().cboAlumnos->setCurrentIndex(0);
    EXPECT_EQ(notas()->rows(), 1);
}

// Each cell offers its subject's final grades (a subject of another kind
// those of the final kind); the concept column and a measure without a
// final grade refuse a choice, whatever list their column last offered.
TEST_F(frmNotaManualFinalpteTest, CellsOfferTheirGradesAndLockedCellsRefuse)
{
    agregarNotasObservacion();
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    mostrarPablo();
    EXPECT_EQ(ofrecidas(notas(), 1, 1), QStringList({" ", "BI", "IN", "NT", "SB", "SU"}));
    EXPECT_EQ(ofrecidas(notas(), 2, 1), QStringList({" ", "Apto", "No apto"}));
    EXPECT_TRUE(notas()->cellReadOnly(1, 2));

    // The taller has a final grade: its measure list is built.
    EXPECT_EQ(ofrecidas(notas(), 2, 6), QStringList({" ", "Refuerzo educativo", "Adaptación curricular"}));
    EXPECT_TRUE(notas()->cellReadOnly(1, 6));
    clic(notas(), 1, 6);
    EXPECT_EQ(lista(notas()), nullptr);
    QTest::keyClick(notas()->view(), Qt::Key_F2);
    EXPECT_EQ(lista(notas()), nullptr);
    EXPECT_EQ(hoja->ColAlumnos().elemento(ids::alumnoPablo).Materias().elemento(ids::mdLengua1Eso).REACDIV, 0);

    // Once it has a final grade, it may have a measure.
    elegir(notas(), 1, 1, "NT");
    EXPECT_FALSE(notas()->cellReadOnly(1, 6));
    elegir(notas(), 1, 6, "Adaptación curricular");
    EXPECT_EQ(hoja->ColAlumnos().elemento(ids::alumnoPablo).Materias().elemento(ids::mdLengua1Eso).REACDIV, 2);
}

// "&Aceptar" writes the final grades of the pending subjects, the other
// kind's measure as loaded, and no pupil's row; the sheet shows them when
// opened again. The close box writes nothing.
TEST_F(frmNotaManualFinalpteTest, AceptarWritesTheGradesAndTheCloseBoxDoesNot)
{
    for (bool aceptar : {false, true}) {
        SCOPED_TRACE(aceptar ? "Aceptar" : "close box");
        publicaciones = std::make_unique<frmPublicaciones>();
        const QStringList alumnos = filasAlumnos();
        ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
        mostrarPablo();
        elegir(notas(), 1, 1, "NT");
        elegir(notas(), 1, 6, "Refuerzo educativo");
        elegir(notas(), 2, 1, "No apto");
        if (aceptar)
            ui().cmdAceptar->click();
        else
            hoja->close();
        EXPECT_FALSE(hoja->isVisible());
        EXPECT_EQ(publicaciones->Modificado(), aceptar);
        EXPECT_EQ(actaPte(ids::pendientePabloLengua),
                  aceptar ? QVariantList({ids::notable, 0, 1}) : QVariantList({0, 0, 0}));
        EXPECT_EQ(actaPte(ids::pendientePabloTaller),
                  aceptar ? QVariantList({ids::noApto, 0, 1}) : QVariantList({ids::apto, 0, 1}));
        EXPECT_EQ(actaPte(ids::pendienteSean), QVariantList({0, 0, 0}));
        EXPECT_EQ(filasAlumnos(), alumnos);
    }

    ASSERT_TRUE(abrir(eleccion(ids::usuarioProfesor)));
    mostrarPablo();
    EXPECT_EQ(columna(notas(), 1), QStringList({"NT", "No apto"}));
    EXPECT_EQ(columna(notas(), 6), QStringList({"Refuerzo educativo", "Refuerzo educativo"}));
}

// A save that fails keeps the sheet open with its edits.
TEST_F(frmNotaManualFinalpteTest, AFailedSaveKeepsTheSheetAndItsEdits)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioProfesor)));
    elegir(notas(), 1, 1, "SU");
    sql("CREATE TEMP TRIGGER rechazo BEFORE UPDATE ON EvaluacionActaPte BEGIN SELECT RAISE(ABORT, 'bloqueada'); END");
    ui().cmdAceptar->click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
    EXPECT_TRUE(hoja->isVisible());
    EXPECT_EQ(notas()->textMatrix(1, 1), "SU");
    EXPECT_EQ(actaPte(ids::pendienteSean), QVariantList({0, 0, 0}));
}

// Nothing to grade: a teacher without a staff record, or another teacher in
// a section whose pupils have nothing pending.
TEST_F(frmNotaManualFinalpteTest, NothingToGradeSaysSo)
{
    for (const EleccionNotas& e : {eleccion(999), eleccion(ids::usuarioTutora, ids::seccion2EsoB)}) {
        script.messages.clear();
        EXPECT_FALSE(abrir(e));
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text, "La sección seleccionada no tiene alumnos o materias que evaluar");
    }
}
