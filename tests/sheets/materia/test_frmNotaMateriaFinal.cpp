#include "PruebaFinal.h"
#include "RecorridoHojas.h"

#include "ManejoRejilla.h"

#include "EdicionFinal.h"
#include "PanelPromocion.h"
#include "frmNotaManualFinal.h"
#include "frmNotaMateria1.h"
#include "frmNotaMateriaFinal.h"
#include "frmPublicaciones.h"
#include "frmSeleccion.h"
#include "modPrincipal.h"
#include "ui_VentanaSeleccion.h"
#include "ui_frmNotaManualFinal.h"
#include "ui_frmNotaMateriaFinal.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>

using namespace brumel;
using namespace rejilla;

namespace {

const QString Lucia = "1   Fernández Gil, Lucía";
const QString Sean = "2   O'Donnell Ruiz, Sean";
const QString Pablo = "3   Navarro Pérez, Pablo";
const QString Marta = "4   Sánchez Ortega, Marta";
const QList<int> Alumnos = {ids::alumnaLucia, ids::alumnoSean, ids::alumnoPablo, ids::alumnaMarta};

} // namespace

class frmNotaMateriaFinalTest : public PruebaFinal {
protected:
    void TearDown() override
    {
        hoja.reset();
        MostrarAnchoCompleto = false;
        PruebaFinal::TearDown();
    }

    // Loads the sheet as the selection window does and shows it.
    bool abrir(const EleccionNotas& e)
    {
        hoja = std::make_unique<frmNotaMateriaFinal>(e);
        return recorrido::mostrarHoja(*hoja, e);
    }
    Ui::frmNotaMateriaFinal& ui() { return *hoja->ui(); }
    GradeGrid* notas() { return ui().qfgNotasAlumno; }
    // The pupil the promotion box and the observation belong to; 0 for none.
    int mostrado() { return hoja->Panel().Mostrado() ? hoja->Panel().Mostrado()->IDAlumno : 0; }
    // The grid's row of a pupil; 0 when he has none.
    int filaDe(int idAlumno)
    {
        for (int f = 1; f < notas()->rows(); ++f)
            if (notas()->textMatrix(f, 7) == QString::number(idAlumno))
                return f;
        return 0;
    }
    void cerrarLista()
    {
        if (QComboBox* l = lista(notas()))
            QTest::keyClick(l->view(), Qt::Key_Escape);
        QTest::qWait(10);
    }
    QList<int> visibles()
    {
        QList<int> l;
        for (int c = 0; c < notas()->cols(); ++c)
            if (!notas()->view()->isColumnHidden(c))
                l << c;
        return l;
    }
    // Every pupil's decision and tutor observation in the final evaluation.
    static QList<QVariantList> filasAlumnos()
    {
        QList<QVariantList> l;
        for (int a : Alumnos)
            l << filaAlumno(a);
        return l;
    }

    std::unique_ptr<frmNotaMateriaFinal> hoja;
};

