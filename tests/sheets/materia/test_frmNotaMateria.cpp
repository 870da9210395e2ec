/*
 * Tests of the per-subject grade sheet, run against a demo publication through the
 * PruebaHojaOrdinaria fixture. Each test changes the publication's tables first with sql or
 * quitarFila, then opens the sheet with abrir so it loads those rows. It then picks an entry of
 * the subject list, edits grid cells or the pupil page "Tutor", and checks the grid, the pupil the
 * page shows, the messages in script, or the rows the save wrote. The anonymous-namespace helpers
 * build row ids and expectations. The fixture's methods read the open sheet's widgets.
 */
#include "PruebaHojaOrdinaria.h"

#include "frmNotaMateria.h"
#include "frmNotaMateria1.h"
#include "frmNotaMateriaFinal.h"
#include "frmSeleccion.h"
#include "ui_VentanaSeleccion.h"
#include "ui_frmNotaMateria.h"
#include "ui_frmNotaMateriaFinal.h"
#include "ui_frmSeleccion.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

using namespace brumel;
using namespace rejilla;

namespace {

// The entries of the subject list of the demo section, as the teacher sees them.
const QString Matematicas = "Matemáticas";
// Objective entries carry five leading spaces, the indent under their subject in the list;
// findText and the list comparisons match exactly, so the spaces belong to each expected text.
const QString Ecuaciones = "     Resuelve ecuaciones de primer grado";
const QString Fracciones = "     Opera con fracciones";
const QString Lengua = "Lengua";
const QString Comprension = "     Comprende textos escritos";
const QString Expresion = "     Se expresa por escrito con corrección";

// A grid row names the pupil by roll number, padding and "surname, name". A two-digit roll number
// gets a single space, as the "12 " text in the objectives test shows, against three spaces after
// "7".
const QString Lucia = "1   Fernández Gil, Lucía";
const QString Sean = "2   O'Donnell Ruiz, Sean";
const QString Pablo = "3   Navarro Pérez, Pablo";
const QString Marta = "4   Sánchez Ortega, Marta";

// The id of the pupil's Alumno_MateriaDetalles row for a slot, from ids::alumnoMateria. Evaluacion
// refers to the same id through CodAlumno_MateriaDetalles, so one value keys both tables in these
// tests.
int fila(int alumno, int slot) { return ids::alumnoMateria(alumno, slot); }

// Removes a pupil's row of an objective (or subject) in the first
// evaluation, with its grade row.
void quitarFila(int alumno, int slot)
{
    // A free function, so it takes the connection from the denBrumel instance rather than from the
    // fixture.
    plat::db::Connection& db = brumel::denBrumel::instancia().conNotas();
    // The grade row goes first, so that no Evaluacion row is left pointing at a detail row that no
    // longer exists.
    db.execute("DELETE FROM Evaluacion WHERE CodAlumno_MateriaDetalles=?", {fila(alumno, slot)});
    db.execute("DELETE FROM Alumno_MateriaDetalles WHERE IDAlumno_MateriaDetalles=?", {fila(alumno, slot)});
}

// Expectations are compared through this text, so a NULL column shows as "Null" and is not
// confused with an empty string.
QString texto(const QVariant& v) { return v.isNull() ? QStringLiteral("Null") : v.toString(); }

// A row of the publication as a test expects it after a save.
struct Esperado {
    // Labels the expectation in the failure output; leer runs only when called, after the save, so
    // it reads the publication as the save left it.
    QString que;
    std::function<QVariant()> leer;
    QVariant valor;
};

} // namespace

// Fixture over the ordinary sheet. It adds lookups by list text and pupil id, panel input, and a
// textual snapshot of the tables a save writes.
class frmNotaMateriaTest : public PruebaHojaOrdinaria<frmNotaMateria> {
protected:
    // Chooses an entry of the subject list from code, as the tests' starting point.
    void entrada(const QString& texto)
    {
        // An ASSERT inside a void helper returns only from the helper. A missing entry fails the
        // test but leaves the current entry as it was, and the caller goes on.
        const int i = ui().cboMaterias->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        ui().cboMaterias->setCurrentIndex(i);
    }
    // The grid's row of a pupil; 0 when he has none.
    int filaDe(int idAlumno)
    {
        // Row 0 is the header, so pupil rows start at 1. Column 6 holds the pupil id as text; the
        // first test reads "1".."4" there. The 0 returned for an absent pupil is therefore never a
        // pupil row.
        for (int f = 1; f < notas()->rows(); ++f)
            if (notas()->textMatrix(f, 6) == QString::number(idAlumno))
                return f;
        return 0;
    }
    // 0 stands for "no pupil shown", so a test can compare against an id without dereferencing a
    // null pointer.
    int mostrado() { return panelAlumno().Mostrado() ? panelAlumno().Mostrado()->IDAlumno : 0; }
    // Types into a box of the panel, replacing what it shows.
    void teclear(QLineEdit* caja, const QString& texto)
    {
        // Focus and selectAll come first so the typed text replaces the box's content instead of
        // being added to it. keyClicks sends one key event per character, as typing would.
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }
    QList<int> ocultas()
    {
        QList<int> l;
        for (int c = 0; c < notas()->cols(); ++c)
            if (notas()->view()->isColumnHidden(c))
                l << c;
        return l;
    }
    // The rows a save may write, as text, to tell whether anything changed.
    static QString instantanea()
    {
        // Every row of the three tables, fields joined by commas and rows ended by newlines. The
        // ORDER BY keeps the row order fixed, so two snapshots are equal exactly when no stored
        // value changed.
        QString t;
        for (const char* consulta :
             {"SELECT * FROM Evaluacion ORDER BY IDEvaluacion", "SELECT * FROM Alumno_NumEvaluacion ORDER BY 1",
              "SELECT * FROM Alumno_MateriaDetalles ORDER BY 1"}) {
            plat::db::Recordset rs = conNotas().execute(consulta);
            for (; !rs.eof(); rs.moveNext())
                for (int c = 0; c < rs.fieldCount(); ++c)
                    t += rs.value(c).toString() + QLatin1Char(c + 1 < rs.fieldCount() ? ',' : '\n');
        }
        return t;
    }
};

