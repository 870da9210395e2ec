#include "PruebaSeleccion.h"

#include "ManejoRejilla.h"

#include "frmNotaManual1.h"
#include "frmSeleccion.h"
#include "ui_VentanaSeleccion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTest>

using namespace brumel;
using rejilla::entradas;

namespace {

// The window by pupil with the sheet it opens replaced by a plain window,
// so the way to the sheet and back can be followed.
class VentanaConHoja : public frmNotaManual1 {
public:
    using frmNotaManual1::frmNotaManual1;
    std::vector<std::pair<TipoHoja, EleccionNotas>> hojas;

protected:
    std::unique_ptr<QWidget> CrearHoja(TipoHoja tipo, const EleccionNotas& eleccion) override
    {
        hojas.emplace_back(tipo, eleccion);
        auto hoja = std::make_unique<QDialog>();
        hoja->setObjectName("hoja");
        return hoja;
    }
};

struct Fila {
    int curso, seccion, evaluacion;
};

} // namespace

class frmNotaManual1Test : public PruebaSeleccion, protected SeleccionAbierta<VentanaConHoja> {
protected:
    // Loads the window for a publication row, as the chooser does.
    VentanaConHoja& abrir(int usuario, Fila fila)
    {
        return abrirVentana(TipoFilaPublicacion::Normal, usuario, fila.curso, fila.seccion, fila.evaluacion);
    }
    Ui::VentanaSeleccion& ui() { return *ventana->ui(); }
    // What the teacher sees of a list: its label, or the list itself.
    QString visto(QComboBox* combo, QLabel* etiqueta)
    {
        EXPECT_NE(combo->isHidden(), etiqueta->isHidden()) << "one of list and label is shown";
        return etiqueta->isHidden() ? "[" + combo->currentText() + "]" : etiqueta->text();
    }
    // Chooses another entry of a list shown, with the keyboard.
    void elegir(QComboBox* combo, Qt::Key tecla) { QTest::keyClick(combo, tecla); }
    void TearDown() override
    {
        cerrarVentana();
        PruebaSeleccion::TearDown();
    }
};

