#include "PruebaHojaOrdinaria.h"

#include "frmNotaManual.h"
#include "frmNotaManual1.h"
#include "frmNotaManualFinal.h"
#include "frmSeleccion.h"
#include "ui_VentanaSeleccion.h"
#include "ui_frmNotaManual.h"

#include "fixtures/Folders.h"
#include "fixtures/SqlScript.h"

#include <QClipboard>
#include <QFile>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace brumel;
using namespace rejilla;

class frmNotaManualTest : public PruebaHojaOrdinaria<frmNotaManual> {
protected:
    const cMateria& materia(int alumnoId, int id) { return alumno(alumnoId).Materias().elemento(id); }

    void tecla(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
};

// The load: caption, pupils in roll order, the tutor's page for the tutor only.
TEST_F(frmNotaManualTest, ShowsThePupilsOfTheSectionAndTheTutorsPageToTheTutor)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(hoja->windowTitle(),
              "Introducción de Notas Educación Secundaria Obligatoria 2º ESO 2º ESO A - Evaluación 1ª Evaluación");
    EXPECT_EQ(entradas(ui().cboAlumnos), QStringList({"1   Fernández Gil, Lucía", "2   O'Donnell Ruiz, Sean",
                                                      "3   Navarro Pérez, Pablo", "4   Sánchez Ortega, Marta"}));
    EXPECT_EQ(ui().cboAlumnos->currentIndex(), 0);
    EXPECT_EQ(ui().tabNotaManual->count(), 2);
    EXPECT_EQ(ui().tabNotaManual->tabText(0), "Notas");
    EXPECT_EQ(ui().tabNotaManual->tabText(1), "Tutor");
    EXPECT_EQ(ui().lblNotaManual_0->text(), "Alumno:");
    EXPECT_EQ(ui().fraNota_0->title(), "Notas del alumno:");
    EXPECT_EQ(ui().cmdAceptar->text(), "&Aceptar");
    EXPECT_EQ(ui().cmdCancelar->text(), "&Cancelar");
    EXPECT_EQ(panel().txtAusencias->text(), "0");
    EXPECT_TRUE(script.messages.empty());

    ASSERT_TRUE(abrir(eleccion(ids::usuarioProfesor)));
    EXPECT_EQ(ui().tabNotaManual->count(), 1);
    EXPECT_EQ(ui().cboAlumnos->count(), 4);
}

// The grade grid: each subject followed by its objectives, the grade kinds
// of the teaching type as columns, locked subjects read-only.
TEST_F(frmNotaManualTest, TheGradeGridShowsSubjectsWithTheirObjectives)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(cabeceras(notas()), QStringList({"Materia", "Nota", "Actitud"}));
    EXPECT_EQ(columna(notas(), 0), QStringList({"Matemáticas", "     Resuelve ecuaciones de primer grado",
                                                "     Opera con fracciones", "Lengua",
                                                "     Comprende textos escritos",
                                                "     Se expresa por escrito con corrección"}));
    EXPECT_EQ(columna(notas(), 1), QStringList({"BI", "Conseguido", "Conseguido", "NT", "Conseguido", "Conseguido"}));
    EXPECT_EQ(columna(notas(), 4), QStringList({"Buena", "", "", "", "", ""}));
    EXPECT_EQ(columna(notas(), 6), QStringList({"0", "111", "112", "0", "121", "122"}));
    EXPECT_EQ(columna(notas(), 7), QStringList({"11", "11", "11", "12", "12", "12"}));
    // Names fit their column.
    const QFontMetrics medidas(notas()->view()->font());
    EXPECT_GE(notas()->view()->columnWidth(0),
              medidas.horizontalAdvance("     Se expresa por escrito con corrección"));

    // Marta's Matemáticas has an exceptional grade: it and its objectives are locked.
    ui().cboAlumnos->setCurrentIndex(3);
    EXPECT_TRUE(notas()->cellReadOnly(1, 1));
    EXPECT_TRUE(notas()->cellReadOnly(2, 1));
    EXPECT_FALSE(notas()->cellReadOnly(4, 1));
}