// The tutor's sheet: the section's subjects in the order first met; the
// grid lists the pupils who take the one chosen, with the final columns;
// the first row is current and the panel shows its pupil.
TEST_F(frmNotaMateriaFinalTest, ListsTheSubjectsAndThePupilsWhoTakeTheOneChosen)
{
    ponerAlumno(ids::alumnaLucia, 1, ids::obsProgresa);
    ponerActa(ids::alumnoMateria(ids::alumnoSean, ids::slotMatematicas), ids::bien, 0, RefuerzoEducativo);
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(hoja->windowTitle(),
              "Introducción de Notas Finales Educación Secundaria Obligatoria 2º ESO 2º ESO A - Evaluación Final");
    EXPECT_EQ(ui().lblNotaManual_0->text(), "Materia:");
    EXPECT_EQ(ui().lblNotaManual_1->text(), "Observación del tutor para el alumno: " + Lucia);
    EXPECT_EQ(entradas(ui().cboMaterias), QStringList({"Matemáticas", "Lengua"}));
    EXPECT_TRUE(script.messages.empty());

    EXPECT_EQ(cabeceras(notas()), QStringList({"Orden en Sección / Alumno", "Nota", "Medidas adoptadas"}));
    EXPECT_EQ(notas()->cols(), 8);
    EXPECT_EQ(columna(notas(), 0), QStringList({Lucia, Sean, Pablo, Marta}));
    EXPECT_EQ(columna(notas(), 1), QStringList({"", "BI", "", "MH"}));
    EXPECT_EQ(columna(notas(), 6), QStringList({" ", "Refuerzo educativo", " ", " "}));
    EXPECT_EQ(columna(notas(), 7), QStringList({"1", "2", "3", "4"}));
    const QFontMetrics medidas(notas()->view()->font());
    EXPECT_GE(notas()->view()->columnWidth(0), medidas.horizontalAdvance("Orden en Sección / Alumno"));
    EXPECT_GE(notas()->view()->columnWidth(6), medidas.horizontalAdvance("Adaptacion curricular"));

    EXPECT_EQ(notas()->row(), 1);
    EXPECT_EQ(mostrado(), ids::alumnaLucia);
    EXPECT_EQ(ui().chkPromocion->text(), "Promoción: " + Lucia);
    EXPECT_TRUE(ui().chkPromocion->isChecked());
    EXPECT_TRUE(ui().chkPromocion->isEnabled());
    EXPECT_EQ(ui().cboObservacion->currentText(), "Progresa adecuadamente");
    EXPECT_FALSE(ui().fraObservacion_0->isHidden());

    // A teacher who is not the tutor: his subject only, the decision shown
    // but not his to change, no observations.
    ASSERT_TRUE(abrir(eleccion(ids::usuarioProfesor)));
    EXPECT_EQ(entradas(ui().cboMaterias), QStringList({"Matemáticas"}));
    EXPECT_EQ(columna(notas(), 0), QStringList({Lucia, Sean, Pablo, Marta}));
    EXPECT_TRUE(ui().chkPromocion->isChecked());
    EXPECT_FALSE(ui().chkPromocion->isEnabled());
    EXPECT_TRUE(ui().fraObservacion_0->isHidden());
    EXPECT_FALSE(ui().cboObservacion->isEnabled());
}