// The lists open on the row's teaching type, course, section and
// evaluation; teaching type and evaluation are labels, course and section
// lists where there is more than one.
TEST_F(frmNotaManual1Test, OpensOnTheRowsTeachingTypeCourseSectionAndEvaluation)
{
    struct Caso {
        const char* nombre;
        Fila fila;
        const char *tipo, *curso, *seccion, *evaluacion;
        Fila elegida;
    } casos[] = {
        {"2º ESO B", {ids::curso2Eso, ids::seccion2EsoB, ids::evaluacion2},
         "Educación Secundaria Obligatoria", "[2º ESO]", "[2º ESO B]", "2ª Evaluación",
         {ids::curso2Eso, ids::seccion2EsoB, ids::evaluacion2}},
        {"second teaching type", {ids::curso1Bachillerato, ids::seccion1BachilleratoA, ids::evaluacionFinal},
         "Bachillerato", "[1º Bachillerato]", "1º Bachillerato A", "Final",
         {ids::curso1Bachillerato, ids::seccion1BachilleratoA, ids::evaluacionFinal}},
        {"last course of the second type", {ids::curso2Bachillerato, ids::seccion2BachilleratoA, ids::evaluacion1},
         "Bachillerato", "[2º Bachillerato]", "2º Bachillerato A", "1ª Evaluación",
         {ids::curso2Bachillerato, ids::seccion2BachilleratoA, ids::evaluacion1}},
        // The extraordinary evaluation is not one of 2º ESO B's: the
        // section's first stays chosen, and is the one shown.
        {"evaluation not of the section", {ids::curso2Eso, ids::seccion2EsoB, ids::evaluacionExtraordinaria},
         "Educación Secundaria Obligatoria", "[2º ESO]", "[2º ESO B]", "1ª Evaluación",
         {ids::curso2Eso, ids::seccion2EsoB, ids::evaluacion1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(ids::usuarioTutora, c.fila);
        EXPECT_EQ(visto(ui().cboTipoEnsenanza, ui().lblTipoEnsenanza), c.tipo);
        EXPECT_EQ(visto(ui().cboCursos, ui().lblCurso), c.curso);
        EXPECT_EQ(visto(ui().cboSecciones, ui().lblSeccion), c.seccion);
        EXPECT_EQ(visto(ui().cboEvaluaciones, ui().lblEvaluacion), c.evaluacion);
        const EleccionNotas e = ventana->Eleccion();
        EXPECT_EQ(e.IDCurso, c.elegida.curso);
        EXPECT_EQ(e.IDSeccion, c.elegida.seccion);
        EXPECT_EQ(e.IDEvaluacion, c.elegida.evaluacion);
        EXPECT_TRUE(ui().cmdNotaManual1_0->isEnabled());
        EXPECT_TRUE(script.messages.empty());
    }
}

TEST_F(frmNotaManual1Test, ShowsItsCaptions)
{
    abrir(ids::usuarioTutora, {ids::curso2Eso, ids::seccion2EsoA, ids::evaluacion1});
    EXPECT_EQ(ventana->windowTitle(), "Introduccion de Notas. Paso 2 de 3");
    EXPECT_EQ(ui().lblNotamanual1_0->text(), "Tipo de enseñanza");
    EXPECT_EQ(ui().lblNotamanual1_1->text(), "Curso");
    EXPECT_EQ(ui().lblNotamanual1_2->text(), "Sección");
    EXPECT_EQ(ui().lblNotamanual1_4->text(), "Evaluación");
    EXPECT_EQ(ui().chkRecuperacion->text(), "Recuperación");
    EXPECT_EQ(ui().chkTodosProm->text(), "Promocionar a todos");
    EXPECT_EQ(ui().cmdNotaManual1_2->text(), "< Anterior");
    EXPECT_EQ(ui().cmdNotaManual1_0->text(), "Siguiente >");
    EXPECT_EQ(ui().cmdNotaManual1_1->text(), "&Salir");
}

// Changing course refills the sections, changing section the evaluations;
// the evaluation shown is always the one the sheet will grade.
TEST_F(frmNotaManual1Test, TheListsCascadeAndTheEvaluationShownFollows)
{
    abrir(ids::usuarioTutora, {ids::curso2Eso, ids::seccion2EsoA, ids::evaluacion2});
    EXPECT_EQ(entradas(ui().cboCursos), QStringList({"1º ESO", "2º ESO"}));
    EXPECT_EQ(entradas(ui().cboSecciones), QStringList({"2º ESO A", "2º ESO B"}));
    EXPECT_EQ(entradas(ui().cboEvaluaciones),
              QStringList({"1ª Evaluación", "2ª Evaluación", "Final", "Extraordinaria"}));
    EXPECT_EQ(ui().lblEvaluacion->text(), "2ª Evaluación");

    elegir(ui().cboSecciones, Qt::Key_Down);
    EXPECT_EQ(ventana->Eleccion().IDSeccion, ids::seccion2EsoB);
    EXPECT_EQ(entradas(ui().cboEvaluaciones), QStringList({"1ª Evaluación", "2ª Evaluación", "Final"}));
    EXPECT_EQ(ventana->Eleccion().IDEvaluacion, ids::evaluacion1);
    EXPECT_EQ(ui().lblEvaluacion->text(), "1ª Evaluación");
    EXPECT_TRUE(ui().cmdNotaManual1_0->isEnabled());

    // 1º ESO: one section, shown as a label, and no evaluation to grade.
    elegir(ui().cboCursos, Qt::Key_Up);
    EXPECT_EQ(visto(ui().cboSecciones, ui().lblSeccion), "1º ESO A");
    EXPECT_EQ(ui().cboEvaluaciones->count(), 0);
    EXPECT_EQ(ui().lblEvaluacion->text(), "");
    EXPECT_FALSE(ui().cboEvaluaciones->isEnabled());
    EXPECT_FALSE(ui().cmdNotaManual1_0->isEnabled());

    elegir(ui().cboCursos, Qt::Key_Down);
    EXPECT_EQ(visto(ui().cboSecciones, ui().lblSeccion), "[2º ESO A]");
    EXPECT_EQ(ui().lblEvaluacion->text(), "1ª Evaluación");
    EXPECT_TRUE(ui().cmdNotaManual1_0->isEnabled());

    // Teaching type and evaluation never change by the teacher's hand.
    elegir(ui().cboTipoEnsenanza, Qt::Key_Down);
    elegir(ui().cboEvaluaciones, Qt::Key_Down);
    EXPECT_EQ(ventana->Eleccion().IDTipoEnsenanza, ids::eso);
    EXPECT_EQ(ventana->Eleccion().IDEvaluacion, ids::evaluacion1);
}

// A section list shown as a label at load stays locked, even when a later
// change of course offers several sections.
TEST_F(frmNotaManual1Test, ASectionFixedAtLoadStaysLocked)
{
    abrir(ids::usuarioTutora, {ids::curso1Eso, ids::seccion1EsoA, ids::evaluacion1});
    EXPECT_EQ(visto(ui().cboSecciones, ui().lblSeccion), "1º ESO A");
    elegir(ui().cboCursos, Qt::Key_Down);
    EXPECT_EQ(visto(ui().cboSecciones, ui().lblSeccion), "[2º ESO A]");
    elegir(ui().cboSecciones, Qt::Key_Down);
    EXPECT_EQ(ventana->Eleccion().IDSeccion, ids::seccion2EsoA);
}

// "Recuperación": a grading system with recovery grades, an evaluation that
// is not final and a section that follows its pupils up. "Promocionar a
// todos": the section's tutor in a final evaluation.
TEST_F(frmNotaManual1Test, OffersRecoveryAndPromotionOnlyWhereTheyApply)
{
    struct Caso {
        const char* nombre;
        int usuario;
        Fila fila;
        int personal;
        bool recuperacion, promocion;
    } casos[] = {
        {"tutora, ordinary", ids::usuarioTutora, {ids::curso2Eso, ids::seccion2EsoA, ids::evaluacion1},
         ids::personalTutora, true, false},
        {"tutora, second", ids::usuarioTutora, {ids::curso2Eso, ids::seccion2EsoA, ids::evaluacion2},
         ids::personalTutora, true, false},
        {"tutora, final", ids::usuarioTutora, {ids::curso2Eso, ids::seccion2EsoA, ids::evaluacionFinal},
         ids::personalTutora, false, true},
        {"tutora, extraordinary", ids::usuarioTutora,
         {ids::curso2Eso, ids::seccion2EsoA, ids::evaluacionExtraordinaria}, ids::personalTutora, false, true},
        {"no follow-up", ids::usuarioTutora, {ids::curso2Eso, ids::seccion2EsoB, ids::evaluacion1},
         ids::personalTutora, false, false},
        {"not the tutor, final", ids::usuarioProfesor, {ids::curso2Eso, ids::seccion2EsoA, ids::evaluacionFinal},
         ids::personalProfesor, false, false},
        {"profesor tutors B", ids::usuarioProfesor, {ids::curso2Eso, ids::seccion2EsoB, ids::evaluacionFinal},
         ids::personalProfesor, false, true},
        {"no recovery grades", ids::usuarioProfesor,
         {ids::curso1Bachillerato, ids::seccion1BachilleratoA, ids::evaluacion1}, ids::personalProfesor, false,
         false},
        {"unknown teacher", 999, {ids::curso2Eso, ids::seccion2EsoA, ids::evaluacionFinal}, 0, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(c.usuario, c.fila);
        EXPECT_EQ(ventana->IDPersonalUsuario(), c.personal);
        EXPECT_EQ(!ui().chkRecuperacion->isHidden(), c.recuperacion);
        EXPECT_EQ(!ui().chkTodosProm->isHidden(), c.promocion);
        EXPECT_FALSE(ui().chkRecuperacion->isChecked());
    }
}

// After a change of section the options are those of the evaluation now
// chosen, and the two boxes, which share one place, never show together.
TEST_F(frmNotaManual1Test, TheOptionsFollowAChangeOfSection)
{
    abrir(ids::usuarioProfesor, {ids::curso2Eso, ids::seccion2EsoB, ids::evaluacionFinal});
    ASSERT_FALSE(ui().chkTodosProm->isHidden());
    ASSERT_TRUE(ui().chkRecuperacion->isHidden());

    elegir(ui().cboSecciones, Qt::Key_Up); // 2º ESO A, first evaluation
    EXPECT_EQ(ui().lblEvaluacion->text(), "1ª Evaluación");
    EXPECT_FALSE(ui().chkRecuperacion->isHidden());
    EXPECT_TRUE(ui().chkTodosProm->isHidden());
}

// "Siguiente >" hands the choice to the sheet of the evaluation's kind,
// hides the window while the sheet is open and shows it again after.
TEST_F(frmNotaManual1Test, SiguienteOpensTheSheetAndTheWindowComesBack)
{
    struct Caso {
        const char* nombre;
        int evaluacion;
        QCheckBox* Ui::VentanaSeleccion::*opcion;
        TipoHoja tipo;
        bool recuperacion, todos;
    } casos[] = {
        {"ordinary, recovery", ids::evaluacion1, &Ui::VentanaSeleccion::chkRecuperacion, TipoHoja::Ordinaria, true,
         false},
        {"final, promote all", ids::evaluacionFinal, &Ui::VentanaSeleccion::chkTodosProm, TipoHoja::Final, false,
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(ids::usuarioTutora, {ids::curso2Eso, ids::seccion2EsoA, c.evaluacion});
        QStringList mostradas;
        GuionModal guion({
            [&](QWidget* w) {
                mostradas << w->objectName();
                (ui().*c.opcion)->setChecked(true);
                ui().cmdNotaManual1_0->click();
                EXPECT_FALSE(w->isVisible());
                return 0;
            },
            [&](QWidget* hoja) {
                mostradas << hoja->objectName();
                hoja->close();
                return 0;
            },
            [&](QWidget* w) { // back, as it was left
                mostradas << w->objectName();
                EXPECT_EQ(ventana->Eleccion().IDEvaluacion, c.evaluacion);
                EXPECT_TRUE((ui().*c.opcion)->isChecked());
                ui().cmdNotaManual1_1->click();
                return 0;
            },
        });
        ventana->Mostrar();
        EXPECT_EQ(mostradas, QStringList({"frmNotaManual1", "hoja", "frmNotaManual1"}));

        ASSERT_EQ(ventana->hojas.size(), 1u);
        const auto& [tipo, e] = ventana->hojas[0];
        EXPECT_EQ(tipo, c.tipo);
        EXPECT_EQ(e.Titulo(), "Educación Secundaria Obligatoria 2º ESO 2º ESO A");
        EXPECT_EQ(e.IDTipoEnsenanza, ids::eso);
        EXPECT_EQ(e.IDCurso, ids::curso2Eso);
        EXPECT_EQ(e.IDSeccion, ids::seccion2EsoA);
        EXPECT_EQ(e.IDEvaluacion, c.evaluacion);
        EXPECT_EQ(e.ModoRecuperacion, c.recuperacion);
        EXPECT_EQ(e.TodosProm, c.todos);
        EXPECT_EQ(ventana->ModoRecuperacion(), c.recuperacion);
        EXPECT_EQ(ventana->TodosProm(), c.todos);
        EXPECT_EQ(e.IDPersonalUsuario, ids::personalTutora);
        EXPECT_EQ(e.IdUsuarioOriginal, ids::usuarioTutora);
        EXPECT_FALSE(seleccion->NoDescargar());
    }
}

TEST_F(frmNotaManual1Test, SiguienteWithoutAFullChoiceAsksForIt)
{
    abrir(ids::usuarioTutora, {ids::curso1Eso, ids::seccion1EsoA, ids::evaluacion1});
    EXPECT_FALSE(ui().cmdNotaManual1_0->isEnabled());
    ventana->cmdNotaManual1_Click(0);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, "Intruduzca todos los datos");
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Information);
    EXPECT_EQ(script.messages[0].title, "Aplicación Brumel");
    EXPECT_EQ(script.beeps, 1);
    EXPECT_TRUE(ventana->hojas.empty());
}

// Esc is "&Salir"; the close box leaves the chooser's flag as it was.
TEST_F(frmNotaManual1Test, EscapeLeavesAsSalirAndTheCloseBoxTellsNothing)
{
    struct Caso {
        const char* nombre;
        std::function<void(QWidget*)> salir;
        bool antes, despues;
    } casos[] = {
        {"Esc", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, true, false},
        {"close box", [](QWidget* w) { w->close(); }, true, true},
        {"close box after Salir", [](QWidget* w) { w->close(); }, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(ids::usuarioTutora, {ids::curso2Eso, ids::seccion2EsoA, ids::evaluacion1});
        seleccion->setNoDescargar(c.antes);
        GuionModal guion({[&](QWidget* w) {
            c.salir(w);
            EXPECT_FALSE(w->isVisible());
            return 0;
        }});
        ventana->Mostrar();
        EXPECT_EQ(seleccion->NoDescargar(), c.despues);
        EXPECT_TRUE(ventana->hojas.empty());
    }
}

// A database error in a handler the teacher starts shows the error box;
// the window stays and goes on working.
TEST_F(frmNotaManual1Test, ADatabaseErrorInAChangeShowsTheErrorBox)
{
    abrir(ids::usuarioTutora, {ids::curso2Eso, ids::seccion2EsoA, ids::evaluacion1});
    conNotas().execute("ALTER TABLE Seccion_NumEvaluacion RENAME TO Otra");
    elegir(ui().cboSecciones, Qt::Key_Down);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith("Error ")) << script.messages[0].text.toStdString();
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
    EXPECT_TRUE(ventana->EventosActivos());

    conNotas().execute("ALTER TABLE Otra RENAME TO Seccion_NumEvaluacion");
    elegir(ui().cboSecciones, Qt::Key_Up);
    EXPECT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(ui().lblEvaluacion->text(), "1ª Evaluación");
    EXPECT_EQ(ventana->Eleccion().IDSeccion, ids::seccion2EsoA);
}