// The tutor's sheet: every subject of the section's pupils followed by its
// objectives; the grid lists the pupils who take the entry chosen; the
// first is current and the page "Tutor" shows him.
TEST_F(frmNotaMateriaTest, ListsTheSubjectsAndGradesThePupilsWhoTakeTheOneChosen)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    // The title joins the stage, the course, the section and the evaluation names read from the
    // publication.
    EXPECT_EQ(hoja->windowTitle(),
              "Introducción de Notas Educación Secundaria Obligatoria 2º ESO 2º ESO A - Evaluación 1ª Evaluación");
    EXPECT_EQ(ui().lblNotaManual_0->text(), "Materia:");
    EXPECT_EQ(entradas(ui().cboMaterias),
              QStringList({Matematicas, Ecuaciones, Fracciones, Lengua, Comprension, Expresion}));
    EXPECT_EQ(ui().cboMaterias->currentIndex(), 0);
    // A tutor gets two pages; the second is the pupil page. The test of a teacher who is not the
    // tutor expects one.
    EXPECT_EQ(ui().tabNotaManual->count(), 2);
    EXPECT_EQ(ui().tabNotaManual->tabText(1), "Tutor");
    EXPECT_TRUE(script.messages.empty());

    // Only three headers are expected, while column 4 holds the attitude and column 6 the pupil
    // id. The columns-hidden test shows 2, 3, 5 and 6 hidden.
    EXPECT_EQ(cabeceras(notas()), QStringList({"Orden en Sección / Alumno", "Nota", "Actitud"}));
    EXPECT_EQ(columna(notas(), 0), QStringList({Lucia, Sean, Pablo, Marta}));
    EXPECT_EQ(columna(notas(), 1), QStringList({"BI", "IN", "SU", "SB"}));
    EXPECT_EQ(columna(notas(), 4), QStringList({"Buena", "Mejorable", "Buena", "Buena"}));
    EXPECT_EQ(columna(notas(), 6), QStringList({"1", "2", "3", "4"}));
    // The texts fit their column.
    const QFontMetrics medidas(notas()->view()->font());
    // Widths are measured with the grid's own font, so the check holds whatever font the platform
    // uses.
    EXPECT_GE(notas()->view()->columnWidth(0), medidas.horizontalAdvance("Orden en Sección / Alumno"));
    EXPECT_GE(notas()->view()->columnWidth(0), medidas.horizontalAdvance(Sean));
    EXPECT_GE(ui().cboMaterias->view()->minimumWidth(), ui().cboMaterias->fontMetrics().horizontalAdvance(Expresion));

    // Row 1 is the first pupil row. It is current on opening, which is why the page "Tutor" shows
    // the first pupil.
    EXPECT_EQ(notas()->row(), 1);
    EXPECT_EQ(mostrado(), ids::alumnaLucia);
    EXPECT_EQ(panel().fraNotaTutor_0->title(), "Notas y observaciones del alumno: " + Lucia);
    EXPECT_EQ(panel().txtAusencias->text(), "0");
    EXPECT_EQ(columna(valores(), 0), QStringList({"Puntualidad", "Participación en clase"}));

    // Marta's Matemáticas has an exceptional grade: locked, with its objectives.
    EXPECT_TRUE(notas()->cellReadOnly(4, 1));
    EXPECT_FALSE(notas()->cellReadOnly(3, 1));
    EXPECT_EQ(ofrecidas(notas(), 3, 1), QStringList({" ", "BI", "IN", "NT", "SB", "SU"}));
    // On an objective, column 1 shows achievement texts instead of grade codes. The fourth pupil's
    // row stays read-only, because the lock of an exceptional subject grade reaches its
    // objectives.
    entrada(Fracciones);
    EXPECT_EQ(columna(notas(), 1), QStringList({"Conseguido", "No conseguido", "Conseguido", "Conseguido"}));
    EXPECT_TRUE(notas()->cellReadOnly(4, 1));
    EXPECT_EQ(ofrecidas(notas(), 2, 1), QStringList({" ", "Conseguido", "No conseguido"}));
}

