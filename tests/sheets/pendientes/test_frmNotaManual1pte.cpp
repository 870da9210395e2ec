#include "PruebaSeleccion.h"

#include "ManejoRejilla.h"

#include "frmNotaManual1pte.h"
#include "frmSeleccion.h"
#include "ui_VentanaSeleccion.h"
#include "ui_frmSeleccion.h"

#include <QComboBox>
#include <QDialog>
#include <QTest>

using namespace brumel;
using rejilla::entradas;

class frmNotaManual1pteTest : public PruebaSeleccion, protected SeleccionAbierta<frmNotaManual1pte> {
protected:
    // Loads the window for a pending row of the publications list, as the chooser does.
    frmNotaManual1pte& abrir(int usuario, int curso, int seccion, int evaluacion)
    {
        return abrirVentana(TipoFilaPublicacion::Pendiente, usuario, curso, seccion, evaluacion);
    }
    Ui::VentanaSeleccion& ui() { return *ventana->ui(); }

    void TearDown() override
    {
        cerrarVentana();
        PruebaSeleccion::TearDown();
    }
};

// The lists offer only courses and sections with pupils who have pending
// subjects, and only the evaluations in which the section's pupils have
// pending grade rows, ordinary or final, each once.
TEST_F(frmNotaManual1pteTest, OffersOnlyWhatHasPendingSubjects)
{
    // Hugo, of 2º ESO B, has a pending subject graded in the final evaluation only.
    sql("INSERT INTO AlumnoPte_MatDet VALUES (9, ?, ?, 1)", {ids::alumnoHugo, ids::mdMatematicas1Eso});
    sql("INSERT INTO EvaluacionActaPte VALUES (96, 9, ?, 0, 0, 0, 0)", {ids::evaluacionFinal});

    abrir(ids::usuarioProfesor, ids::curso2Eso, ids::seccion2EsoA, ids::evaluacion2);
    EXPECT_EQ(entradas(ui().cboCursos), QStringList({"2º ESO"}));
    EXPECT_EQ(entradas(ui().cboSecciones), QStringList({"2º ESO A", "2º ESO B"}));
    EXPECT_FALSE(ui().cboSecciones->isHidden());
    // Two pupils graded in each: listed once, ordinary evaluations first.
    EXPECT_EQ(entradas(ui().cboEvaluaciones), QStringList({"1ª Evaluación", "2ª Evaluación", "Final"}));
    EXPECT_EQ(ventana->Eleccion().IDEvaluacion, ids::evaluacion2);
    EXPECT_EQ(ui().lblEvaluacion->text(), "2ª Evaluación");

    QTest::keyClick(ui().cboSecciones, Qt::Key_Down);
    EXPECT_EQ(ventana->Eleccion().IDSeccion, ids::seccion2EsoB);
    EXPECT_EQ(entradas(ui().cboEvaluaciones), QStringList({"Final"}));
    EXPECT_EQ(ui().lblEvaluacion->text(), "Final");
    EXPECT_TRUE(ui().cmdNotaManual1_0->isEnabled());
    EXPECT_TRUE(script.messages.empty());
}

// A publication without pupils with pending subjects offers nothing to grade.
TEST_F(frmNotaManual1pteTest, WithoutPendingPupilsThereIsNothingToChoose)
{
    sql("DELETE FROM AlumnoPte_MatDet");
    abrir(ids::usuarioTutora, ids::curso2Eso, ids::seccion2EsoA, ids::evaluacion1);
    EXPECT_EQ(ui().cboCursos->count(), 0);
    EXPECT_FALSE(ui().cboCursos->isEnabled());
    EXPECT_EQ(ui().cboSecciones->count(), 0);
    EXPECT_FALSE(ui().cmdNotaManual1_0->isEnabled());
    ventana->cmdNotaManual1_Click(0);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, "Intruduzca todos los datos");
}

// Neither recovery entry nor the promotion of every pupil is offered, not
// even to the tutor of a section that follows its pupils up.
TEST_F(frmNotaManual1pteTest, NeverOffersRecoveryOrPromotion)
{
    for (int evaluacion : {ids::evaluacion1, ids::evaluacionFinal}) {
        SCOPED_TRACE(evaluacion);
        abrir(ids::usuarioTutora, ids::curso2Eso, ids::seccion2EsoA, evaluacion);
        EXPECT_EQ(ventana->Eleccion().IDEvaluacion, evaluacion);
        EXPECT_TRUE(ui().chkRecuperacion->isHidden());
        EXPECT_TRUE(ui().chkTodosProm->isHidden());
        EXPECT_FALSE(ventana->Recuperaciones());
    }
}

// The chooser opens the window for a pending row; "Siguiente >" opens the
// pending sheet of the evaluation's kind, and the window comes back after.
TEST_F(frmNotaManual1pteTest, TheChooserOpensItAndItOpensThePendingSheets)
{
    struct Caso {
        int evaluacion;
        const char* hoja;
        const char* titulo;
    } casos[] = {
        {ids::evaluacion1, "frmNotaManualpte",
         "Introducción de Notas Educación Secundaria Obligatoria 2º ESO 2º ESO A - Evaluación 1ª Evaluación"},
        {ids::evaluacionFinal, "frmNotaManualFinalpte",
         "Introducción de Notas Finales Educación Secundaria Obligatoria 2º ESO 2º ESO A - Evaluación Final"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hoja);
        FilaNotas fila;
        fila.tipo = TipoFilaPublicacion::Pendiente;
        fila.IDSeccion = ids::seccion2EsoA;
        fila.IDCurso = ids::curso2Eso;
        fila.IDEvaluacion = c.evaluacion;
        fila.IdUsuarioOriginal = ids::usuarioProfesor;
        QStringList mostradas;
        GuionModal guion({
            [&](QWidget* w) {
                auto* s = como<frmSeleccion>(w);
                if (!s)
                    return 0;
                EXPECT_TRUE(s->ui()->optAlumnos->isEnabled());
                EXPECT_TRUE(s->ui()->optAlumnos->isChecked());
                s->ui()->cmdSeleccion_0->click();
                return 0;
            },
            [&](QWidget* w) {
                mostradas << w->objectName();
                if (auto* v = como<frmNotaManual1pte>(w))
                    v->ui()->cmdNotaManual1_0->click();
                return 0;
            },
            [&](QWidget* w) {
                mostradas << w->objectName();
                EXPECT_EQ(w->windowTitle(), c.titulo);
                if (auto* hoja = como<QDialog>(w))
                    hoja->reject();
                return 0;
            },
            [&](QWidget* w) {
                mostradas << w->objectName();
                if (auto* v = como<frmNotaManual1pte>(w))
                    v->ui()->cmdNotaManual1_1->click();
                return 0;
            },
        });
        MostrarSeleccion(fila);
        EXPECT_EQ(mostradas, QStringList({"frmNotaManual1pte", c.hoja, "frmNotaManual1pte"}));
        EXPECT_TRUE(script.messages.empty());
    }
}
