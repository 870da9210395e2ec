#include "PruebaFinal.h"
#include "PruebaPendientes.h"

#include "ManejoRejilla.h"
#include "PruebaHojaAbierta.h"

#include "EdicionFinal.h"
#include "frmNotaMateria1pte.h"
#include "frmNotaMateriaFinalpte.h"
#include "ui_VentanaSeleccion.h"
#include "ui_frmNotaMateriaFinal.h"
#include "ui_frmSeleccion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QTest>
#include <map>

using namespace brumel;
using namespace rejilla;
using namespace pte;

namespace {

const QString Hugo = "1   Romero Castro, Hugo";
constexpr int tipoNotaProcedimiento = 22;

} // namespace

class frmNotaMateriaFinalpteTest : public PruebaHojaAbierta<frmNotaMateriaFinalpte, PruebaFinal> {
protected:
    // ESO subjects get grade kinds of every order from 1 to 5.
    static void agregarTodosLosTiposNota()
    {
        agregarNotasObservacion();
        sql("INSERT INTO TipoNota VALUES (?, 'Procedimiento', 3, -1, ?, -1, 0, -1)",
            {tipoNotaProcedimiento, ids::tipoMateriaEso});
    }

    void entrada(const QString& texto) { pte::entrada(ui().cboMaterias, texto); }
    QList<int> visibles()
    {
        QList<int> l;
        for (int c = 0; c < notas()->cols(); ++c)
            if (!notas()->view()->isColumnHidden(c))
                l << c;
        return l;
    }
    void cerrarLista()
    {
        if (QComboBox* l = lista(notas()))
            QTest::keyClick(l->view(), Qt::Key_Escape);
        QTest::qWait(10);
    }
    QByteArray huella()
    {
        QFile f(publicacion());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

// One entry per pending subject as taught in one course, each with the
// pupils who have its final row; a value is never listed; the tutor and
// another teacher get the same entries and rows; nobody a promotion box or
// a tutor's observation. The other kind's row shows its final grade and
// measure as stored.
TEST_F(frmNotaMateriaFinalpteTest, ListsEachPendingSubjectWithThePupilsWhoHaveIt)
{
    agregarParDeCursos();
    for (int usuario : {ids::usuarioTutora, ids::usuarioProfesor}) {
        SCOPED_TRACE(usuario == ids::usuarioTutora ? "tutor" : "another teacher");
        ASSERT_TRUE(abrir(eleccion(usuario)));
        EXPECT_TRUE(script.messages.empty());
        EXPECT_EQ(hoja->windowTitle(),
                  "Introducción de Notas Finales Educación Secundaria Obligatoria 2º ESO 2º ESO A - Evaluación Final");
        EXPECT_EQ(entradas(ui().cboMaterias), QStringList({Matematicas1, Matematicas2, Lengua, Taller}));
        EXPECT_EQ(pivote(ui().cboMaterias, notas()), (std::map<QString, QStringList>{
                                {Matematicas1, {Sean, Pablo}},
                                {Matematicas2, {Sean, Pablo}},
                                {Lengua, {Pablo}},
                                {Taller, {Pablo}},
                            }));
        EXPECT_TRUE(ui().chkPromocion->isHidden());
        EXPECT_TRUE(ui().fraObservacion_0->isHidden());
        EXPECT_EQ(cabeceras(notas()), QStringList({"Orden en Sección / Alumno", "Nota", "Medidas adoptadas"}));

        entrada(Matematicas2);
        EXPECT_EQ(columna(notas(), 1), QStringList({"BI", ""}));
        entrada(Taller);
        EXPECT_EQ(columna(notas(), 1), QStringList({"Apto"}));
        EXPECT_EQ(columna(notas(), 6), QStringList({"Refuerzo educativo"}));
        EXPECT_EQ(columna(notas(), 7), QStringList({QString::number(ids::alumnoPablo)}));
        EXPECT_TRUE(ui().fraObservacion_0->isHidden());
    }
}

// Each cell offers its subject's final grades, the other kind's row those
// of the final kind; a measure waits for a final grade.
TEST_F(frmNotaMateriaFinalpteTest, CellsOfferTheirSubjectsFinalGrades)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(ofrecidas(notas(), 1, 1), QStringList({" ", "BI", "IN", "NT", "SB", "SU"}));
    EXPECT_TRUE(notas()->cellReadOnly(1, 6));
    clic(notas(), 1, 6);
    EXPECT_EQ(lista(notas()), nullptr);
    elegir(notas(), 1, 1, "SU");
    elegir(notas(), 1, 6, "Adaptación curricular");
    EXPECT_EQ(hoja->ColAlumnos().elemento(ids::alumnoSean).Materias().elemento(ids::mdMatematicas1Eso).REACDIV,
              AdaptacionCurricular);

    entrada(Taller);
    EXPECT_EQ(ofrecidas(notas(), 1, 1), QStringList({" ", "Apto", "No apto"}));
    EXPECT_EQ(ofrecidas(notas(), 1, 6), QStringList({" ", "Refuerzo educativo", "Adaptación curricular"}));
}

// With grade kinds of every order, the procedure and attitude columns, and
// the concept column beside the final grade, stay hidden whatever the
// teacher does; where the final grade's column is missing the concept
// column shows, read-only.
TEST_F(frmNotaMateriaFinalpteTest, HiddenColumnsStayHiddenAndTheConceptColumnRefusesChoices)
{
    agregarTodosLosTiposNota();
    agregarParDeCursos();
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    const QList<int> mostradas = {0, 1, 5, 6};
    ASSERT_EQ(visibles(), mostradas);
    struct Paso {
        const char* nombre;
        std::function<void()> accion;
    } pasos[] = {
        {"a cell entered", [this] { clic(notas(), 2, 1); }},
        {"the grid left", [this] { ui().cboMaterias->setFocus(); }},
        {"another subject", [this] { QTest::mouseClick(ui().cmdSiguiente, Qt::LeftButton); }},
        {"a cell of the other subject", [this] { clic(notas(), 1, 5); }},
        {"back", [this] { QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton); }},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        notas()->setFocus();
        notas()->view()->horizontalHeader()->resizeSection(3, 200); // dragged into view
        p.accion();
        cerrarLista();
        EXPECT_EQ(visibles(), mostradas);
        for (int c : {2, 3, 4})
            EXPECT_EQ(notas()->colWidth(c), 0) << c;
    }