// Each cell offers the grades of its row and column: the subject's kind or
// the objective's, of the teaching type, never an exceptional grade, with a
// blank first.
TEST_F(frmNotaManualTest, EachCellOffersTheGradesOfItsRowAndColumn)
{
    // Bachillerato grades share the subjects' flags and order: never offered here.
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(ofrecidas(notas(), 1, 1), QStringList({" ", "BI", "IN", "NT", "SB", "SU"}));
    EXPECT_EQ(ofrecidas(notas(), 2, 1), QStringList({" ", "Conseguido", "No conseguido"}));
    EXPECT_EQ(ofrecidas(notas(), 1, 4), QStringList({" ", "Buena", "Mejorable"}));
    EXPECT_EQ(ofrecidas(notas(), 2, 4), QStringList({" "}));

    // Grades kept to a subject or to a teacher.
    sql("UPDATE Nota SET CodMateria=? WHERE IDNota=?", {ids::lengua, ids::notable});
    sql("UPDATE Nota SET CodPersonal=? WHERE IDNota=?", {ids::personalTutora, ids::sobresaliente});
    sql("UPDATE Nota SET CodMateria=? WHERE IDNota=?", {ids::objetivoFracciones, ids::noConseguido});
    EXPECT_EQ(ofrecidas(notas(), 1, 1), QStringList({" ", "BI", "IN", "SU"})); // Matemáticas: profesor's
    EXPECT_EQ(ofrecidas(notas(), 4, 1), QStringList({" ", "BI", "IN", "NT", "SB", "SU"})); // Lengua: tutora's
    EXPECT_EQ(ofrecidas(notas(), 2, 1), QStringList({" ", "Conseguido"}));
    EXPECT_EQ(ofrecidas(notas(), 3, 1), QStringList({" ", "Conseguido", "No conseguido"}));
}

// Choosing a grade stores it in the subject or objective shown; the blank
// stores 0; a locked subject keeps its grade whatever list its cell finds.
TEST_F(frmNotaManualTest, AChoiceStoresTheGradeAndLockedSubjectsRefuseIt)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    elegir(notas(), 1, 1, "SB");
    elegir(notas(), 3, 1, "No conseguido");
    elegir(notas(), 1, 4, " ");
    EXPECT_EQ(materia(ids::alumnaLucia, ids::matematicas).Nota, ids::sobresaliente);
    EXPECT_EQ(materia(ids::alumnaLucia, ids::matematicas).Objetivos().elemento(ids::objetivoFracciones).Nota,
              ids::noConseguido);
    EXPECT_EQ(materia(ids::alumnaLucia, ids::matematicas).Actitud, 0);
    EXPECT_EQ(notas()->textMatrix(1, 1), "SB");

    // Marta: after a list is built for Lengua, Matemáticas still refuses.
    ui().cboAlumnos->setCurrentIndex(3);
    clic(notas(), 4, 1);
    if (QComboBox* l = lista(notas()))
        QTest::keyClick(l->view(), Qt::Key_Escape);
    QTest::qWait(20);
    clic(notas(), 1, 1);
    EXPECT_EQ(lista(notas()), nullptr);
    QTest::keyClick(notas()->view(), Qt::Key_F2);
    EXPECT_EQ(lista(notas()), nullptr);
    EXPECT_EQ(materia(ids::alumnaMarta, ids::matematicas).Nota, ids::sobresaliente);
}

// In recovery entry the same columns show and store the recovery grades,
// and the observation and absences are not offered.
TEST_F(frmNotaManualTest, RecoveryEntryShowsAndStoresRecoveryGrades)
{
    sql("UPDATE Evaluacion SET CodNotaR=? WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
        {ids::suficiente, ids::alumnoMateria(ids::alumnoSean, ids::slotMatematicas)});
    sql("UPDATE Evaluacion SET Recuperacion=1 WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
        {ids::alumnoMateria(ids::alumnoSean, ids::slotPuntualidad)});
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora, ids::seccion2EsoA, ids::evaluacion1, true)));
    // The tutor keeps every pupil; only Sean has something to recover.
    EXPECT_EQ(ui().cboAlumnos->count(), 4);
    EXPECT_EQ(notas()->rows(), 1);
    EXPECT_TRUE(panel().fraObservacion_0->isHidden());
    EXPECT_TRUE(panel().fraAusencia_0->isHidden());
    tecla(ui().cboAlumnos, Qt::Key_Down);
    EXPECT_EQ(columna(notas(), 0), QStringList({"Matemáticas"}));
    EXPECT_EQ(columna(notas(), 1), QStringList({"SU"}));
    EXPECT_EQ(columna(notas(), 4), QStringList({""}));
    // The next pupil's tutor page decides the observation again; the
    // absences stay hidden.
    EXPECT_FALSE(panel().fraObservacion_0->isHidden());
    EXPECT_TRUE(panel().fraAusencia_0->isHidden());

    elegir(notas(), 1, 1, "BI");
    EXPECT_EQ(materia(ids::alumnoSean, ids::matematicas).NotaR, ids::bien);
    EXPECT_EQ(materia(ids::alumnoSean, ids::matematicas).Nota, ids::insuficiente);

    ui().tabNotaManual->setCurrentIndex(1);
    EXPECT_EQ(columna(valores(), 0), QStringList({"Puntualidad"}));
    elegir(valores(), 1, 1, "Adecuado");
    EXPECT_EQ(alumno(ids::alumnoSean).Valores().elemento(ids::valorPuntualidad).NotaR, ids::adecuado);
    EXPECT_EQ(alumno(ids::alumnoSean).Valores().elemento(ids::valorPuntualidad).Nota, ids::pocoAdecuado);
}