// Decisions change only by the tutor's click, on the pupil shown, or by
// "Promocionar a todos" in a course that decides; every other decision is
// written back as stored, "no decision" included. A teacher who is not the
// tutor writes no pupil's row.
TEST_F(frmNotaMateriaFinalTest, OnlyTheTutorsClickOrPromotingAllChangesADecision)
{
    // Stored: Lucía no decision, Sean promotes, Pablo does not, Marta none.
    const QList<int> guardadas = {0, 1, 2, 0};
    struct Caso {
        int curso;
        bool tutor;
        bool todos; // promote all, else a click on Pablo's row of Lengua
        QList<int> escritas;
    } casos[] = {
        {0, true, true, {0, 1, 2, 0}},   {0, true, false, {0, 1, 2, 0}},  {1, true, true, {1, 1, 1, 1}},
        {1, true, false, {0, 1, 1, 0}},  {2, true, true, {1, 1, 1, 1}},   {2, true, false, {0, 1, 1, 0}},
        {0, false, true, {0, 1, 2, 0}},  {1, false, true, {0, 1, 2, 0}},  {1, false, false, {0, 1, 2, 0}},
        {2, false, false, {0, 1, 2, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("curso %1, %2, %3")
                         .arg(c.curso)
                         .arg(c.tutor ? "tutor" : "not tutor")
                         .arg(c.todos ? "all" : "click")
                         .toStdString());
        ponerCurso(c.curso, ids::Si);
        for (int i = 0; i < Alumnos.size(); ++i)
            ponerAlumno(Alumnos[i], guardadas[i], ids::obsProgresa);
        ASSERT_TRUE(abrir(eleccion(c.tutor ? ids::usuarioTutora : ids::usuarioProfesor, ids::seccion2EsoA,
                                   ids::evaluacionFinal, c.todos)));
        EXPECT_EQ(ui().chkPromocion->isHidden(), c.curso == 0);
        if (!c.todos) {
            QTest::mouseClick(ui().cmdSiguiente, Qt::LeftButton); // Lengua, for the tutor
            clic(notas(), filaDe(ids::alumnoPablo), 1);
            cerrarLista();
            EXPECT_EQ(mostrado(), ids::alumnoPablo);
            EXPECT_FALSE(ui().chkPromocion->isChecked());
            QTest::mouseClick(ui().chkPromocion, Qt::LeftButton);
        }
        ui().cmdAceptar->click();
        ASSERT_FALSE(hoja->isVisible());
        for (int i = 0; i < Alumnos.size(); ++i)
            EXPECT_EQ(filaAlumno(Alumnos[i]), (QVariantList{c.escritas[i], ids::obsProgresa})) << Alumnos[i];
    }
}

// The panel shows the pupil of the current row however the row changes;
// showing him stores nothing, and what the tutor then clicks and chooses
// goes to that pupil alone.
TEST_F(frmNotaMateriaFinalTest, ThePanelFollowsTheCurrentRowAndWritesOnlyIntoItsPupil)
{
    // Lengua starts with Sean.
    sql("DELETE FROM EvaluacionActa WHERE CodAlumno_MateriaDetalles=?",
        {ids::alumnoMateria(ids::alumnaLucia, ids::slotLengua)});
    sql("DELETE FROM Alumno_MateriaDetalles WHERE IDAlumno_MateriaDetalles=?",
        {ids::alumnoMateria(ids::alumnaLucia, ids::slotLengua)});
    for (int a : Alumnos)
        ponerAlumno(a, 2, ids::obsProgresa);
    struct Caso {
        const char* nombre;
        const char* desde;
        std::function<void()> cambiar;
        int alumno;
    } casos[] = {
        {"the list", "Matemáticas", [this] { elegirEnLista(ui().cboMaterias, "Lengua"); }, ids::alumnoSean},
        {"\">\"", "Matemáticas", [this] { QTest::mouseClick(ui().cmdSiguiente, Qt::LeftButton); }, ids::alumnoSean},
        {"\"<\"", "Lengua", [this] { QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton); }, ids::alumnaLucia},
        {"Up", "Lengua", [this] { QTest::keyClick(notas()->view(), Qt::Key_Up); }, ids::alumnaLucia},
        {"Down", "Matemáticas", [this] { QTest::keyClick(ui().cboObservacion, Qt::Key_Down); }, ids::alumnoSean},
        {"a click", "Matemáticas",
         [this] {
             clic(notas(), 4, 1);
             cerrarLista();
         },
         ids::alumnaMarta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
        ui().cboMaterias->setCurrentIndex(ui().cboMaterias->findText(c.desde));
        // Pablo's row made current first: he must not keep the panel.
        clic(notas(), filaDe(ids::alumnoPablo), 1);
        cerrarLista();
        ASSERT_EQ(mostrado(), ids::alumnoPablo);
        notas()->setFocus();
        c.cambiar();
        QTest::qWait(20);
        EXPECT_EQ(mostrado(), c.alumno);
        EXPECT_EQ(notas()->textMatrix(notas()->row(), 7), QString::number(c.alumno));
        EXPECT_FALSE(ui().chkPromocion->isChecked());
        EXPECT_EQ(ui().cboObservacion->currentText(), "Progresa adecuadamente");
        for (int a : Alumnos) {
            EXPECT_EQ(hoja->ColAlumnos().elemento(a).Promocion, DecisionPromocion::NoPromociona) << a;
            EXPECT_EQ(hoja->ColAlumnos().elemento(a).Observacion, ids::obsProgresa) << a;
        }

        QTest::mouseClick(ui().chkPromocion, Qt::LeftButton);
        elegirEnLista(ui().cboObservacion, "Debe mejorar su hábito de estudio");
        ui().cmdAceptar->click();
        ASSERT_FALSE(hoja->isVisible());
        for (int a : Alumnos) {
            SCOPED_TRACE(a);
            EXPECT_EQ(filaAlumno(a), a == c.alumno ? QVariantList({1, ids::obsHabitoEstudio})
                                                   : QVariantList({2, ids::obsProgresa}));
        }
        for (int a : Alumnos)
            ponerAlumno(a, 2, ids::obsProgresa);
    }
}

// A click on a pupil's name makes his row current, whichever row was
// current before: the panel then names him, and the decision and the
// observation the tutor gives there are stored for him and no other.
TEST_F(frmNotaMateriaFinalTest, AClickOnAPupilsNameGivesThePanelToHim)
{
    const QStringList textos = {Lucia, Sean, Pablo, Marta};
    for (int antes : Alumnos) {
        for (int clicado : Alumnos) {
            if (clicado == antes)
                continue;
            SCOPED_TRACE(QString("from %1, a click on %2").arg(antes).arg(clicado).toStdString());
            for (int a : Alumnos)
                ponerAlumno(a, 2, ids::obsProgresa);
            ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
            clicEnNombre(notas(), filaDe(antes), filaDe(clicado));
            EXPECT_EQ(mostrado(), clicado);
            const QString texto = textos[Alumnos.indexOf(clicado)];
            EXPECT_EQ(ui().chkPromocion->text(), "Promoción: " + texto);
            EXPECT_EQ(ui().lblNotaManual_1->text(), "Observación del tutor para el alumno: " + texto);

            QTest::mouseClick(ui().chkPromocion, Qt::LeftButton);
            elegirEnLista(ui().cboObservacion, "Debe mejorar su hábito de estudio");
            ui().cmdAceptar->click();
            ASSERT_FALSE(hoja->isVisible());
            for (int a : Alumnos)
                EXPECT_EQ(filaAlumno(a), a == clicado ? QVariantList({1, ids::obsHabitoEstudio})
                                                      : QVariantList({2, ids::obsProgresa}))
                    << a;
        }
    }
}

// Cells whose value is not the teacher's to change refuse every edit, even
// where their column's list was built for another row: every cell of a
// subject with an exceptional grade, the measure without a final grade,
// and the concept grade, which no save writes.
TEST_F(frmNotaMateriaFinalTest, LockedCellsRefuseEdits)
{
    agregarNotasObservacion();
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    const int marta = filaDe(ids::alumnaMarta); // exceptional grade in Matemáticas
    const int pablo = filaDe(ids::alumnoPablo);
    elegir(notas(), pablo, 1, "SU"); // builds column 1's list
    elegir(notas(), pablo, 5, "MT");
    elegir(notas(), pablo, 6, "Refuerzo educativo");
    for (int c : {1, 5, 6}) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(notas()->cellReadOnly(marta, c));
        clic(notas(), marta, c);
        clic(notas(), marta, c);
        EXPECT_EQ(lista(notas()), nullptr);
        QTest::keyClick(notas()->view(), Qt::Key_F2);
        QTest::keyClicks(notas()->view(), "s");
        EXPECT_EQ(lista(notas()), nullptr);
    }
    EXPECT_EQ(notas()->textMatrix(marta, 1), "MH");

    // The measure waits for a final grade; clearing the grade keeps the
    // measure and locks it again.
    const int lucia = filaDe(ids::alumnaLucia);
    clic(notas(), lucia, 6);
    EXPECT_EQ(lista(notas()), nullptr);
    elegir(notas(), lucia, 1, "BI");
    elegir(notas(), lucia, 6, "Adaptación curricular");
    elegir(notas(), lucia, 1, " ");
    clic(notas(), lucia, 6);
    EXPECT_EQ(lista(notas()), nullptr);
    ui().cmdAceptar->click();
    ASSERT_FALSE(hoja->isVisible());
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaMarta, ids::slotMatematicas)).at(0), ids::matriculaHonor);
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas)),
              (QVariantList{0, 0, AdaptacionCurricular}));
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnoPablo, ids::slotMatematicas)),
              (QVariantList{ids::suficiente, fin::obsTrabajador, RefuerzoEducativo}));

    // A teaching type whose grades have the concept's order and none the
    // final grade's shows the concept column, read only.
    sql("UPDATE TipoNota SET Orden=2 WHERE Orden=1");
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(visibles(), QList<int>({0, 2, 5, 6}));
    EXPECT_EQ(notas()->textMatrix(0, 2), "Concepto");
    for (int f = 1; f < notas()->rows(); ++f)
        EXPECT_TRUE(notas()->cellReadOnly(f, 2)) << f;
    clic(notas(), pablo, 2);
    EXPECT_EQ(lista(notas()), nullptr);
}

