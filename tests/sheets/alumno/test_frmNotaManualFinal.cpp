#include "PruebaFinal.h"
#include "RecorridoHojas.h"

#include "ManejoRejilla.h"

#include "EdicionFinal.h"
#include "frmNotaManual1.h"
#include "frmNotaManualFinal.h"
#include "frmNotaMateria1.h"
#include "frmPublicaciones.h"
#include "frmSeleccion.h"
#include "modPrincipal.h"
#include "ui_VentanaSeleccion.h"
#include "ui_frmNotaManualFinal.h"

#include "grid/GradeGrid.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTableView>
#include <QTest>

using namespace brumel;
using plat::grid::GradeGrid;
using rejilla::entradas;

class frmNotaManualFinalTest : public PruebaFinal {
protected:
    void TearDown() override
    {
        hoja.reset();
        MostrarAnchoCompleto = false;
        PruebaFinal::TearDown();
    }

    // Opens the sheet as the selection window does and shows it.
    frmNotaManualFinal* abrir(const EleccionNotas& e)
    {
        hoja = std::make_unique<frmNotaManualFinal>(e);
        return recorrido::mostrarHoja(*hoja, e) ? hoja.get() : nullptr;
    }
    Ui::frmNotaManualFinal& ui() { return *hoja->ui(); }
    GradeGrid* rejilla() { return ui().qfgNotasAlumno; }
    QTableView* tabla() { return rejilla()->view(); }

    // The row of a subject, by its name in column 0; 0 when not shown.
    int fila(const QString& materia)
    {
        for (int f = 1; f < rejilla()->rows(); ++f)
            if (rejilla()->textMatrix(f, 0) == materia)
                return f;
        return 0;
    }
    QStringList materias()
    {
        QStringList l;
        for (int f = 1; f < rejilla()->rows(); ++f)
            l << rejilla()->textMatrix(f, 0);
        return l;
    }
    QList<int> columnasVisibles()
    {
        QList<int> l;
        for (int c = 0; c < rejilla()->cols(); ++c)
            if (rejilla()->colWidth(c) > 0 && !tabla()->isColumnHidden(c))
                l << c;
        return l;
    }
    // Near the left edge: a column may narrow to its grades when entered.
    QPoint centro(int f, int c)
    {
        const QRect r = tabla()->visualRect(tabla()->model()->index(f - 1, c));
        return {r.left() + 8, r.center().y()};
    }
    // One click on a cell makes it current and drops its list down.
    void pulsar(int f, int c) { QTest::mouseClick(tabla()->viewport(), Qt::LeftButton, {}, centro(f, c)); }
    // The open cell editor, if any.
    QComboBox* editor()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto* c : tabla()->viewport()->findChildren<QComboBox*>())
            if (c->isVisible())
                return c;
        return nullptr;
    }
    // Clicks a cell and chooses an entry of its list with the keyboard;
    // returns the entries the list offered.
    QStringList elegir(const QString& materia, int columna, const QString& entrada)
    {
        pulsar(fila(materia), columna);
        QComboBox* lista = editor();
        if (!lista) {
            ADD_FAILURE() << "no list in " << materia.toStdString() << " column " << columna;
            return {};
        }
        const QStringList ofrecidas = entradas(lista);
        const int i = lista->findText(entrada);
        EXPECT_GE(i, 0) << entrada.toStdString();
        lista->view()->setCurrentIndex(lista->model()->index(i, 0));
        QTest::keyClick(lista->view(), Qt::Key_Return);
        QTest::qWait(20);
        return ofrecidas;
    }
    // Chooses an entry of a closed drop-down list with the keyboard, as
    // typing its first letters does.
    static void teclear(QComboBox* combo, const QString& texto)
    {
        combo->setFocus();
        QTest::keyClicks(combo, texto);
    }
    QString alumno() { return ui().cboAlumnos->currentText(); }

    std::unique_ptr<frmNotaManualFinal> hoja;
};