// The tutor's page: values with their grades, the observation list with
// the pupil's chosen, absences and lateness.
TEST_F(frmNotaManualTest, TheTutorsPageGradesValuesAndTheObservation)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    ui().tabNotaManual->setCurrentIndex(1);
    EXPECT_EQ(cabeceras(valores()), QStringList({"Valores/Actitudes", "Valoración"}));
    EXPECT_EQ(columna(valores(), 0), QStringList({"Puntualidad", "Participación en clase"}));
    EXPECT_EQ(columna(valores(), 1), QStringList({"Adecuado", "Adecuado"}));
    EXPECT_EQ(ofrecidas(valores(), 1, 1), QStringList({" ", "Adecuado", "Poco adecuado"}));
    elegir(valores(), 2, 1, "Poco adecuado");
    EXPECT_EQ(alumno(ids::alumnaLucia).Valores().elemento(ids::valorParticipacion).Nota, ids::pocoAdecuado);

    EXPECT_FALSE(panel().fraObservacion_0->isHidden());
    EXPECT_EQ(panel().lblNotaManual_1->text(), "Observación del tutor");
    EXPECT_EQ(entradas(panel().cboObservacion),
              QStringList({" ", "Debe mejorar su hábito de estudio", "Progresa adecuadamente"}));
    EXPECT_EQ(panel().cboObservacion->currentText(), "Progresa adecuadamente");
    elegirEnLista(panel().cboObservacion, "Debe mejorar su hábito de estudio");
    EXPECT_EQ(alumno(ids::alumnaLucia).Observacion, ids::obsHabitoEstudio);

    // Sean: nothing observed yet, the blank entry.
    QTest::keyClick(panel().cboObservacion, Qt::Key_Down);
    EXPECT_EQ(ui().cboAlumnos->currentIndex(), 1);
    EXPECT_EQ(panel().cboObservacion->currentText(), " ");
    EXPECT_EQ(panel().txtAusencias->text(), "3");
    EXPECT_EQ(panel().txtRetrasos->text(), "1");
}

// "<", ">" and the Up and Down keys move between pupils wherever the focus
// is, without wrapping; the control with the focus never gets those keys.
TEST_F(frmNotaManualTest, ArrowKeysAndButtonsMoveBetweenPupils)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    QTest::mouseClick(ui().cmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(ui().cboAlumnos->currentIndex(), 1);
    EXPECT_EQ(columna(notas(), 1).first(), "IN"); // Sean's Matemáticas

    clic(notas(), 1, 4);
    if (QComboBox* l = lista(notas()))
        QTest::keyClick(l->view(), Qt::Key_Escape);
    QTest::qWait(20);
    tecla(notas()->view(), Qt::Key_Down);
    EXPECT_EQ(ui().cboAlumnos->currentIndex(), 2);
    tecla(ui().cboAlumnos, Qt::Key_Down);
    EXPECT_EQ(ui().cboAlumnos->currentIndex(), 3);
    tecla(ui().cboAlumnos, Qt::Key_Down); // the last: nothing
    EXPECT_EQ(ui().cboAlumnos->currentIndex(), 3);
    tecla(panel().txtAusencias, Qt::Key_Up);
    EXPECT_EQ(ui().cboAlumnos->currentIndex(), 2);
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton);
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton);
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton); // the first: nothing
    EXPECT_EQ(ui().cboAlumnos->currentIndex(), 0);
    EXPECT_EQ(script.beeps, 0);
    EXPECT_TRUE(hoja->isEnabled());
}