    sql("UPDATE TipoNota SET Orden=2 WHERE Orden=1");
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    EXPECT_EQ(visibles(), QList<int>({0, 2, 5, 6}));
    for (int f = 1; f < notas()->rows(); ++f)
        EXPECT_TRUE(notas()->cellReadOnly(f, 2)) << f;
    clic(notas(), 1, 2);
    EXPECT_EQ(lista(notas()), nullptr);
    QTest::keyClick(notas()->view(), Qt::Key_F2);
    EXPECT_EQ(lista(notas()), nullptr);
    EXPECT_EQ(hoja->ColAlumnos().elemento(ids::alumnoSean).Materias().elemento(ids::mdMatematicas1Eso).Concepto, 0);
}

// "&Aceptar" writes the final grades of the entry they were made under and
// the other kind's measure as loaded, and no pupil's row; the sheet shows
// them when opened again.
TEST_F(frmNotaMateriaFinalpteTest, AceptarWritesEachEntrysRowsAndKeepsTheOtherKindsMeasure)
{
    agregarParDeCursos();
    publicaciones = std::make_unique<frmPublicaciones>();
    const QList<QVariantList> alumnos = {filaAlumno(ids::alumnoSean), filaAlumno(ids::alumnoPablo)};
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    elegir(notas(), 2, 1, "SB");
    entrada(Matematicas2);
    elegir(notas(), 1, 1, " ");
    elegir(notas(), 2, 1, "SU");
    elegir(notas(), 2, 6, "Refuerzo educativo");
    ui().cmdAceptar->click();
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_TRUE(publicaciones->Modificado());

    EXPECT_EQ(actaPte(ids::pendienteSean), QVariantList({0, 0, 0}));
    EXPECT_EQ(actaPte(pendientePabloMates), QVariantList({ids::sobresaliente, 0, 0}));
    EXPECT_EQ(actaPte(pendienteSeanB), QVariantList({0, 0, 0}));
    EXPECT_EQ(actaPte(pendientePabloB), QVariantList({ids::suficiente, 0, RefuerzoEducativo}));
    EXPECT_EQ(actaPte(ids::pendientePabloTaller), QVariantList({ids::apto, 0, RefuerzoEducativo}));
    EXPECT_EQ((QList<QVariantList>{filaAlumno(ids::alumnoSean), filaAlumno(ids::alumnoPablo)}), alumnos);

    ASSERT_TRUE(abrir(eleccion(ids::usuarioProfesor)));
    EXPECT_EQ(columna(notas(), 1), QStringList({"", "SB"}));
    entrada(Matematicas2);
    EXPECT_EQ(columna(notas(), 1), QStringList({"", "SU"}));
    EXPECT_EQ(columna(notas(), 6), QStringList({" ", "Refuerzo educativo"}));
    entrada(Taller);
    EXPECT_EQ(columna(notas(), 6), QStringList({"Refuerzo educativo"}));
}