TEST_F(frmNotaManualFinalTest, ShowsEachPupilsSubjectsWithTheFinalColumns)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(hoja->windowTitle(),
              "Introducción de Notas Finales Educación Secundaria Obligatoria 2º ESO 2º ESO A - Evaluación Final");
    EXPECT_EQ(entradas(ui().cboAlumnos), QStringList({"1   Fernández Gil, Lucía", "2   O'Donnell Ruiz, Sean",
                                                       "3   Navarro Pérez, Pablo", "4   Sánchez Ortega, Marta"}));
    EXPECT_EQ(alumno(), "1   Fernández Gil, Lucía");
    EXPECT_EQ(materias(), QStringList({"Matemáticas", "Lengua"}));
    EXPECT_EQ(rejilla()->textMatrix(0, 0), "Materia");
    EXPECT_EQ(rejilla()->textMatrix(0, 1), "Nota");
    EXPECT_EQ(rejilla()->textMatrix(0, 6), "Medidas adoptadas");
    // The attitude kind exists but its column is never shown here.
    EXPECT_EQ(columnasVisibles(), QList<int>({0, 1, 6}));
    EXPECT_EQ(ui().lblNotaManual_1->text(), "Observación del tutor");
    EXPECT_EQ(entradas(ui().cboObservacion),
              QStringList({" ", "Debe mejorar su hábito de estudio", "Progresa adecuadamente"}));
    EXPECT_FALSE(ui().fraObservacion_0->isHidden());
    EXPECT_TRUE(ui().cboObservacion->isEnabled());

    // Marta's exceptional grade and her measure are shown as stored.
    ponerActa(ids::alumnoMateria(ids::alumnaMarta, ids::slotLengua), ids::bien, 0, AdaptacionCurricular);
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    ui().cmdSiguiente->click();
    ui().cmdSiguiente->click();
    ui().cmdSiguiente->click();
    EXPECT_EQ(alumno(), "4   Sánchez Ortega, Marta");
    EXPECT_EQ(rejilla()->textMatrix(fila("Matemáticas"), 1), "MH");
    EXPECT_EQ(rejilla()->textMatrix(fila("Matemáticas"), 6), " ");
    EXPECT_EQ(rejilla()->textMatrix(fila("Lengua"), 1), "BI");
    EXPECT_EQ(rejilla()->textMatrix(fila("Lengua"), 6), "Adaptacion curricular");
}

// Up and Down move between pupils wherever the focus is, and stop at the
// ends of the list.
TEST_F(frmNotaManualFinalTest, ArrowKeysAndButtonsMoveBetweenPupils)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    tabla()->setFocus();
    QTest::keyClick(tabla(), Qt::Key_Up);
    EXPECT_EQ(alumno(), "1   Fernández Gil, Lucía");
    QTest::keyClick(tabla(), Qt::Key_Down);
    EXPECT_EQ(alumno(), "2   O'Donnell Ruiz, Sean");
    QTest::keyClick(ui().cboObservacion, Qt::Key_Down);
    EXPECT_EQ(alumno(), "3   Navarro Pérez, Pablo");
    QTest::keyClick(ui().cmdAceptar, Qt::Key_Down);
    QTest::keyClick(ui().cboAlumnos, Qt::Key_Down);
    EXPECT_EQ(alumno(), "4   Sánchez Ortega, Marta");
    EXPECT_EQ(materias(), QStringList({"Matemáticas", "Lengua"}));
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(alumno(), "3   Navarro Pérez, Pablo");
    EXPECT_TRUE(hoja->isVisible());
}

// The promotion box follows the course; the tutor decides with it.
TEST_F(frmNotaManualFinalTest, ThePromotionBoxFollowsTheCourse)
{
    struct Caso {
        int curso;
        bool visible;
        const char* texto;
    } casos[] = {{0, false, ""}, {1, true, "Promoción"}, {2, true, "Promoción al título"}};
    ponerAlumno(ids::alumnaLucia, 1, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.curso);
        ponerCurso(c.curso, ids::Si);
        ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
        EXPECT_EQ(!ui().chkPromocion->isHidden(), c.visible);
        if (c.visible) {
            EXPECT_EQ(ui().chkPromocion->text(), c.texto);
            EXPECT_TRUE(ui().chkPromocion->isChecked()); // Lucía, shown first, promotes
            EXPECT_TRUE(ui().chkPromocion->isEnabled());
        }
    }

    // A course without support measures hides their column.
    ponerCurso(1, ids::No);
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(columnasVisibles(), QList<int>({0, 1}));
}