// The boxes take digits only; what is typed belongs to the pupil shown,
// also when Up or Down changes the pupil before the box loses the focus.
TEST_F(frmNotaManualTest, AbsencesAndLatenessAreKeptForThePupilTheyWereTypedFor)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    ui().tabNotaManual->setCurrentIndex(1);
    QLineEdit* ausencias = panel().txtAusencias;
    ausencias->setFocus();
    ausencias->selectAll();
    QTest::keyClicks(ausencias, "1a2");
    EXPECT_EQ(ausencias->text(), "12");
    EXPECT_EQ(script.beeps, 1);
    // The editing shortcuts work; what they paste is digits only.
    QTest::keyClick(ausencias, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ausencias, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(ausencias, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ausencias->text(), "12");
    QGuiApplication::clipboard()->setText("4x");
    QTest::keyClick(ausencias, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ausencias, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ausencias->text(), "12");
    EXPECT_EQ(script.beeps, 1);
    tecla(ausencias, Qt::Key_Down);
    EXPECT_EQ(ui().cboAlumnos->currentIndex(), 1);
    EXPECT_EQ(alumno(ids::alumnaLucia).Ausencias, 12);
    EXPECT_EQ(alumno(ids::alumnoSean).Ausencias, 3);
    EXPECT_EQ(ausencias->text(), "3");

    // Leaving the box stores it too.
    panel().txtRetrasos->setFocus();
    panel().txtRetrasos->selectAll();
    QTest::keyClicks(panel().txtRetrasos, "5");
    ausencias->setFocus();
    EXPECT_EQ(alumno(ids::alumnoSean).Retrasos, 5);
}

// "&Aceptar" writes every pupil's grades into the publication, marks it
// modified and closes; reopened, the sheet shows them.
TEST_F(frmNotaManualTest, AceptarSavesEveryPupilAndTheSheetShowsThemAgain)
{
    publicaciones = std::make_unique<frmPublicaciones>();
    ASSERT_FALSE(publicaciones->Modificado());
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    elegir(notas(), 1, 1, "NT");                  // Lucía, Matemáticas
    ui().tabNotaManual->setCurrentIndex(1);
    elegir(valores(), 1, 1, "Poco adecuado");    // Lucía, Puntualidad
    tecla(ui().cboAlumnos, Qt::Key_Down);
    ui().tabNotaManual->setCurrentIndex(0);
    elegir(notas(), 4, 1, "SB");                  // Sean, Lengua
    panel().txtAusencias->setFocus();
    panel().txtAusencias->selectAll();
    QTest::keyClicks(panel().txtAusencias, "4");
    QTest::keyClick(panel().txtAusencias, Qt::Key_Return); // the default button

    EXPECT_FALSE(hoja->isVisible());
    EXPECT_EQ(hoja->result(), QDialog::Accepted);
    EXPECT_TRUE(publicaciones->Modificado());
    EXPECT_EQ(evaluacion(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas), "CodNota").toInt(), ids::notable);
    EXPECT_EQ(evaluacion(ids::alumnoMateria(ids::alumnaLucia, ids::slotPuntualidad), "CodNota").toInt(),
              ids::pocoAdecuado);
    EXPECT_EQ(evaluacion(ids::alumnoMateria(ids::alumnoSean, ids::slotLengua), "CodNota").toInt(), ids::sobresaliente);
    EXPECT_EQ(leer("SELECT Ausencias FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=1",
                   {ids::alumnoSean}).toInt(), 4);

    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(notas()->textMatrix(1, 1), "NT");
    tecla(ui().cboAlumnos, Qt::Key_Down);
    EXPECT_EQ(notas()->textMatrix(4, 1), "SB");
    EXPECT_EQ(panel().txtAusencias->text(), "4");
}

// Values edited for one pupil are written though the pupil on screen when
// saving has none.
TEST_F(frmNotaManualTest, ValuesAreSavedWhicheverPupilIsOnScreen)
{
    sql("DELETE FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetalles IN (?,?)",
        {ids::alumnoPablo, ids::mdPuntualidadA, ids::mdParticipacionA});
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    ui().tabNotaManual->setCurrentIndex(1);
    elegir(valores(), 1, 1, "Poco adecuado");
    ui().cboAlumnos->setCurrentIndex(2); // Pablo, no values
    EXPECT_EQ(valores()->rows(), 1);
    QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(evaluacion(ids::alumnoMateria(ids::alumnaLucia, ids::slotPuntualidad), "CodNota").toInt(),
              ids::pocoAdecuado);
}