// The procedure and attitude columns, and the concept column beside the
// final grade, stay hidden when the kept widths come back; a dragged width
// falls back.
TEST_F(frmNotaMateriaFinalTest, HiddenColumnsStayHiddenAfterADragAndARestore)
{
    agregarNotasObservacion();
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    const QList<int> mostradas = {0, 1, 5, 6};
    ASSERT_EQ(visibles(), mostradas);
    const int ancho = notas()->colWidth(5);
    struct Paso {
        const char* nombre;
        std::function<void()> accion;
    } pasos[] = {
        {"the grid left", [this] { ui().cboMaterias->setFocus(); }},
        {"a cell entered", [this] { clic(notas(), 2, 1); }},
        {"another subject", [this] { QTest::mouseClick(ui().cmdSiguiente, Qt::LeftButton); }},
        {"back", [this] { QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton); }},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        notas()->setFocus();
        notas()->view()->horizontalHeader()->resizeSection(5, 300); // dragged wider
        p.accion();
        cerrarLista();
        EXPECT_EQ(visibles(), mostradas);
        EXPECT_EQ(notas()->colWidth(5), ancho);
        for (int c : {2, 3, 4})
            EXPECT_EQ(notas()->colWidth(c), 0) << c;
    }
}

// A work-placement module keeps its support measure through a save.
TEST_F(frmNotaMateriaFinalTest, AModulesMeasureSurvivesASave)
{
    agregarMateriaFct();
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    ASSERT_EQ(entradas(ui().cboMaterias), QStringList({"Matemáticas", "Lengua", "Formación en centros de trabajo"}));
    elegirEnLista(ui().cboMaterias, "Formación en centros de trabajo");
    EXPECT_EQ(columna(notas(), 0), QStringList({Lucia}));
    EXPECT_EQ(columna(notas(), 6), QStringList({"Adaptacion curricular"}));
    EXPECT_EQ(ofrecidas(notas(), 1, 1), QStringList({" ", "Apto", "No apto"}));
    elegir(notas(), 1, 1, "No apto");
    ui().cmdAceptar->click();
    ASSERT_FALSE(hoja->isVisible());
    EXPECT_EQ(acta(fin::filaModuloLucia), (QVariantList{ids::noApto, 0, AdaptacionCurricular}));
}