// The tutor's clicks decide; pupils he does not touch keep their decision,
// also "no decision". Promoting everyone starts every box checked.
TEST_F(frmNotaManualFinalTest, OnlyTheTutorsClickChangesADecision)
{
    ponerAlumno(ids::alumnaLucia, 0, 0);
    ponerAlumno(ids::alumnoSean, 0, 0);
    ponerAlumno(ids::alumnoPablo, 2, 0);
    ponerAlumno(ids::alumnaMarta, 1, 0);
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_FALSE(ui().chkPromocion->isChecked());
    QTest::mouseClick(ui().chkPromocion, Qt::LeftButton); // Lucía promotes
    QTest::keyClick(hoja.get(), Qt::Key_Down);
    QTest::mouseClick(ui().chkPromocion, Qt::LeftButton);
    QTest::mouseClick(ui().chkPromocion, Qt::LeftButton); // Sean does not
    QTest::keyClick(hoja.get(), Qt::Key_Down);
    EXPECT_FALSE(ui().chkPromocion->isChecked()); // Pablo, as stored
    QTest::keyClick(hoja.get(), Qt::Key_Down);
    EXPECT_TRUE(ui().chkPromocion->isChecked()); // Marta, as stored
    QTest::keyClick(hoja.get(), Qt::Key_Up);
    QTest::keyClick(hoja.get(), Qt::Key_Up);
    EXPECT_FALSE(ui().chkPromocion->isChecked()); // Sean, as decided
    ui().cmdAceptar->click();
    EXPECT_FALSE(hoja->isVisible());
    QList<int> decisiones;
    for (int a : {ids::alumnaLucia, ids::alumnoSean, ids::alumnoPablo, ids::alumnaMarta})
        decisiones << filaAlumno(a).at(0).toInt();
    EXPECT_EQ(decisiones, QList<int>({1, 2, 2, 1}));

    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora, ids::seccion2EsoA, ids::evaluacionFinal, true)));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(ui().chkPromocion->isChecked()) << i;
        ui().cmdSiguiente->click();
    }
}

// A teacher who is not the tutor grades his own subjects; he sees the
// decisions and observations but neither changes nor writes them.
TEST_F(frmNotaManualFinalTest, ATeacherWhoIsNotTheTutorOnlyGradesHisSubjects)
{
    ponerAlumno(ids::alumnaLucia, 0, ids::obsProgresa);
    ponerAlumno(ids::alumnoSean, 1, 0);
    ASSERT_TRUE(abrir(eleccion(ids::usuarioProfesor)));
    EXPECT_EQ(materias(), QStringList({"Matemáticas"}));
    EXPECT_FALSE(ui().chkPromocion->isHidden());
    EXPECT_FALSE(ui().chkPromocion->isEnabled());
    EXPECT_FALSE(ui().cboObservacion->isEnabled());
    EXPECT_FALSE(ui().fraObservacion_0->isHidden());
    EXPECT_EQ(ui().cboObservacion->currentText(), "Progresa adecuadamente");

    elegir("Matemáticas", 1, "SU");
    ui().cmdAceptar->click();
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas)).at(0), ids::suficiente);
    EXPECT_EQ(filaAlumno(ids::alumnaLucia), (QVariantList{0, ids::obsProgresa}));
    EXPECT_EQ(filaAlumno(ids::alumnoSean), (QVariantList{1, 0}));
}