// A save that fails is rolled back and reported; the sheet stays open with
// the teacher's edits and the publication is not marked modified.
TEST_F(frmNotaManualTest, AFailedSaveKeepsTheSheetOpenWithItsEdits)
{
    publicaciones = std::make_unique<frmPublicaciones>();
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    elegir(notas(), 1, 1, "NT");
    sql(QString("CREATE TEMP TRIGGER bloqueo BEFORE UPDATE ON Evaluacion WHEN OLD.CodAlumno_MateriaDetalles=%1 BEGIN "
                "SELECT RAISE(ABORT, 'bloqueada'); END")
            .arg(ids::alumnoMateria(ids::alumnaMarta, ids::slotLengua)));

    QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith("Error ")) << script.messages[0].text.toStdString();
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
    EXPECT_TRUE(hoja->isVisible());
    EXPECT_TRUE(hoja->isEnabled());
    EXPECT_FALSE(publicaciones->Modificado());
    EXPECT_EQ(evaluacion(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas), "CodNota").toInt(), ids::bien);
    EXPECT_EQ(materia(ids::alumnaLucia, ids::matematicas).Nota, ids::notable);
    EXPECT_EQ(notas()->textMatrix(1, 1), "NT");

    // Once the cause is gone the same edits are saved.
    sql("DROP TRIGGER bloqueo");
    QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(evaluacion(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas), "CodNota").toInt(), ids::notable);
    EXPECT_TRUE(publicaciones->Modificado());
}

// The publication file removed while the sheet is open: "&Aceptar" says it
// is missing and keeps the sheet with its edits. Once a copy is put back,
// "&Aceptar" writes into it, reading what the save depends on from that
// file: there a failing grade typed for Lucía moves her Matemáticas from
// recovery state 1 to 2. With nothing typed, the objective Sean carries
// into the next evaluation is the only row written.
TEST_F(frmNotaManualTest, ASaveAfterThePublicationFileIsPutBackWritesIntoIt)
{
    const int lucia = ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas);
    const auto llevadas = [] {
        return contar("Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetalles=? AND CodNumEvaluacion=?",
                      {ids::alumnoSean, ids::mdFraccionesA, ids::evaluacion2});
    };
    struct Caso {
        const char* nombre;
        bool teclear; // "IN" for Lucía's Matemáticas
    } casos[] = {{"a grade typed", true}, {"nothing typed", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaPublicacion();
        script.messages.clear();
        publicaciones = std::make_unique<frmPublicaciones>();
        ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
        if (c.teclear)
            elegir(notas(), 1, 1, "IN");
        ASSERT_EQ(evaluacion(lucia, "Recuperacion").toInt(), 0);
        ASSERT_EQ(llevadas(), 0);

        const QString copia = ruta("BdImport/copia.mdb");
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(publicacion(), copia));
        {
            plat::db::Connection otra(conNotas().connectionString());
            otra.setDataSource(copia);
            otra.open();
            otra.execute("UPDATE Evaluacion SET Recuperacion=1 WHERE CodAlumno_MateriaDetalles=? AND "
                         "CodNumEvaluacion=?",
                         {lucia, ids::evaluacion1});
        }
        ASSERT_TRUE(QFile::remove(publicacion()));

        QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_TRUE(script.messages[0].text.contains(QString("No se encuentra el archivo '%1'").arg(publicacion())))
            << script.messages[0].text.toStdString();
        EXPECT_TRUE(hoja->isVisible());
        EXPECT_FALSE(publicaciones->Modificado());
        EXPECT_EQ(notas()->textMatrix(1, 1), c.teclear ? "IN" : "BI");

        script.messages.clear();
        ASSERT_TRUE(QFile::copy(copia, publicacion()));
        QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
        EXPECT_TRUE(script.messages.empty()) << script.messages[0].text.toStdString();
        EXPECT_FALSE(hoja->isVisible());
        EXPECT_TRUE(publicaciones->Modificado());
        EXPECT_EQ(evaluacion(lucia, "CodNota").toInt(), c.teclear ? ids::insuficiente : ids::bien);
        EXPECT_EQ(evaluacion(lucia, "Recuperacion").toInt(), c.teclear ? 2 : 1);
        EXPECT_EQ(llevadas(), 1);
    }
}