// A save that fails is rolled back and reported: the publication file is
// byte for byte as it was, and the sheet stays open with the edits, which
// the next "&Aceptar" writes.
TEST_F(frmNotaMateriaFinalTest, AFailedSaveLeavesThePublicationAsItWasAndTheSheetOpen)
{
    sql(QString("CREATE TEMP TRIGGER rechazo BEFORE UPDATE ON EvaluacionActa WHEN OLD.CodAlumno_MateriaDetalles=%1 "
                "BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END")
            .arg(ids::alumnoMateria(ids::alumnaMarta, ids::slotLengua)));
    auto huella = [this] {
        QFile f(publicacion());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    const QByteArray antes = huella();
    elegir(notas(), filaDe(ids::alumnaLucia), 1, "NT");
    QTest::mouseClick(ui().chkPromocion, Qt::LeftButton);

    ui().cmdAceptar->click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith("Error ")) << script.messages[0].text.toStdString();
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
    EXPECT_TRUE(hoja->isVisible());
    EXPECT_TRUE(hoja->isEnabled());
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(notas()->textMatrix(filaDe(ids::alumnaLucia), 1), "NT");

    sql("DROP TRIGGER rechazo");
    ui().cmdAceptar->click();
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas)).at(0), ids::notable);
    EXPECT_EQ(filaAlumno(ids::alumnaLucia).at(0), 1);
}

// Nothing to grade says so with 6191 and opens no sheet: no pupil, no
// subject, no staff record.
TEST_F(frmNotaMateriaFinalTest, NothingToGradeSaysSo)
{
    struct Caso {
        const char* nombre;
        const char* preparar;
        int usuario;
    } casos[] = {
        {"no pupil", "DELETE FROM Alumno WHERE codSeccion=1", ids::usuarioTutora},
        {"no subject", "DELETE FROM Alumno_MateriaDetalles", ids::usuarioTutora},
        {"no staff record", "UPDATE Personal SET CodUsuario=999 WHERE IDPersonal=12", ids::usuarioProfesor},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        conNotas().begin();
        sql(c.preparar);
        EXPECT_FALSE(abrir(eleccion(c.usuario)));
        conNotas().rollback();
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text, "La sección seleccionada no tiene alumnos o materias que evaluar");
        EXPECT_EQ(script.messages[0].icon(), plat::sys::Information);
        EXPECT_EQ(script.messages[0].title, "Aplicación Brumel");
    }
}

