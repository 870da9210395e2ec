#include "PruebaHojaOrdinaria.h"
#include "PruebaPendientes.h"

#include "frmNotaManualpte.h"
#include "ui_frmNotaManual.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTest>

using namespace brumel;
using namespace rejilla;
using pte::filaPte;

class frmNotaManualpteTest : public PruebaHojaOrdinaria<frmNotaManualpte> {
protected:
    const cMateria& materia(int alumnoId, int md) { return alumno(alumnoId).Materias().elemento(md); }
    void mostrarPablo() { ui().cboAlumnos->setCurrentIndex(ui().cboAlumnos->findData(ids::alumnoPablo)); }
};

// The pupils with a pending subject graded in the evaluation, for the tutor
// too, and no page "Tutor" for anybody; each subject named with its course
// and keyed by its MateriaDetalles row.
TEST_F(frmNotaManualpteTest, ShowsThePendingPupilsWithoutTheTutorsPage)
{
    for (int usuario : {ids::usuarioTutora, ids::usuarioProfesor}) {
        SCOPED_TRACE(usuario);
        ASSERT_TRUE(abrir(eleccion(usuario)));
        EXPECT_EQ(entradas(ui().cboAlumnos), QStringList({"2   O'Donnell Ruiz, Sean", "3   Navarro Pérez, Pablo"}));
        EXPECT_EQ(ui().tabNotaManual->count(), 1);
        EXPECT_EQ(ui().tabNotaManual->tabText(0), "Notas");
        EXPECT_EQ(cabeceras(notas()), QStringList({"Materia", "Nota", "Actitud"}));
        EXPECT_EQ(columna(notas(), 0), QStringList({"Matemáticas (1º ESO)"}));
        EXPECT_EQ(columna(notas(), 1), QStringList({"IN"}));

        mostrarPablo();
        EXPECT_EQ(columna(notas(), 0), QStringList({"Lengua (1º ESO)", "Taller de lectura"}));
        EXPECT_EQ(columna(notas(), 1), QStringList({"SU", ""}));
        EXPECT_EQ(columna(notas(), 4), QStringList({"Buena", ""}));
        EXPECT_EQ(columna(notas(), 6), QStringList({"0", "0"}));
        EXPECT_EQ(columna(notas(), 7), QStringList({QString::number(ids::mdLengua1Eso),
                                                    QString::number(ids::mdTaller1Eso)}));
        EXPECT_TRUE(script.messages.empty());
    }
}

// A cell offers the grades of its subject's kind in the chosen teaching
// type: never the other type's grades of the same order.
TEST_F(frmNotaManualpteTest, OffersTheChosenTeachingTypesGradesOnly)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(ofrecidas(notas(), 1, 1), QStringList({" ", "BI", "IN", "NT", "SB", "SU"}));
    EXPECT_EQ(ofrecidas(notas(), 1, 4), QStringList({" ", "Buena", "Mejorable"}));
    elegir(notas(), 1, 1, "NT");
    EXPECT_EQ(materia(ids::alumnoSean, ids::mdMatematicas1Eso).Nota, ids::notable);
    EXPECT_EQ(notas()->textMatrix(1, 1), "NT");
}

// The subject of another kind is read-only: after a list was built for the
// column on another row, its cell still refuses a choice.
TEST_F(frmNotaManualpteTest, ASubjectOfAnotherKindRefusesAChoice)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    mostrarPablo();
    ASSERT_FALSE(ofrecidas(notas(), 1, 1).isEmpty());
    EXPECT_TRUE(notas()->cellReadOnly(2, 1));
    clic(notas(), 2, 1);
    EXPECT_EQ(lista(notas()), nullptr);
    QTest::keyClick(notas()->view(), Qt::Key_F2);
    EXPECT_EQ(lista(notas()), nullptr);
    EXPECT_EQ(materia(ids::alumnoPablo, ids::mdTaller1Eso).Nota, 0);
}

// "&Aceptar" writes the pending grades and closes the sheet; the close box,
// like "&Cancelar", writes nothing.
TEST_F(frmNotaManualpteTest, AceptarWritesAndTheCloseBoxDoesNot)
{
    for (bool aceptar : {false, true}) {
        SCOPED_TRACE(aceptar ? "Aceptar" : "close box");
        nuevaPublicacion();
        publicaciones = std::make_unique<frmPublicaciones>();
        ASSERT_TRUE(abrir(eleccion(ids::usuarioProfesor, ids::seccion2EsoA, ids::evaluacion2)));
        mostrarPablo();
        elegir(notas(), 1, 1, "BI");
        elegir(notas(), 1, 4, "Mejorable");
        if (aceptar)
            ui().cmdAceptar->click();
        else
            hoja->close();
        EXPECT_FALSE(hoja->isVisible());
        EXPECT_EQ(hoja->result(), aceptar ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(filaPte(ids::pendientePabloLengua, ids::evaluacion2),
                  aceptar ? QVariantList({ids::Si, ids::bien, ids::actitudMejorable}) : QVariantList({ids::No, 0, 0}));
        EXPECT_EQ(publicaciones->Modificado(), aceptar);
    }
}

// A save that fails keeps the sheet open with the edits and the
// publication as it was; the next try writes.
TEST_F(frmNotaManualpteTest, AFailedSaveKeepsTheSheetAndItsEdits)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    elegir(notas(), 1, 1, "SB");
    sql("CREATE TEMP TRIGGER rechazo BEFORE UPDATE ON EvaluacionPte BEGIN SELECT RAISE(ABORT, 'bloqueada'); END");
    ui().cmdAceptar->click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
    EXPECT_TRUE(hoja->isVisible());
    EXPECT_EQ(notas()->textMatrix(1, 1), "SB");
    EXPECT_EQ(filaPte(ids::pendienteSean), QVariantList({ids::Si, ids::insuficiente, 0}));

    sql("DROP TRIGGER rechazo");
    ui().cmdAceptar->click();
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_EQ(filaPte(ids::pendienteSean), QVariantList({ids::Si, ids::sobresaliente, 0}));
}

// Nothing to grade: a teacher without a staff record, or a section whose
// pupils have nothing pending in the evaluation.
TEST_F(frmNotaManualpteTest, NothingToGradeSaysSo)
{
    EXPECT_FALSE(abrir(eleccion(999)));
    esperarSinAlumnos();
    script.messages.clear();
    EXPECT_FALSE(abrir(eleccion(ids::usuarioTutora, ids::seccion2EsoB)));
    esperarSinAlumnos();
}