// Objectives follow their subject, found under whichever pupil; one held
// under two subjects is listed once; an objective lists only the pupils
// who hold it; rows name the pupil by roll number and name.
TEST_F(frmNotaMateriaTest, ObjectivesFollowTheirSubjectAndListOnlyThePupilsWhoHoldThem)
{
    // The third pupil loses Fracciones, so that objective lists the others only.
    quitarFila(ids::alumnoPablo, ids::slotFracciones1);
    // Sean also holds Ecuaciones under Lengua.
    const int otraEcuaciones = fila(ids::alumnoSean, 30);
    sql("INSERT INTO Alumno_MateriaDetalles VALUES (?,?,?,?,1,3,-1,-1,0)",
        {otraEcuaciones, ids::alumnoSean, ids::mdEcuacionesA, ids::mdLenguaA});
    // As with the other rows these tests insert, the grade row id is the detail row id times ten
    // plus one.
    sql("INSERT INTO Evaluacion VALUES (?,?,1,0,0,0,0,0,0,0,0,0,0,0,0,-1)", {otraEcuaciones * 10 + 1, otraEcuaciones});
    // Marta, the last pupil listed, alone holds an objective of Matemáticas.
    const int mdGraficas = 41, graficas = fila(ids::alumnaMarta, 31);
    sql("INSERT INTO MateriaDetalles VALUES (?,113,?,?,0,?)",
        {mdGraficas, ids::seccion2EsoA, ids::personalProfesor, ids::tipoObjetivosEso});
    sql("INSERT INTO Alumno_Materia VALUES (?,?,?,'Interpreta gráficas',1,2)",
        {ids::alumnaMarta, mdGraficas, ids::mdMatematicasA});
    sql("INSERT INTO Alumno_MateriaDetalles VALUES (?,?,?,?,1,3,-1,-1,0)",
        {graficas, ids::alumnaMarta, mdGraficas, ids::mdMatematicasA});
    sql("INSERT INTO Evaluacion VALUES (?,?,1,-1,?,0,0,0,0,0,0,0,0,0,0,-1)", {graficas * 10 + 1, graficas, ids::conseguido});
    // Rows sort by OrdenSeccion. With 7 and 12 given to the first two pupils, and the other two
    // shown as 3 and 4, the grid order becomes 3, 4, 7, 12.
    sql("UPDATE Alumno SET OrdenSeccion=7 WHERE IDAlumno=?", {ids::alumnaLucia});
    sql("UPDATE Alumno SET OrdenSeccion=12 WHERE IDAlumno=?", {ids::alumnoSean});

    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    // The new objective is listed under Matemáticas although only the last pupil holds it.
    // Ecuaciones is listed once although the second pupil holds it under two subjects.
    EXPECT_EQ(entradas(ui().cboMaterias), QStringList({Matematicas, Ecuaciones, Fracciones, "     Interpreta gráficas",
                                                       Lengua, Comprension, Expresion}));
    const QString lucia = "7   Fernández Gil, Lucía", sean = "12 O'Donnell Ruiz, Sean";
    EXPECT_EQ(columna(notas(), 0), QStringList({Pablo, Marta, lucia, sean}));
    entrada(Fracciones);
    // Three rows remain. The fourth pupil is now first, so the page "Tutor" follows the first row
    // to him.
    EXPECT_EQ(columna(notas(), 0), QStringList({Marta, lucia, sean}));
    EXPECT_EQ(mostrado(), ids::alumnaMarta);
    entrada("     Interpreta gráficas");
    EXPECT_EQ(columna(notas(), 0), QStringList({Marta}));
    EXPECT_EQ(columna(notas(), 1), QStringList({"Conseguido"}));
    entrada(Comprension);
    EXPECT_EQ(columna(notas(), 0), QStringList({Pablo, Marta, lucia, sean}));
}

// The grade columns are the teaching type's grade kinds under the
// publication's names; a kind it lacks, and the key, stay hidden whenever
// the widths come back.
TEST_F(frmNotaMateriaTest, ColumnsOfMissingGradeKindsStayHiddenWhenWidthsComeBack)
{
    // Headers take the grade kind names from TipoNota, so the renamed kind shows under its new
    // name.
    sql("UPDATE TipoNota SET Nombre='Comportamiento' WHERE IDTipoNota=?", {ids::tipoNotaActitud});
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(cabeceras(notas()), QStringList({"Orden en Sección / Alumno", "Nota", "Comportamiento"}));
    // Column 6 is the pupil id key; the rest are grade kinds this teaching type lacks.
    const QList<int> sinTipo{2, 3, 5, 6};
    EXPECT_EQ(ocultas(), sinTipo);
    // Column 1's width on opening; every step below must bring it back.
    const int ancho = notas()->colWidth(1);

    // A drag to 300 pixels before each step. The step passes only if the sheet restores both the
    // width and the hidden columns.
    notas()->view()->horizontalHeader()->resizeSection(1, 300); // dragged wider
    struct Paso {
        const char* nombre;
        std::function<void()> accion;
    } pasos[] = {
        {"a cell entered", [this] { clic(notas(), 2, 4); }},
        {"another entry", [this] { QTest::keyClick(notas()->view(), Qt::Key_Down); }},
        {"the grid left", [this] { ui().cboMaterias->setFocus(); }},
        {"an objective", [this] { entrada(Fracciones); }},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        // A cell click can leave a drop-down open. Escape closes it so the next step's keys reach
        // the grid.
        if (QComboBox* l = lista(notas()))
            QTest::keyClick(l->view(), Qt::Key_Escape);
        p.accion();
        // Gives the event loop time to process pending events before the columns are checked.
        QTest::qWait(20);
        EXPECT_EQ(ocultas(), sinTipo);
        EXPECT_EQ(notas()->colWidth(1), ancho);
        notas()->view()->horizontalHeader()->resizeSection(1, 300);
    }
}