// Every column the sheet edits is saved and shown again by the next sheet.
TEST_F(frmNotaManualFinalTest, EditsAreSavedAndShownAgain)
{
    agregarNotasObservacion();
    agregarMateriaFct();
    frmPublicaciones publicaciones;
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(columnasVisibles(), QList<int>({0, 1, 5, 6}));
    EXPECT_EQ(rejilla()->textMatrix(0, 5), "Observación");

    EXPECT_EQ(elegir("Matemáticas", 1, "NT"), QStringList({" ", "BI", "IN", "NT", "SB", "SU"}));
    EXPECT_EQ(elegir("Matemáticas", 5, "PC"), QStringList({" ", "MT", "PC"}));
    EXPECT_EQ(elegir("Matemáticas", 6, "Refuerzo educativo"),
              QStringList({" ", "Refuerzo educativo", "Adaptación curricular"}));
    // The module is graded with the grades of the final kind.
    EXPECT_EQ(elegir("Formación en centros de trabajo", 1, "No apto"), QStringList({" ", "Apto", "No apto"}));
    teclear(ui().cboObservacion, "Debe");
    QTest::mouseClick(ui().chkPromocion, Qt::LeftButton);
    EXPECT_EQ(rejilla()->textMatrix(fila("Matemáticas"), 1), "NT");
    EXPECT_EQ(rejilla()->textMatrix(fila("Matemáticas"), 6), "Refuerzo educativo");

    // Edits survive moving to another pupil and back.
    QTest::keyClick(tabla(), Qt::Key_Down);
    elegir("Lengua", 1, "SB");
    QTest::keyClick(tabla(), Qt::Key_Up);
    EXPECT_EQ(rejilla()->textMatrix(fila("Matemáticas"), 5), "PC");
    EXPECT_EQ(ui().cboObservacion->currentText(), "Debe mejorar su hábito de estudio");

    QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_EQ(hoja->result(), QDialog::Accepted);
    EXPECT_TRUE(publicaciones.Modificado());
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas)),
              (QVariantList{ids::notable, fin::obsInconstante, RefuerzoEducativo}));
    EXPECT_EQ(acta(fin::filaModuloLucia), (QVariantList{ids::noApto, 0, AdaptacionCurricular}));
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnoSean, ids::slotLengua)).at(0), ids::sobresaliente);
    EXPECT_EQ(filaAlumno(ids::alumnaLucia), (QVariantList{1, ids::obsHabitoEstudio}));

    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    const int m = fila("Matemáticas");
    EXPECT_EQ(rejilla()->textMatrix(m, 1), "NT");
    EXPECT_EQ(rejilla()->textMatrix(m, 5), "PC");
    EXPECT_EQ(rejilla()->textMatrix(m, 6), "Refuerzo educativo");
    EXPECT_EQ(rejilla()->textMatrix(fila("Formación en centros de trabajo"), 6), "Adaptacion curricular");
    EXPECT_EQ(ui().cboObservacion->currentText(), "Debe mejorar su hábito de estudio");
    EXPECT_TRUE(ui().chkPromocion->isChecked());
}

// Cells whose value is not the teacher's to change refuse every edit, even
// when their column's list was built for another row.
TEST_F(frmNotaManualFinalTest, LockedCellsRefuseEdits)
{
    agregarNotasObservacion();
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(hoja.get(), Qt::Key_Down);
    ASSERT_EQ(alumno(), "4   Sánchez Ortega, Marta");
    const int matematicas = fila("Matemáticas"); // exceptional grade
    const int lengua = fila("Lengua");

    // The concept grade is never saved, so never edited.
    EXPECT_TRUE(rejilla()->cellReadOnly(lengua, 2));
    // No measure without a final grade.
    pulsar(lengua, 6);
    EXPECT_EQ(editor(), nullptr);

    elegir("Lengua", 1, "BI"); // builds column 1's list
    for (int c : {1, 5, 6}) {
        SCOPED_TRACE(c);
        pulsar(matematicas, c);
        pulsar(matematicas, c);
        EXPECT_EQ(editor(), nullptr);
        QTest::keyClick(tabla(), Qt::Key_F2);
        QTest::keyClicks(tabla(), "s");
        EXPECT_EQ(editor(), nullptr);
    }
    EXPECT_EQ(rejilla()->textMatrix(matematicas, 1), "MH");

    // With a grade the measure can be chosen; removing the grade keeps the
    // measure and locks it again.
    elegir("Lengua", 6, "Adaptación curricular");
    elegir("Lengua", 1, " ");
    pulsar(lengua, 6);
    EXPECT_EQ(editor(), nullptr);
    ui().cmdAceptar->click();
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaMarta, ids::slotMatematicas)).at(0), ids::matriculaHonor);
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaMarta, ids::slotLengua)),
              (QVariantList{0, 0, AdaptacionCurricular}));
}