// A failing save leaves the publication file byte for byte as it was and
// the sheet open with its edits, which the next "&Aceptar" writes.
TEST_F(frmNotaMateriaFinalpteTest, AFailedSaveLeavesThePublicationAsItWas)
{
    sql(QString("CREATE TEMP TRIGGER rechazo BEFORE UPDATE ON EvaluacionActaPte WHEN OLD.CodAlumnoPte_MatDet=%1 BEGIN "
                "SELECT RAISE(ABORT, 'fila bloqueada'); END")
            .arg(ids::pendientePabloTaller));
    ASSERT_TRUE(abrir(eleccion(ids::usuarioProfesor)));
    const QByteArray antes = huella();
    elegir(notas(), 1, 1, "SB");
    ui().cmdAceptar->click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
    EXPECT_TRUE(hoja->isVisible());
    EXPECT_TRUE(hoja->isEnabled());
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(notas()->textMatrix(1, 1), "SB");

    sql("DROP TRIGGER rechazo");
    ui().cmdAceptar->click();
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_EQ(actaPte(ids::pendienteSean), QVariantList({ids::sobresaliente, 0, 0}));
}

// Nothing to grade says so with 6191: a teacher without a staff record, a
// section whose pupils have nothing pending in the evaluation.
TEST_F(frmNotaMateriaFinalpteTest, NothingToGradeSaysSo)
{
    for (const EleccionNotas& e : {eleccion(999), eleccion(ids::usuarioTutora, ids::seccion2EsoB)}) {
        script.messages.clear();
        EXPECT_FALSE(abrir(e));
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text, "La sección seleccionada no tiene alumnos o materias que evaluar");
        EXPECT_EQ(script.messages[0].icon(), plat::sys::Information);
    }
}

// A section whose pupils have pending rows in the final evaluation only
// lists that evaluation; "Siguiente >" opens the pending final sheet by
// subject, and closing it brings the window back.
TEST_F(frmNotaMateriaFinalpteTest, AnEvaluationWithFinalRowsOnlyOpensTheFinalSheet)
{
    agregarPendiente(9, ids::alumnoHugo, ids::mdMatematicas1Eso, 1, ids::suficiente);
    sql("DELETE FROM EvaluacionPte WHERE CodAlumnoPte_MatDet=9"); // graded in the final evaluation only
    const QStringList mostradas = RecorrerPorMaterias<frmNotaMateriaFinalpte>(
        FilaPendiente(ids::seccion2EsoB, ids::evaluacionFinal, ids::usuarioProfesor),
        [](frmNotaMateria1pte& v) { EXPECT_EQ(entradas(v.ui()->cboEvaluaciones), QStringList({"Final"})); },
        [](frmNotaMateriaFinalpte& hoja) {
            EXPECT_EQ(entradas(hoja.ui()->cboMaterias), QStringList({Matematicas1}));
            EXPECT_EQ(columna(hoja.ui()->qfgNotasAlumno, 0), QStringList({Hugo}));
            EXPECT_EQ(columna(hoja.ui()->qfgNotasAlumno, 1), QStringList({"SU"}));
        });
    EXPECT_EQ(mostradas, QStringList({"frmNotaMateria1pte", "frmNotaMateriaFinalpte", "frmNotaMateria1pte"}));
    EXPECT_TRUE(script.messages.empty());
}