// Recovery entry lists what is being recovered and shows and edits the
// recovery grades; the observation and absences are not offered.
TEST_F(frmNotaMateriaTest, RecoveryEntryShowsTheRecoveryGrades)
{
    // The second pupil's Matemáticas gets a recovery grade, shown as "SU" in the recovery grid.
    sql("UPDATE Evaluacion SET CodNotaR=? WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
        {ids::suficiente, fila(ids::alumnoSean, ids::slotMatematicas)});
    // Pablo passes Matemáticas, which is in recovery with an objective in recovery.
    sql("UPDATE Evaluacion SET Recuperacion=1 WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
        {fila(ids::alumnoPablo, ids::slotMatematicas)});
    sql("UPDATE Evaluacion SET Recuperacion=2, CodNotaR=? WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
        {ids::noConseguido, fila(ids::alumnoPablo, ids::slotFracciones1)});

    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora, ids::seccion2EsoA, ids::evaluacion1, true)));
    EXPECT_EQ(entradas(ui().cboMaterias), QStringList({Matematicas, Fracciones}));
    EXPECT_EQ(columna(notas(), 0), QStringList({Sean, Pablo}));
    // The third pupil's cell is empty: his Matemáticas row has no recovery grade set.
    EXPECT_EQ(columna(notas(), 1), QStringList({"SU", ""}));
    EXPECT_TRUE(panel().fraObservacion_0->isHidden());
    EXPECT_TRUE(panel().fraAusencia_0->isHidden());

    entrada(Fracciones);
    EXPECT_EQ(columna(notas(), 0), QStringList({Pablo}));
    EXPECT_EQ(columna(notas(), 1), QStringList({"No conseguido"}));
    // A recovery edit sets both NotaR and Nota of the objective in the model, as the next two
    // checks show.
    elegir(notas(), 1, 1, "Conseguido");
    const cObjetivo& objetivo =
        alumno(ids::alumnoPablo).Materias().elemento(ids::matematicas).Objetivos().elemento(ids::objetivoFracciones);
    EXPECT_EQ(objetivo.NotaR, ids::conseguido);
    EXPECT_EQ(objetivo.Nota, ids::conseguido);
    EXPECT_TRUE(panel().fraAusencia_0->isHidden());
}

// A teacher who is not the section's tutor grades the pupils who take his
// subjects, those subjects only, and has no page "Tutor".
TEST_F(frmNotaMateriaTest, ATeacherWhoIsNotTheTutorGradesHisSubjectsOnly)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioProfesor)));
    EXPECT_EQ(entradas(ui().cboMaterias), QStringList({Matematicas, Ecuaciones, Fracciones}));
    // No pupil page without tutorship, so a click on a row shows no pupil.
    EXPECT_EQ(ui().tabNotaManual->count(), 1);
    EXPECT_EQ(columna(notas(), 0), QStringList({Lucia, Sean, Pablo, Marta}));
    clic(notas(), 3, 1);
    EXPECT_EQ(panelAlumno().Mostrado(), nullptr);

    // In the section he tutors the tutora teaches Lengua only.
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora, ids::seccion2EsoB)));
    // The tutora tutors seccion2EsoB but teaches Lengua alone there. The list holds that subject
    // only, and the grid holds the section's two pupils.
    EXPECT_EQ(entradas(ui().cboMaterias), QStringList({Lengua}));
    EXPECT_EQ(columna(notas(), 0), QStringList({"1   Romero Castro, Hugo", "2   Torres Molina, Elena"}));
}

// Nothing to grade: the message, and no sheet.
TEST_F(frmNotaMateriaTest, NothingToGradeSaysSo)
{
    // The publication is not rebuilt between cases. Each preparar stays in effect for the cases
    // after it, so their order matters.
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        EleccionNotas eleccion;
    } casos[] = {
        {"a teacher the publication does not know", [] {}, eleccion(999)},
        {"a section without pupils", [] {}, eleccion(ids::usuarioProfesor, ids::seccion1EsoA)},
        {"nothing to recover",
         [] { sql("UPDATE Evaluacion SET CodNota=? WHERE CodAlumno_MateriaDetalles=?",
                  {ids::suficiente, fila(ids::alumnoSean, ids::slotMatematicas)}); },
         eleccion(ids::usuarioTutora, ids::seccion2EsoA, ids::evaluacion1, true)},
        {"pupils with values but no subject",
         [] { sql("DELETE FROM Alumno_MateriaDetalles WHERE CodMateriaDetalles NOT IN (?,?)",
                  {ids::mdPuntualidadA, ids::mdParticipacionA}); },
         eleccion(ids::usuarioTutora)},
    };
    // script.messages is cleared before each case, so esperarSinAlumnos sees only this case's
    // message.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        c.preparar();
        EXPECT_FALSE(abrir(c.eleccion));
        esperarSinAlumnos();
    }
}

// A damaged publication is reported once; what can be read is shown.
TEST_F(frmNotaMateriaTest, ADamagedPublicationIsReportedOnce)
{
    // Without his Alumno_NumEvaluacion row the third pupil is dropped from the grid. Without its
    // Alumno_Materia row Expresión is dropped from the list. Both faults together give one
    // exclamation message.
    sql("DELETE FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=1", {ids::alumnoPablo});
    sql("DELETE FROM Alumno_Materia WHERE CodMateriaDetalles=?", {ids::mdExpresionA});
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Exclamation);
    EXPECT_EQ(columna(notas(), 0), QStringList({Lucia, Sean, Marta}));
    EXPECT_EQ(entradas(ui().cboMaterias), QStringList({Matematicas, Ecuaciones, Fracciones, Lengua, Comprension}));
}