// The publication file swapped, while the sheet is open, for a link out of
// the program folder (the file itself, or its import folder, now leading to
// a copy elsewhere): "&Aceptar" opens nothing there and writes nothing
// there, says which link it refused, and keeps the sheet with its edits.
TEST_F(frmNotaManualTest, ASaveNeverWritesWhereALinkPutInPlaceOfThePublicationLeads)
{
    QTemporaryDir fuera;
    const struct {
        const char* nombre;
        std::function<void()> enlazar;
        QString enlace;
    } casos[] = {
        {"the file leads elsewhere",
         [&] {
             ASSERT_TRUE(QFile::copy(publicacion(), fuera.filePath("PUB1.mdb")));
             ASSERT_TRUE(QFile::remove(publicacion()));
             ASSERT_TRUE(QFile::link(fuera.filePath("PUB1.mdb"), publicacion()));
         },
         publicacion()},
        {"the import folder leads elsewhere",
         [&] {
             ASSERT_TRUE(QDir().mkpath(fuera.filePath("BdImport")));
             ASSERT_TRUE(QFile::copy(publicacion(), fuera.filePath("BdImport/PUB1.mdb")));
             ASSERT_TRUE(QDir(ruta("BdImport")).removeRecursively());
             ASSERT_TRUE(QFile::link(fuera.filePath("BdImport"), ruta("BdImport")));
         },
         ruta("BdImport")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaPublicacion();
        script.messages.clear();
        publicaciones = std::make_unique<frmPublicaciones>();
        ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
        elegir(notas(), 1, 1, "IN");
        c.enlazar();
        const auto antes = fixtures::folderContents(fuera.path());

        QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(fixtures::folderContents(fuera.path()), antes);
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_TRUE(script.messages[0].text.startsWith("Error 3051: ")) << script.messages[0].text.toStdString();
        EXPECT_TRUE(script.messages[0].text.contains("'" + c.enlace + "'")) << "it names the link";
        EXPECT_TRUE(hoja->isVisible());
        EXPECT_FALSE(publicaciones->Modificado());
        EXPECT_EQ(notas()->textMatrix(1, 1), "IN");
    }
}

// A trigger added to the publication after its import fires at no save:
// the grade tables change exactly where the teacher changed them.
TEST_F(frmNotaManualTest, ATriggerInThePublicationChangesNothingASaveWrites)
{
    const auto volcado = [] {
        QStringList filas;
        for (const QString tabla : {"Evaluacion", "Alumno_NumEvaluacion", "Alumno_MateriaDetalles"})
            for (plat::db::Recordset rs = conNotas().execute("SELECT * FROM " + tabla + " ORDER BY 1"); !rs.eof();
                 rs.moveNext()) {
                QStringList campos{tabla};
                for (int i = 0; i < rs.fieldCount(); ++i)
                    campos << rs.value(i).toString();
                filas << campos.join(',');
            }
        return filas;
    };
    // A first save leaves the rows as every later save writes them.
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
    ASSERT_EQ(hoja->result(), QDialog::Accepted);
    {
        plat::db::Connection otra(conNotas().connectionString());
        otra.open();
        otra.execute(QString("CREATE TRIGGER ajeno AFTER UPDATE ON Evaluacion BEGIN "
                             "UPDATE Evaluacion SET CodNota=%1 WHERE CodNota=0; "
                             "UPDATE Alumno_NumEvaluacion SET Ausencias=99; END")
                         .arg(ids::bien));
    }
    const QStringList antes = volcado();

    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    elegir(notas(), 1, 1, "NT");                  // Lucía, Matemáticas
    QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
    ASSERT_EQ(hoja->result(), QDialog::Accepted);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();

    const QStringList despues = volcado();
    ASSERT_EQ(despues.size(), antes.size());
    QStringList cambiadas;
    for (int i = 0; i < antes.size(); ++i)
        if (antes[i] != despues[i])
            cambiadas << despues[i];
    ASSERT_EQ(cambiadas.size(), 1) << cambiadas.join('\n').toStdString();
    const int matematicasLucia = ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas);
    EXPECT_TRUE(cambiadas[0].startsWith(QString("Evaluacion,%1,%2,%3,")
                                            .arg(ids::filaEvaluacion(matematicasLucia, ids::evaluacion1))
                                            .arg(matematicasLucia)
                                            .arg(ids::evaluacion1)))
        << cambiadas[0].toStdString();
    EXPECT_EQ(evaluacion(matematicasLucia, "CodNota").toInt(), ids::notable);
}