// A damaged row is left out and reported once, by subject as by pupil;
// the rest of the sheet shows.
TEST_F(frmNotaMateriaFinalTest, DamagedRowsAreReportedOnceInBothFinalSheets)
{
    struct Caso {
        const char* nombre;
        std::function<void()> danar;
        QStringList pupilos;     // the pupils listed by pupil
        QStringList matematicas; // the pupils of Matemáticas by subject
    } casos[] = {
        {"a pupil without his evaluation row",
         [] {
             sql("DELETE FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=?",
                 {ids::alumnoPablo, ids::evaluacionFinal});
         },
         {Lucia, Sean, Marta}, {Lucia, Sean, Marta}},
        {"a subject row without kind",
         [] {
             sql("UPDATE MateriaDetalles SET CodTipoMateria=99 WHERE IDMateriaDetalles=?", {ids::mdMatematicasA});
         },
         {Lucia, Sean, Pablo, Marta}, {}},
        {"a subject twice",
         [] {
             sql("INSERT INTO Alumno_MateriaDetalles VALUES (199, ?, ?, 0, 0, 9, 0, 0, 0)",
                 {ids::alumnaLucia, ids::mdMatematicasA});
             sql("INSERT INTO EvaluacionActa VALUES (1996, 199, ?, -1, ?, 0, 0)",
                 {ids::evaluacionFinal, ids::sobresaliente});
         },
         {Lucia, Sean, Pablo, Marta}, {Lucia, Sean, Pablo, Marta}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        conNotas().begin();
        c.danar();
        script.messages.clear();
        ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
        if (c.matematicas.isEmpty()) {
            EXPECT_EQ(entradas(ui().cboMaterias), QStringList({"Lengua"}));
        } else {
            EXPECT_EQ(ui().cboMaterias->currentText(), "Matemáticas");
            EXPECT_EQ(columna(notas(), 0), c.matematicas);
            EXPECT_NE(columna(notas(), 1).value(0), "SB");
        }
        hoja.reset();

        frmNotaManualFinal porAlumno(eleccion(ids::usuarioTutora));
        porAlumno.setTitulo("2º ESO A");
        EXPECT_TRUE(porAlumno.Cargar());
        EXPECT_EQ(entradas(porAlumno.ui()->cboAlumnos), c.pupilos);
        conNotas().rollback();

        ASSERT_EQ(script.messages.size(), 2u);
        for (const auto& m : script.messages) {
            EXPECT_EQ(m.text, "La publicación está dañada: lo que no se ha podido leer de ella no se muestra.");
            EXPECT_EQ(m.icon(), plat::sys::Exclamation);
        }
    }
}

using HojaMateriaFinalDesdeSeleccionTest = PruebaFinalDesdeSeleccion<frmNotaMateria1>;

// "Siguiente >" on a final evaluation opens the final sheet by subject;
// what it saves is there when it opens again, and in the sheet by pupil.
TEST_F(HojaMateriaFinalDesdeSeleccionTest, TheFinalEvaluationOpensTheFinalSheetBySubject)
{
    abrir(ids::usuarioTutora);
    auto siguiente = [&](QWidget*) {
        ventana->ui()->cmdNotaManual1_0->click();
        return 0;
    };
    GuionModal guion({
        siguiente,
        [&](QWidget* w) {
            auto* hoja = como<frmNotaMateriaFinal>(w);
            if (!hoja)
                return 0;
            EXPECT_FALSE(ventana->isVisible());
            QTest::mouseClick(hoja->ui()->cmdSiguiente, Qt::LeftButton); // Lengua
            elegir(hoja->ui()->qfgNotasAlumno, 2, 1, "SB");
            QTest::mouseClick(hoja->ui()->chkPromocion, Qt::LeftButton);
            QTest::mouseClick(hoja->ui()->cmdAceptar, Qt::LeftButton);
            return 0;
        },
        siguiente,
        [&](QWidget* w) {
            auto* hoja = como<frmNotaMateriaFinal>(w);
            if (!hoja)
                return 0;
            QTest::mouseClick(hoja->ui()->cmdSiguiente, Qt::LeftButton);
            EXPECT_EQ(hoja->ui()->qfgNotasAlumno->textMatrix(2, 1), "SB");
            clic(hoja->ui()->qfgNotasAlumno, 2, 1);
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
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnoSean, ids::slotLengua)).at(0), ids::sobresaliente);
    EXPECT_EQ(filaAlumno(ids::alumnoSean).at(0), 1);
}