// The page "Tutor" shows the pupil of the current row, however the row
// changes, and what the teacher edits there goes to that pupil alone.
TEST_F(frmNotaMateriaTest, ThePupilPageFollowsTheCurrentRowAndWritesOnlyIntoIt)
{
    // Fracciones starts with Sean, Comprensión with Pablo; Comprensión,
    // first met under Pablo, the third pupil, now follows Expresión.
    quitarFila(ids::alumnaLucia, ids::slotFracciones1);
    // These removals decide which pupil comes first in each entry, and so which pupil each change
    // of row lands on.
    quitarFila(ids::alumnaLucia, ids::slotComprension1);
    quitarFila(ids::alumnoSean, ids::slotComprension1);
    // desde is the entry opened first, cambiar moves the current row, and alumno and texto are the
    // pupil the page must then show.
    struct Caso {
        const char* nombre;
        QString desde;
        std::function<void()> cambiar;
        int alumno;
        QString texto;
    } casos[] = {
        {"the list", Matematicas, [this] { elegirEnLista(ui().cboMaterias, Fracciones); }, ids::alumnoSean, Sean},
        {"\">\"", Ecuaciones, [this] { QTest::mouseClick(ui().cmdSiguiente, Qt::LeftButton); }, ids::alumnoSean,
         Sean},
        {"\"<\"", Lengua, [this] { QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton); }, ids::alumnoSean, Sean},
        {"Up", Lengua, [this] { QTest::keyClick(ui().cboMaterias, Qt::Key_Up); }, ids::alumnoSean, Sean},
        {"Down", Expresion, [this] { QTest::keyClick(notas()->view(), Qt::Key_Down); }, ids::alumnoPablo, Pablo},
        {"a click", Matematicas,
         [this] {
             clic(notas(), 4, 4);
             if (QComboBox* l = lista(notas()))
                 QTest::keyClick(l->view(), Qt::Key_Escape);
         },
         ids::alumnaMarta, Marta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Reopening for each case drops the unsaved edits of the case before.
        ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
        entrada(c.desde);
        ASSERT_EQ(mostrado(), ids::alumnaLucia);
        // The grid page is shown and the grid focused, so the key and click changes act on the
        // grid.
        ui().tabNotaManual->setCurrentIndex(0);
        notas()->setFocus();
        c.cambiar();
        QTest::qWait(20);
        EXPECT_EQ(mostrado(), c.alumno);
        EXPECT_EQ(panel().fraNotaTutor_0->title(), "Notas y observaciones del alumno: " + c.texto);

        ui().tabNotaManual->setCurrentIndex(1);
        // Row 2 of the values grid is Participación, as listed on opening, which is why the check
        // below reads valorParticipacion.
        elegir(valores(), 2, 1, "Poco adecuado");
        elegirEnLista(panel().cboObservacion, "Debe mejorar su hábito de estudio");
        teclear(panel().txtAusencias, "9");
        // Focus leaves the absences box before the model is read.
        ui().cboMaterias->setFocus();

        // Only the shown pupil gets the edits. Every other pupil must keep his stored values: the
        // first pupil's observation obsProgresa, the second pupil's 3 absences, and 0 for the
        // rest.
        for (int id : {ids::alumnaLucia, ids::alumnoSean, ids::alumnoPablo, ids::alumnaMarta}) {
            SCOPED_TRACE(id);
            const bool suyo = id == c.alumno;
            const cAlumno& a = alumno(id);
            EXPECT_EQ(a.Valores().elemento(ids::valorParticipacion).Nota, suyo ? ids::pocoAdecuado : ids::adecuado);
            EXPECT_EQ(a.Observacion, suyo                      ? ids::obsHabitoEstudio
                                     : id == ids::alumnaLucia ? ids::obsProgresa
                                                               : 0);
            EXPECT_EQ(a.Ausencias, suyo ? 9 : id == ids::alumnoSean ? 3 : 0);
        }
    }
}

// A click on a pupil's name makes his row current, whichever row was
// current before: the page "Tutor" then shows him, and the observation and
// absences entered there are stored for him and no other.
TEST_F(frmNotaMateriaTest, AClickOnAPupilsNameGivesThePupilPageToHim)
{
    // Every ordered pair of distinct pupils is tried: 4 × 3 = 12 runs, each opening the sheet
    // anew.
    const QList<int> alumnos = {ids::alumnaLucia, ids::alumnoSean, ids::alumnoPablo, ids::alumnaMarta};
    const QStringList textos = {Lucia, Sean, Pablo, Marta};
    // A pupil's observation and absences in the first evaluation.
    const auto fila = [](int id) {
        plat::db::Recordset rs = conNotas().execute(
            "SELECT CodNotaObservacion, Ausencias FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=1",
            {id});
        return QVariantList{rs.value(0).toInt(), rs.value(1).toInt()};
    };
    QList<QVariantList> guardadas;
    for (int id : alumnos)
        guardadas << fila(id);
    for (int antes : alumnos) {
        for (int clicado : alumnos) {
            if (clicado == antes)
                continue;
            SCOPED_TRACE(QString("from %1, a click on %2").arg(antes).arg(clicado).toStdString());
            ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
            entrada(Matematicas);
            // The click starts from the row of `antes`, so the row current before the click varies
            // as well as the row clicked.
            clicEnNombre(notas(), filaDe(antes), filaDe(clicado));
            EXPECT_EQ(mostrado(), clicado);
            EXPECT_EQ(panel().fraNotaTutor_0->title(),
                      "Notas y observaciones del alumno: " + textos[alumnos.indexOf(clicado)]);

            ui().tabNotaManual->setCurrentIndex(1);
            elegirEnLista(panel().cboObservacion, "Debe mejorar su hábito de estudio");
            teclear(panel().txtAusencias, "9");
            // Aceptar saves and closes. The publication rows are then read to prove the edits went
            // to the clicked pupil alone.
            ui().cmdAceptar->click();
            ASSERT_EQ(hoja->result(), QDialog::Accepted);
            for (int i = 0; i < alumnos.size(); ++i) {
                EXPECT_EQ(fila(alumnos[i]), alumnos[i] == clicado ? QVariantList({ids::obsHabitoEstudio, 9})
                                                                  : guardadas[i])
                    << alumnos[i];
                // Each pupil's row is put back to its stored values, so the next run starts from
                // the same publication.
                sql("UPDATE Alumno_NumEvaluacion SET CodNotaObservacion=?, Ausencias=? WHERE CodAlumno=? AND "
                    "CodNumEvaluacion=1",
                    {guardadas[i][0], guardadas[i][1], alumnos[i]});
            }
        }
    }
}