// Columns hidden by the sheet stay hidden when the kept widths come back:
// on entering a cell, on leaving the grid, on the next pupil.
TEST_F(frmNotaManualFinalTest, HiddenColumnsStayHiddenWhenWidthsComeBack)
{
    agregarNotasObservacion();
    MostrarAnchoCompleto = true;
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    const QList<int> visibles = {0, 1, 5, 6};
    ASSERT_EQ(columnasVisibles(), visibles);

    pulsar(fila("Lengua"), 5);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(columnasVisibles(), visibles);
    ui().cboObservacion->setFocus();
    EXPECT_EQ(columnasVisibles(), visibles);
    const int ancho = rejilla()->colWidth(1); // as kept while the sheet loaded
    QTest::keyClick(hoja.get(), Qt::Key_Down);
    EXPECT_EQ(columnasVisibles(), visibles);

    // The full width of the grades is kept once a grade is chosen.
    elegir("Lengua", 1, "SB");
    EXPECT_NE(rejilla()->colWidth(1), ancho);
    const int ancho1 = rejilla()->colWidth(1);
    QTest::keyClick(hoja.get(), Qt::Key_Down);
    EXPECT_EQ(rejilla()->colWidth(1), ancho1);
    EXPECT_EQ(columnasVisibles(), visibles);
}

// A save that fails is rolled back and reported; the sheet stays open with
// the edits, and the next "&Aceptar" writes them.
TEST_F(frmNotaManualFinalTest, AFailedSaveKeepsTheSheetOpenWithItsEdits)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    elegir("Matemáticas", 1, "BI");
    QTest::mouseClick(ui().chkPromocion, Qt::LeftButton);
    sql(QString("CREATE TEMP TRIGGER rechazo BEFORE UPDATE ON EvaluacionActa WHEN OLD.CodAlumno_MateriaDetalles=%1 "
                "BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END")
            .arg(ids::alumnoMateria(ids::alumnaMarta, ids::slotLengua)));

    ui().cmdAceptar->click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith("Error ")) << script.messages[0].text.toStdString();
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
    EXPECT_TRUE(hoja->isVisible());
    EXPECT_TRUE(hoja->isEnabled());
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas)).at(0), 0);
    EXPECT_EQ(filaAlumno(ids::alumnaLucia).at(0), 0);

    sql("DROP TRIGGER rechazo");
    ui().cmdAceptar->click();
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas)).at(0), ids::bien);
    EXPECT_EQ(filaAlumno(ids::alumnaLucia).at(0), 1);
}

TEST_F(frmNotaManualFinalTest, CancelarWritesNothing)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    elegir("Matemáticas", 1, "BI");
    QTest::keyClick(hoja.get(), Qt::Key_Escape);
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas)).at(0), 0);
}

// Clicks a cell of a grid and chooses an entry of the list it drops down.
void elegirEn(GradeGrid* rejilla, int f, int c, const QString& entrada)
{
    QTableView* tabla = rejilla->view();
    const QRect r = tabla->visualRect(tabla->model()->index(f - 1, c));
    QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, {r.left() + 8, r.center().y()});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* lista = tabla->viewport()->findChild<QComboBox*>();
    ASSERT_NE(lista, nullptr);
    lista->view()->setCurrentIndex(lista->model()->index(lista->findText(entrada), 0));
    QTest::keyClick(lista->view(), Qt::Key_Return);
    QTest::qWait(20);
}