// A rule of the publication's own (a CHECK of a table) that a save breaks
// is a database error in Spanish: the save is rolled back and the sheet
// keeps the teacher's edits.
TEST_F(frmNotaManualTest, ARuleOfThePublicationThatASaveBreaksLosesNothing)
{
    const int fila = ids::filaEvaluacion(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas), ids::evaluacion1);
    const QString regla = QString("IDEvaluacion <> %1 OR CodNota <> %2").arg(fila).arg(ids::notable);
    QString tabla = leer("SELECT sql FROM sqlite_schema WHERE name='Evaluacion'").toString();
    tabla.replace("CREATE TABLE Evaluacion (", "CREATE TABLE Nueva (");
    tabla.insert(tabla.lastIndexOf(')'), ", CHECK (" + regla + ")");
    for (const QString& sentencia : {tabla, QString("INSERT INTO Nueva SELECT * FROM Evaluacion"),
                                      QString("DROP TABLE Evaluacion"), QString("ALTER TABLE Nueva RENAME TO Evaluacion")})
        sql(sentencia);
    publicaciones = std::make_unique<frmPublicaciones>();
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    tecla(ui().cboAlumnos, Qt::Key_Down);
    panel().txtAusencias->setFocus();
    panel().txtAusencias->selectAll();
    QTest::keyClicks(panel().txtAusencias, "6");
    tecla(ui().cboAlumnos, Qt::Key_Up);
    elegir(notas(), 1, 1, "NT");                  // Lucía, Matemáticas

    QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text,
              QString("Error 275: La base de datos '%1' no admite el cambio: no cumple la condición '%2'.")
                  .arg(QFileInfo(conNotas().dataSource()).absoluteFilePath(), regla));
    EXPECT_TRUE(hoja->isVisible());
    EXPECT_FALSE(publicaciones->Modificado());
    EXPECT_EQ(evaluacion(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas), "CodNota").toInt(), ids::bien);
    EXPECT_NE(leer("SELECT Ausencias FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=1",
                   {ids::alumnoSean}).toInt(), 6);
    EXPECT_EQ(notas()->textMatrix(1, 1), "NT") << "the edits stay";
}

// A table whose rule resolves a clash by deleting the row already there
// (UNIQUE ... ON CONFLICT REPLACE) does not make a save without a single
// edit delete the section's grade rows: the clash fails in Spanish, naming
// the file, nothing is written and the sheet stays open.
TEST_F(frmNotaManualTest, ARuleThatWouldReplaceRowsFailsTheSaveAndDeletesNothing)
{
    sql("UPDATE Evaluacion SET CodNotaObservacion=NULL");
    fixtures::redefineTable(conNotas(), "Evaluacion", [](QString tabla) {
        return tabla.insert(tabla.lastIndexOf(')'), ", UNIQUE (CodNumEvaluacion, CodNotaObservacion) ON CONFLICT REPLACE");
    });
    const int filas = contar("Evaluacion WHERE CodNumEvaluacion=1");
    publicaciones = std::make_unique<frmPublicaciones>();
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));

    QTest::mouseClick(ui().cmdAceptar, Qt::LeftButton);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text,
              QString("Error 2067: La base de datos '%1' no admite el cambio: ya hay una fila con el mismo valor en "
                      "'Evaluacion.CodNumEvaluacion, Evaluacion.CodNotaObservacion'.")
                  .arg(QFileInfo(conNotas().dataSource()).absoluteFilePath()));
    EXPECT_TRUE(hoja->isVisible());
    EXPECT_FALSE(publicaciones->Modificado());
    EXPECT_EQ(contar("Evaluacion WHERE CodNumEvaluacion=1"), filas);
    EXPECT_EQ(contar("Evaluacion WHERE CodNotaObservacion IS NOT NULL"), 0);
}

// "&Cancelar" and Esc close without writing anything.
TEST_F(frmNotaManualTest, CancelarWritesNothing)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    elegir(notas(), 1, 1, "NT");
    QTest::keyClick(ui().cboAlumnos, Qt::Key_Escape);
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_EQ(hoja->result(), QDialog::Rejected);
    EXPECT_EQ(evaluacion(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas), "CodNota").toInt(), ids::bien);
}

// Nothing to grade: the message, and no sheet.
TEST_F(frmNotaManualTest, ASectionWithNothingToGradeSaysSo)
{
    struct Caso {
        const char* nombre;
        EleccionNotas eleccion;
    } casos[] = {
        {"a teacher the publication does not know", eleccion(999)},
        {"a section without pupils", eleccion(ids::usuarioProfesor, ids::seccion1EsoA)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        EXPECT_FALSE(abrir(c.eleccion));
        esperarSinAlumnos();
    }
}

// A damaged publication is reported once; what can be read is shown.
TEST_F(frmNotaManualTest, ADamagedPublicationIsReportedOnce)
{
    sql("DELETE FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=1", {ids::alumnoPablo});
    sql("DELETE FROM Alumno_Materia WHERE CodMateriaDetalles=?", {ids::mdFraccionesA});
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Exclamation);
    EXPECT_EQ(ui().cboAlumnos->count(), 3);
    EXPECT_EQ(columna(notas(), 6), QStringList({"0", "111", "0", "121", "122"}));
}