// "&Aceptar" writes what the teacher entered, and only that, into the
// publication; a statement that fails leaves the publication as it was and
// the sheet open with the edits, which a second "&Aceptar" writes.
TEST_F(frmNotaMateriaTest, AceptarWritesEveryPupilOrNothing)
{
    // Reads one column of a pupil's grade row through the evaluacion helper when the expectation
    // is checked.
    const auto nota = [](int alumno, int slot, const char* columna, QVariant valor) {
        return Esperado{QString("%1 of %2").arg(columna).arg(fila(alumno, slot)),
                        [=] { return evaluacion(fila(alumno, slot), columna); }, valor};
    };
    // Reads one column of the pupil's Alumno_NumEvaluacion row for evaluation 1.
    const auto figura = [](int alumno, const char* columna, QVariant valor) {
        return Esperado{QString("%1 of pupil %2").arg(columna).arg(alumno),
                        [=] {
                            return leer(QString("SELECT %1 FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND "
                                                "CodNumEvaluacion=1")
                                            .arg(columna),
                                        {alumno});
                        },
                        valor};
    };
    // Counts the detail rows of objective `md` that the save created for the pupil in evaluation
    // 2.
    const auto llevadas = [](int alumno, int md, int n) {
        return Esperado{QString("rows of %1 carried for pupil %2").arg(md).arg(alumno),
                        [=] {
                            return QVariant(contar("Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetalles=? "
                                                   "AND CodNumEvaluacion=?",
                                                   {alumno, md, ids::evaluacion2}));
                        },
                        n};
    };
    // A work-placement module of Lucía's, graded where this sheet never reads it.
    const int mdModulo = 30, modulo = fila(ids::alumnaLucia, 5);
    const auto conModulo = [=] {
        sql("INSERT INTO MateriaDetalles VALUES (?,50,?,?,0,?)",
            {mdModulo, ids::seccion2EsoA, ids::personalTutora, ids::tipoFinalEso});
        sql("INSERT INTO Alumno_Materia VALUES (?,?,0,'Formación en centros de trabajo',0,4)",
            {ids::alumnaLucia, mdModulo});
        sql("INSERT INTO Alumno_MateriaDetalles VALUES (?,?,?,0,0,5,-1,-1,0)", {modulo, ids::alumnaLucia, mdModulo});
        sql("INSERT INTO Evaluacion VALUES (?,?,1,-1,?,0,0,0,0,0,0,0,0,0,0,-1)", {modulo * 10 + 1, modulo, ids::apto});
    };
    // A temporary trigger aborts any update of the chosen grade row. Every case that uses it drops
    // it by its name, falla, after the failing click.
    const auto bloquear = [](int alumno, int slot) {
        sql(QString("CREATE TEMP TRIGGER falla BEFORE UPDATE ON Evaluacion WHEN OLD.CodAlumno_MateriaDetalles=%1 BEGIN "
                    "SELECT RAISE(ABORT, 'bloqueada'); END")
                .arg(fila(alumno, slot)));
    };
    // Picks the entry, then the grade in column 1 of the pupil's row, found by id because rows
    // shift between entries.
    const auto en = [this](const QString& texto, int alumno, int columna, const QString& nota) {
        entrada(texto);
        elegir(notas(), filaDe(alumno), columna, nota);
    };
    // Lucía's punctuality passes and is in recovery: a save of the values moves it to state 1.
    const auto valorEnRecuperacion = [] {
        sql("UPDATE MateriaDetalles SET CodPersonal=? WHERE IDMateriaDetalles=?",
            {ids::personalProfesor, ids::mdPuntualidadA});
        sql("UPDATE Evaluacion SET Recuperacion=2 WHERE CodAlumno_MateriaDetalles=?",
            {fila(ids::alumnaLucia, ids::slotPuntualidad)});
    };

    using namespace ids;
    struct Caso {
        const char* nombre;
        int usuario;
        bool recuperacion;
        std::function<void()> preparar;
        std::function<void()> editar;
        bool falla;
        std::vector<Esperado> esperado;
    } casos[] = {
        {"tutor: two pupils' grades in a subject, and the values", usuarioTutora, false, valorEnRecuperacion,
         [&] {
             // The second pupil's Lengua is left as stored. The expectations check that his row
             // still reads suficiente after the save.
             en(Lengua, alumnaLucia, 1, "SB");
             en(Lengua, alumnoPablo, 1, "IN");
         },
         false,
         {nota(alumnaLucia, slotLengua, "CodNota", sobresaliente), nota(alumnoPablo, slotLengua, "CodNota", insuficiente),
          nota(alumnoPablo, slotLengua, "Recuperacion", 0), nota(alumnoSean, slotLengua, "CodNota", suficiente),
          nota(alumnaLucia, slotPuntualidad, "Recuperacion", 1)}},
        {"not the tutor: two pupils' grades in a subject, no values", usuarioProfesor, false, valorEnRecuperacion,
         [&] {
             en(Matematicas, alumnaLucia, 1, "SB");
             en(Matematicas, alumnoPablo, 1, "IN");
         },
         false,
         {nota(alumnaLucia, slotMatematicas, "CodNota", sobresaliente),
          nota(alumnoPablo, slotMatematicas, "CodNota", insuficiente),
          nota(alumnaLucia, slotPuntualidad, "Recuperacion", 2), figura(alumnoSean, "Ausencias", 3),
          figura(alumnaLucia, "CodNotaObservacion", obsProgresa)}},
        {"tutor: an objective carried forward", usuarioTutora, false, [] {},
         [&] {
             // A failed Matemáticas with a failed Fracciones objective carries the objective into
             // evaluation 2 for the third pupil only, not for the first.
             en(Matematicas, alumnoPablo, 1, "IN");
             en(Fracciones, alumnoPablo, 1, "No conseguido");
         },
         false,
         {nota(alumnoPablo, slotFracciones1, "CodNota", noConseguido), llevadas(alumnoPablo, mdFraccionesA, 1),
          llevadas(alumnaLucia, mdFraccionesA, 0)}},
        {"not the tutor: an objective carried forward", usuarioProfesor, false, [] {},
         [&] {
             en(Matematicas, alumnoPablo, 1, "IN");
             en(Fracciones, alumnoPablo, 1, "No conseguido");
         },
         false, {llevadas(alumnoPablo, mdFraccionesA, 1)}},
        {"tutor, recovery: an objective that stays failed is carried", usuarioTutora, true,
         [] {
             // Fracciones of the second pupil starts in recovery state 2. Failing it again leads
             // to state 3 and a carried row.
             sql("UPDATE Evaluacion SET Recuperacion=2 WHERE CodAlumno_MateriaDetalles=?",
                 {fila(alumnoSean, slotFracciones1)});
         },
         [&] { en(Fracciones, alumnoSean, 1, "No conseguido"); }, false,
         {nota(alumnoSean, slotFracciones1, "CodNotaR", noConseguido),
          nota(alumnoSean, slotFracciones1, "Recuperacion", 3), nota(alumnoSean, slotFracciones1, "CodNota", noConseguido),
          llevadas(alumnoSean, mdFraccionesA, 1)}},
        {"not the tutor, recovery: a subject without grade does not pass", usuarioProfesor, true,
         [] {
             // Matemáticas has no grade and is in recovery. The save keeps CodNota at 0 and still
             // carries the failed objective.
             sql("UPDATE Evaluacion SET CodNota=0, Recuperacion=1 WHERE CodAlumno_MateriaDetalles=?",
                 {fila(alumnoPablo, slotMatematicas)});
             sql("UPDATE Evaluacion SET Recuperacion=2 WHERE CodAlumno_MateriaDetalles=?",
                 {fila(alumnoPablo, slotFracciones1)});
         },
         [&] { en(Fracciones, alumnoPablo, 1, "No conseguido"); }, false,
         {nota(alumnoPablo, slotFracciones1, "Recuperacion", 3), nota(alumnoPablo, slotMatematicas, "CodNota", 0),
          llevadas(alumnoPablo, mdFraccionesA, 1)}},
        {"tutor: values and absences of two pupils across a change of subject", usuarioTutora, false,
         [] {
             quitarFila(alumnaLucia, slotComprension1);
             quitarFila(alumnaLucia, slotExpresion1);
         },
         [&] {
             entrada(Lengua);
             ui().tabNotaManual->setCurrentIndex(1);
             elegir(valores(), 1, 1, "Poco adecuado");
             teclear(panel().txtAusencias, "5");
             // The first pupil has no Comprensión or Expresión row. Down from the absences box
             // moves to the next pupil, and the edits that follow are his.
             QTest::keyClick(panel().txtAusencias, Qt::Key_Down); // Comprensión, Sean first
             teclear(panel().txtAusencias, "6");
             elegir(valores(), 2, 1, "Poco adecuado");
             teclear(panel().txtRetrasos, "2");
         },
         false,
         {figura(alumnaLucia, "Ausencias", 5), figura(alumnoSean, "Ausencias", 6), figura(alumnoSean, "Retrasos", 2),
          figura(alumnaLucia, "Retrasos", 0), nota(alumnaLucia, slotPuntualidad, "CodNota", pocoAdecuado),
          nota(alumnaLucia, slotParticipacion, "CodNota", adecuado),
          nota(alumnoSean, slotParticipacion, "CodNota", pocoAdecuado)}},
        {"tutor: a module and an exceptional grade keep their rows", usuarioTutora, false, conModulo,
         [&] {
             entrada("Formación en centros de trabajo");
             EXPECT_TRUE(notas()->cellReadOnly(1, 1));
             EXPECT_EQ(ofrecidas(notas(), 1, 1), QStringList());
             entrada(Matematicas);
             // The editable row offers the six grade entries; the exceptional grade's row offers
             // none, and F2 opens no list on it.
             EXPECT_EQ(ofrecidas(notas(), 3, 1).size(), 6); // a list built in the column
             EXPECT_EQ(ofrecidas(notas(), 4, 1), QStringList());
             QTest::keyClick(notas()->view(), Qt::Key_F2);
             EXPECT_EQ(lista(notas()), nullptr);
             entrada(Ecuaciones);
             EXPECT_EQ(ofrecidas(notas(), 4, 1), QStringList());
         },
         false,
         {Esperado{"the module's grade", [=] { return evaluacion(modulo, "CodNota"); }, apto},
          nota(alumnaMarta, slotMatematicas, "CodNota", sobresaliente),
          nota(alumnaMarta, slotEcuaciones1, "CodNota", conseguido)}},
        {"tutor: a statement failing midway", usuarioTutora, false, [&] { bloquear(alumnaMarta, slotLengua); },
         [&] {
             // The blocked row is the fourth pupil's Lengua, which is never edited, so the save
             // fails on a row it only rewrites.
             en(Lengua, alumnaLucia, 1, "SB");
             ui().tabNotaManual->setCurrentIndex(1);
             teclear(panel().txtAusencias, "4");
         },
         true, {nota(alumnaLucia, slotLengua, "CodNota", sobresaliente), figura(alumnaLucia, "Ausencias", 4)}},
        {"not the tutor, recovery: a statement failing midway", usuarioProfesor, true,
         [&] { bloquear(alumnoSean, slotMatematicas); }, [&] { en(Matematicas, alumnoSean, 1, "SU"); }, true,
         {nota(alumnoSean, slotMatematicas, "CodNotaR", suficiente), nota(alumnoSean, slotMatematicas, "Recuperacion", 3),
          nota(alumnoSean, slotMatematicas, "CodNota", insuficiente)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The sheet, publication and publications window are all renewed, so Modificado starts
        // false and no rows of an earlier case remain.
        hoja.reset();
        nuevaPublicacion();
        publicaciones = std::make_unique<frmPublicaciones>();
        script.messages.clear();
        c.preparar();

        ASSERT_TRUE(abrir(eleccion(c.usuario, ids::seccion2EsoA, ids::evaluacion1, c.recuperacion)));
        c.editar();
        // The failing click must give one critical message, leave the three tables unchanged and
        // the sheet open and enabled, and not mark the publication modified. The click below then
        // saves the same edits.
        if (c.falla) {
            const QString antes = instantanea();
            QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
            EXPECT_EQ(instantanea(), antes);
            EXPECT_TRUE(hoja->isVisible());
            EXPECT_TRUE(hoja->isEnabled());
            EXPECT_FALSE(publicaciones->Modificado());
            sql("DROP TRIGGER falla");
        }
        QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(hoja->result(), QDialog::Accepted);
        EXPECT_TRUE(publicaciones->Modificado());
        // Both sides go through texto, so a NULL column fails against an expected 0.
        for (const Esperado& e : c.esperado)
            EXPECT_EQ(texto(e.leer()), texto(e.valor)) << e.que.toStdString();
    }
}

// The way in and out: "Materias" opens the selection window by subject,
// whose "Siguiente >" opens the sheet of the evaluation's kind; closing it
// brings the window back. A sheet with nothing to grade opens nothing and
// leaves the window.
TEST_F(frmNotaMateriaTest, OpensFromTheChooserThroughTheSelectionWindowBySubject)
{
    // hoja names the sheet's object expected third; mensajes is the number of messages the run
    // must raise.
    struct Caso {
        const char* nombre;
        int usuario;
        int evaluacion;
        const char* hoja; // none when no sheet opens
        std::size_t mensajes;
    } casos[] = {
        {"an ordinary evaluation", ids::usuarioTutora, ids::evaluacion1, "frmNotaMateria", 0},
        {"the final evaluation", ids::usuarioTutora, ids::evaluacionFinal, "frmNotaMateriaFinal", 0},
        {"a teacher the publication does not know", 999, ids::evaluacion1, nullptr, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        frmSeleccion seleccion(TipoFilaPublicacion::Normal);
        seleccion.setIdUsuarioOriginal(c.usuario);
        seleccion.setIDCurso(ids::curso2Eso);
        seleccion.setIDSeccion(ids::seccion2EsoA);
        seleccion.setIDEvaluacion(c.evaluacion);
        QStringList mostradas;
        // The modal script runs these steps in order, one for each modal window shown, and each
        // records the window's object name.
        std::vector<GuionModal::Paso> pasos{
            [&](QWidget* w) {
                mostradas << w->objectName();
                seleccion.ui()->optMaterias->setChecked(true);
                seleccion.ui()->cmdSeleccion_0->click();
                return 0;
            },
            [&](QWidget* w) {
                mostradas << w->objectName();
                auto* ventana = como<frmNotaMateria1>(w);
                if (ventana) {
                    EXPECT_EQ(ventana->windowTitle(), "Introduccion de Notas. Paso 2 de 3");
                    ventana->ui()->cmdNotaManual1_0->click();
                    // With nothing to grade the window stays visible after "Siguiente >", and the
                    // test closes it itself.
                    if (!c.hoja) {
                        EXPECT_TRUE(ventana->isVisible());
                        ventana->ui()->cmdNotaManual1_1->click();
                    }
                }
                return 0;
            },
        };
        // The two last steps exist only when a sheet opens. One cancels the sheet, the next closes
        // the window it returns to.
        if (c.hoja) {
            pasos.push_back([&](QWidget* w) {
                mostradas << w->objectName();
                if (auto* sheet = qobject_cast<frmNotaMateria*>(w)) {
                    // The ordinary sheet lists the six subject entries and the final sheet two.
                    EXPECT_EQ(sheet->ui()->cboMaterias->count(), 6);
                    sheet->ui()->cmdCancelar->click();
                } else if (auto* final = como<frmNotaMateriaFinal>(w)) {
                    EXPECT_EQ(final->ui()->cboMaterias->count(), 2);
                    final->ui()->cmdCancelar->click();
                }
                return 0;
            });
            pasos.push_back([&](QWidget* w) {
                mostradas << w->objectName();
                if (auto* ventana = como<frmNotaMateria1>(w))
                    ventana->ui()->cmdNotaManual1_1->click();
                return 0;
            });
        }
        {
            // The script lives only for the modal run, so it ends before the recorded names are
            // checked.
            GuionModal guion(pasos);
            plat::sys::showModal(&seleccion);
        }
        // With no sheet only the first two windows are shown. A sheet adds itself and the
        // selection window once more.
        QStringList esperadas{"frmSeleccion", "frmNotaMateria1"};
        if (c.hoja)
            esperadas << c.hoja << "frmNotaMateria1";
        EXPECT_EQ(mostradas, esperadas);
        EXPECT_EQ(script.messages.size(), c.mensajes);
    }
}