using HojaFinalDesdeSeleccionTest = PruebaFinalDesdeSeleccion<frmNotaManual1>;

// "Siguiente >" on a final evaluation opens the final sheet; what it saves
// is there when the sheet is opened again.
TEST_F(HojaFinalDesdeSeleccionTest, TheFinalEvaluationOpensTheFinalSheet)
{
    abrir(ids::usuarioTutora);
    auto siguiente = [&](QWidget*) {
        ventana->ui()->cmdNotaManual1_0->click();
        return 0;
    };
    GuionModal guion({
        siguiente,
        [&](QWidget* w) {
            auto* hoja = como<frmNotaManualFinal>(w);
            if (!hoja)
                return 0;
            EXPECT_FALSE(ventana->isVisible());
            elegirEn(hoja->ui()->qfgNotasAlumno, 1, 1, "SB");
            QTest::mouseClick(hoja->ui()->chkPromocion, Qt::LeftButton);
            QTest::mouseClick(hoja->ui()->cmdAceptar, Qt::LeftButton);
            return 0;
        },
        siguiente,
        [&](QWidget* w) {
            auto* hoja = como<frmNotaManualFinal>(w);
            if (!hoja)
                return 0;
            EXPECT_EQ(hoja->ui()->qfgNotasAlumno->textMatrix(1, 1), "SB");
            EXPECT_TRUE(hoja->ui()->chkPromocion->isChecked());
            QTest::mouseClick(hoja->ui()->cmdCancelar, Qt::LeftButton);
            return 0;
        },
        [&](QWidget*) {
            ventana->ui()->cmdNotaManual1_1->click();
            return 0;
        },
    });
    ventana->Mostrar();
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas)).at(0), ids::sobresaliente);
    EXPECT_EQ(filaAlumno(ids::alumnaLucia).at(0), 1);
}

// A teacher without a staff record has nothing to grade, by pupil or by
// subject: the message says so and the selection window stays.
template <class Ventana>
class SinFichaDePersonalTest : public PruebaFinalDesdeSeleccion<Ventana> {};
using VentanasFinales = ::testing::Types<frmNotaManual1, frmNotaMateria1>;
TYPED_TEST_SUITE(SinFichaDePersonalTest, VentanasFinales);

TYPED_TEST(SinFichaDePersonalTest, ATeacherWithoutAStaffRecordGetsNoSheet)
{
    this->sql("UPDATE Personal SET CodUsuario=999 WHERE IDPersonal=?", {ids::personalProfesor});
    auto& ventana = this->abrir(ids::usuarioProfesor);
    GuionModal guion({[&](QWidget* w) {
        ventana.ui()->cmdNotaManual1_0->click();
        EXPECT_TRUE(w->isVisible());
        ventana.ui()->cmdNotaManual1_1->click();
        return 0;
    }});
    ventana.Mostrar();
    const auto& mensajes = this->script.messages;
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].text, "La sección seleccionada no tiene alumnos o materias que evaluar");
    EXPECT_EQ(mensajes[0].icon(), plat::sys::Information);
    EXPECT_EQ(mensajes[0].buttons(), plat::sys::OkOnly);
    EXPECT_EQ(mensajes[0].title, "Aplicación Brumel");
    EXPECT_GT(this->script.beeps, 0);
}

// A damaged publication is reported once; the sheet opens with the rest.
TEST_F(frmNotaManualFinalTest, ADamagedPublicationIsReportedOnce)
{
    sql("DELETE FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=?",
        {ids::alumnoPablo, ids::evaluacionFinal});
    sql("UPDATE MateriaDetalles SET CodTipoMateria=99 WHERE IDMateriaDetalles=?", {ids::mdLenguaA});
    ASSERT_NE(abrir(eleccion(ids::usuarioTutora)), nullptr);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text,
              "La publicación está dañada: lo que no se ha podido leer de ella no se muestra.");
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Exclamation);
    EXPECT_EQ(ui().cboAlumnos->count(), 3);
    EXPECT_EQ(materias(), QStringList({"Matemáticas"}));
}