// A sheet's load reads one state of the publication: a change another
// connection tries to save while a sheet loads must wait until the load is
// over.
TEST_F(frmNotaManualTest, ASheetsLoadReadsThePublicationInOneTransaction)
{
    plat::db::Connection otra("Data Source=" + publicacion() + ";");
    otra.open();
    otra.execute("PRAGMA busy_timeout=0");
    const auto escribir = [&] {
        try {
            otra.execute("UPDATE Alumno SET Nombre=Nombre WHERE IDAlumno=?", {ids::alumnoSean});
            return true;
        } catch (const plat::db::DbError&) {
            return false;
        }
    };
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<HojaAlumnos>()> crear;
    } casos[] = {
        {"ordinary sheet", [] { return std::make_unique<frmNotaManual>(eleccion(ids::usuarioTutora)); }},
        {"final sheet",
         [] {
             return std::make_unique<frmNotaManualFinal>(
                 eleccion(ids::usuarioTutora, ids::seccion2EsoA, ids::evaluacionFinal));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<bool> escrituras;
        std::unique_ptr<HojaAlumnos> sheet = c.crear();
        // The first pupil is shown while the sheet loads.
        QObject::connect(sheet->findChild<QComboBox*>("cboAlumnos"), &QComboBox::currentIndexChanged, sheet.get(),
                         [&] { escrituras.push_back(escribir()); });
        ASSERT_TRUE(sheet->Cargar());
        EXPECT_EQ(escrituras, std::vector<bool>({false}));
        EXPECT_FALSE(conNotas().inTransaction());
        EXPECT_TRUE(escribir());
    }
}

// The model is read once per opening: activating the sheet again keeps the
// teacher's edits.
TEST_F(frmNotaManualTest, ActivatingTheSheetAgainKeepsItsModel)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    elegir(notas(), 1, 1, "NT");
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    hoja->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(hoja.get()));
    EXPECT_EQ(hoja->ColAlumnos().cantidad(), 4);
    EXPECT_EQ(alumno(ids::alumnaLucia).Materias().cantidad(), 2);
    EXPECT_EQ(materia(ids::alumnaLucia, ids::matematicas).Nota, ids::notable);
    EXPECT_EQ(notas()->textMatrix(1, 1), "NT");
}

// With the full-width option a column widens to its widest grade when a
// cell is entered, and falls back when the teacher moves on without choosing.
// The sheet opens on the first grade cell, entered already: the width kept
// shows once another column's cell is entered.
TEST_F(frmNotaManualTest, TheFullWidthOptionWidensTheColumnWhileACellIsEdited)
{
    MostrarAnchoCompleto = true;
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    const auto cerrarLista = [&] {
        if (QComboBox* l = lista(notas()))
            QTest::keyClick(l->view(), Qt::Key_Escape);
        QTest::qWait(20);
    };
    clic(notas(), 1, 4);
    cerrarLista();
    const int antes = notas()->colWidth(1);

    clic(notas(), 2, 1);
    const QFontMetricsF m(hoja->font());
    const int esperado =
        int(std::lround(m.horizontalAdvance("No conseguido" + QString(12, ' ')) * 1440 / hoja->logicalDpiX()));
    EXPECT_EQ(notas()->colWidth(1), esperado);
    cerrarLista();
    clic(notas(), 1, 4);
    EXPECT_EQ(notas()->colWidth(1), antes);
}

// The way in and out: "Siguiente >" opens the sheet of an ordinary
// evaluation; closing it brings the selection window back.
TEST_F(frmNotaManualTest, OpensFromTheSelectionWindowAndGoesBackToIt)
{
    frmSeleccion seleccion(TipoFilaPublicacion::Normal);
    seleccion.setIdUsuarioOriginal(ids::usuarioTutora);
    frmNotaManual1 ventana(seleccion, &seleccion);
    ventana.setIDCurso(ids::curso2Eso);
    ventana.setIDSeccion(ids::seccion2EsoA);
    ventana.setIDEvaluacion(ids::evaluacion1);
    ventana.Cargar();
    QStringList mostradas;
    GuionModal guion({
        [&](QWidget* w) {
            mostradas << w->objectName();
            ventana.ui()->cmdNotaManual1_0->click();
            return 0;
        },
        [&](QWidget* w) {
            mostradas << w->objectName();
            auto* sheet = como<frmNotaManual>(w);
            if (sheet) {
                EXPECT_EQ(sheet->ui()->cboAlumnos->count(), 4);
                sheet->ui()->cmdCancelar->click();
            }
            return 0;
        },
        [&](QWidget* w) {
            mostradas << w->objectName();
            ventana.ui()->cmdNotaManual1_1->click();
            return 0;
        },
    });
    ventana.Mostrar();
    EXPECT_EQ(mostradas, QStringList({"frmNotaManual1", "frmNotaManual", "frmNotaManual1"}));
}
