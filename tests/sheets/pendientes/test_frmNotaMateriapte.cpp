#include "PruebaHojaOrdinaria.h"
#include "PruebaPendientes.h"

#include "frmNotaManual1.h"
#include "frmNotaManual1pte.h"
#include "frmNotaManualpte.h"
#include "frmNotaMateria1.h"
#include "frmNotaMateria1pte.h"
#include "frmNotaMateriapte.h"
#include "frmSeleccion.h"
#include "ui_VentanaSeleccion.h"
#include "ui_frmNotaManual.h"
#include "ui_frmNotaMateria.h"
#include "ui_frmSeleccion.h"

#include <QComboBox>
#include <QTabWidget>
#include <map>

using namespace brumel;
using namespace rejilla;
using namespace pte;

namespace {

template <class Ventana>
std::unique_ptr<VentanaSeleccion> crearVentana(frmSeleccion& seleccion)
{
    return std::make_unique<Ventana>(seleccion, &seleccion);
}

} // namespace

class frmNotaMateriapteTest : public PruebaHojaOrdinaria<frmNotaMateriapte> {
protected:
    void entrada(const QString& texto) { pte::entrada(ui().cboMaterias, texto); }
    // Every row of the tables given, as text.
    static QString instantanea(std::initializer_list<const char*> tablas)
    {
        QString t;
        for (const char* tabla : tablas) {
            plat::db::Recordset rs = conNotas().execute(QString("SELECT * FROM %1 ORDER BY 1").arg(tabla));
            for (; !rs.eof(); rs.moveNext())
                for (int c = 0; c < rs.fieldCount(); ++c)
                    t += rs.value(c).toString() + QLatin1Char(c + 1 < rs.fieldCount() ? ',' : '\n');
        }
        return t;
    }
};

// One entry per pending subject as taught in one course: the pair pending
// from two courses is two entries, each with its course and its own
// holders; a pupil with several pending subjects is under each; a value is
// never listed; a subject of another kind is listed, read-only. The tutor
// and another teacher get the same entries and rows, and nobody a page
// "Tutor".
TEST_F(frmNotaMateriapteTest, ListsEachPendingSubjectWithThePupilsWhoHaveIt)
{
    struct Caso {
        const char* nombre;
        bool parDeCursos;
        std::map<QString, QStringList> esperado;
    } casos[] = {
        {"the demo's pending subjects", false, {{Matematicas1, {Sean}}, {Lengua, {Pablo}}, {Taller, {Pablo}}}},
        {"a subject pending from two courses",
         true,
         {{Matematicas1, {Sean, Pablo}}, {Matematicas2, {Sean, Pablo}}, {Lengua, {Pablo}}, {Taller, {Pablo}}}},
    };
    for (const Caso& c : casos) {
        nuevaPublicacion();
        if (c.parDeCursos)
            agregarParDeCursos();
        for (int usuario : {ids::usuarioTutora, ids::usuarioProfesor}) {
            SCOPED_TRACE(std::string(c.nombre) + (usuario == ids::usuarioTutora ? ", tutor" : ", another teacher"));
            ASSERT_TRUE(abrir(eleccion(usuario)));
            EXPECT_TRUE(script.messages.empty());
            EXPECT_EQ(ui().tabNotaManual->count(), 1);
            EXPECT_EQ(ui().tabNotaManual->tabText(0), "Notas");
            // Entries in the order the pupils first hold them.
            const QStringList orden = c.parDeCursos ? QStringList({Matematicas1, Matematicas2, Lengua, Taller})
                                                     : QStringList({Matematicas1, Lengua, Taller});
            EXPECT_EQ(entradas(ui().cboMaterias), orden);
            EXPECT_EQ(cabeceras(notas()), QStringList({"Orden en Sección / Alumno", "Nota", "Actitud"}));
            EXPECT_EQ(pivote(ui().cboMaterias, notas()), c.esperado);

            entrada(Taller);
            EXPECT_EQ(columna(notas(), 1), QStringList({""}));
            EXPECT_TRUE(notas()->cellReadOnly(1, 1));
            EXPECT_TRUE(notas()->cellReadOnly(1, 4));
            entrada(Lengua);
            EXPECT_FALSE(notas()->cellReadOnly(1, 1));
            EXPECT_EQ(columna(notas(), 1), QStringList({"SU"}));
            EXPECT_EQ(columna(notas(), 4), QStringList({"Buena"}));
            EXPECT_EQ(columna(notas(), 6), QStringList({QString::number(ids::alumnoPablo)}));
        }
    }
}

// Grades chosen under both entries of the pair reach each pupil's own row
// of the subject as taught in that course, and come back on reopening. A
// subject of another kind keeps the grade stored for it, and the tutor's
// save touches no ordinary grade row nor any pupil's evaluation row.
TEST_F(frmNotaMateriapteTest, EditsReachTheRowsOfTheEntryTheyWereMadeUnder)
{
    agregarParDeCursos();
    const QString intactas = instantanea({"Evaluacion", "Alumno_NumEvaluacion", "EvaluacionActaPte"});
    publicaciones = std::make_unique<frmPublicaciones>();
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    entrada(Matematicas1);
    elegir(notas(), 1, 1, "SU");
    elegir(notas(), 2, 1, "SB");
    elegir(notas(), 2, 4, "Mejorable");
    entrada(Matematicas2);
    elegir(notas(), 1, 1, " ");
    elegir(notas(), 2, 1, "IN");
    // The sheet's model is the one read at opening: showing it again reads nothing anew.
    hoja->hide();
    hoja->show();
    entrada(Matematicas1);
    EXPECT_EQ(columna(notas(), 1), QStringList({"SU", "SB"}));
    ui().cmdAceptar->click();
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_TRUE(publicaciones->Modificado());

    EXPECT_EQ(filaPte(ids::pendienteSean), QVariantList({ids::Si, ids::suficiente, 0}));
    EXPECT_EQ(filaPte(pendientePabloMates), QVariantList({ids::Si, ids::sobresaliente, ids::actitudMejorable}));
    // A grade cleared keeps the row's mark as stored (none here).
    EXPECT_EQ(filaPte(pendienteSeanB), QVariantList({ids::No, 0, 0}));
    EXPECT_EQ(filaPte(pendientePabloB), QVariantList({ids::Si, ids::insuficiente, 0}));
    EXPECT_EQ(filaPte(ids::pendientePabloTaller), QVariantList({ids::Si, ids::apto, 0}));
    EXPECT_EQ(filaPte(ids::pendientePabloPuntualidad), QVariantList({ids::Si, ids::adecuado, 0}));
    EXPECT_EQ(instantanea({"Evaluacion", "Alumno_NumEvaluacion", "EvaluacionActaPte"}), intactas);

    ASSERT_TRUE(abrir(eleccion(ids::usuarioProfesor)));
    EXPECT_EQ(columna(notas(), 1), QStringList({"SU", "SB"}));
    entrada(Matematicas2);
    EXPECT_EQ(columna(notas(), 1), QStringList({"", "IN"}));
}

// A pending cell offers the same grades by subject as by pupil: those of
// the chosen teaching type, never the other type's of the same order.
TEST_F(frmNotaMateriapteTest, OffersTheSameGradesAsTheSheetByPupil)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    const QStringList notasMateria = ofrecidas(notas(), 1, 1);
    const QStringList actitudesMateria = ofrecidas(notas(), 1, 4);
    EXPECT_EQ(notasMateria, QStringList({" ", "BI", "IN", "NT", "SB", "SU"}));
    EXPECT_EQ(actitudesMateria, QStringList({" ", "Buena", "Mejorable"}));
    hoja.reset();

    frmNotaManualpte porAlumno(eleccion(ids::usuarioTutora));
    ASSERT_TRUE(porAlumno.Cargar());
    porAlumno.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&porAlumno));
    ASSERT_EQ(porAlumno.ui()->cboAlumnos->currentText(), Sean);
    EXPECT_EQ(ofrecidas(porAlumno.ui()->qfgNotasAlumno, 1, 1), notasMateria);
    EXPECT_EQ(ofrecidas(porAlumno.ui()->qfgNotasAlumno, 1, 4), actitudesMateria);
}

// Nothing to grade: a teacher without a staff record, a section whose
// pupils have nothing pending in the evaluation, pupils with a pending
// value alone.
TEST_F(frmNotaMateriapteTest, NothingToGradeSaysSo)
{
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        EleccionNotas eleccion;
    } casos[] = {
        {"a teacher the publication does not know", [] {}, eleccion(999)},
        {"nothing pending in the section", [] {}, eleccion(ids::usuarioTutora, ids::seccion2EsoB)},
        {"a pending value alone",
         [] { sql("DELETE FROM AlumnoPte_MatDet WHERE IDAlumnoPte_MatDet<>?", {ids::pendientePabloPuntualidad}); },
         eleccion(ids::usuarioTutora)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        c.preparar();
        EXPECT_FALSE(abrir(c.eleccion));
        esperarSinAlumnos();
    }
}

// A pending row the publication cannot complete is left out and reported
// once; the rest is graded as usual.
TEST_F(frmNotaMateriapteTest, ADamagedRowIsReportedOnce)
{
    agregarPendiente(20, ids::alumnoSean, 999, 2);
    agregarPendiente(21, ids::alumnoPablo, 998, 6);
    ASSERT_TRUE(abrir(eleccion(ids::usuarioProfesor)));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Exclamation);
    EXPECT_EQ(entradas(ui().cboMaterias), QStringList({Matematicas1, Lengua, Taller}));
}

// A failed save keeps the sheet open with its edits and the publication as
// it was.
TEST_F(frmNotaMateriapteTest, AFailedSaveKeepsTheSheetAndItsEdits)
{
    ASSERT_TRUE(abrir(eleccion(ids::usuarioTutora)));
    elegir(notas(), 1, 1, "NT");
    sql("CREATE TEMP TRIGGER rechazo BEFORE UPDATE ON EvaluacionPte BEGIN SELECT RAISE(ABORT, 'bloqueada'); END");
    ui().cmdAceptar->click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
    EXPECT_TRUE(hoja->isVisible());
    EXPECT_EQ(notas()->textMatrix(1, 1), "NT");
    EXPECT_EQ(filaPte(ids::pendienteSean), QVariantList({ids::Si, ids::insuficiente, 0}));
}

// "Materias" on a pending row opens the pending selection window by
// subject; "Siguiente >" opens the pending sheet by subject, and closing
// it brings the window back.
TEST_F(frmNotaMateriapteTest, OpensFromTheChooserForAPendingRow)
{
    const QStringList mostradas = RecorrerPorMaterias<frmNotaMateriapte>(
        FilaPendiente(ids::seccion2EsoA, ids::evaluacion1, ids::usuarioProfesor),
        [](frmNotaMateria1pte& v) {
            EXPECT_TRUE(v.ui()->chkRecuperacion->isHidden());
            EXPECT_TRUE(v.ui()->chkTodosProm->isHidden());
        },
        [](frmNotaMateriapte& hoja) {
            EXPECT_EQ(hoja.windowTitle(), "Introducción de Notas Educación Secundaria Obligatoria 2º ESO 2º ESO A - "
                                          "Evaluación 1ª Evaluación");
            EXPECT_EQ(entradas(hoja.ui()->cboMaterias), QStringList({Matematicas1, Lengua, Taller}));
        });
    EXPECT_EQ(mostradas, QStringList({"frmNotaMateria1pte", "frmNotaMateriapte", "frmNotaMateria1pte"}));
    EXPECT_TRUE(script.messages.empty());
}

// The pending selection window by subject reads whether the teaching type
// grades recoveries, yet offers neither recovery entry nor promotion. A
// teaching type without a grading system counts as one without recovery
// grades in every selection window, which opens on the row's choice.
TEST_F(frmNotaMateriapteTest, ATeachingTypeWithoutGradingSystemStillOpensEverySelectionWindow)
{
    struct Caso {
        const char* nombre;
        TipoFilaPublicacion tipo;
        std::unique_ptr<VentanaSeleccion> (*crear)(frmSeleccion&);
    } casos[] = {
        {"by pupil", TipoFilaPublicacion::Normal, &crearVentana<frmNotaManual1>},
        {"by subject", TipoFilaPublicacion::Normal, &crearVentana<frmNotaMateria1>},
        {"pending by pupil", TipoFilaPublicacion::Pendiente, &crearVentana<frmNotaManual1pte>},
        {"pending by subject", TipoFilaPublicacion::Pendiente, &crearVentana<frmNotaMateria1pte>},
    };
    for (bool sinSistema : {false, true}) {
        nuevaPublicacion();
        if (sinSistema)
            sql("DELETE FROM SistemaCalificacion WHERE CodTipoEnsenanza=?", {ids::eso});
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (sinSistema ? ", no grading system" : ""));
            frmSeleccion seleccion(c.tipo);
            seleccion.setIdUsuarioOriginal(ids::usuarioTutora);
            std::unique_ptr<VentanaSeleccion> ventana = c.crear(seleccion);
            ventana->setIDCurso(ids::curso2Eso);
            ventana->setIDSeccion(ids::seccion2EsoA);
            ventana->setIDEvaluacion(ids::evaluacion1);
            ASSERT_NO_THROW(ventana->Cargar());
            EXPECT_EQ(ventana->Eleccion().IDEvaluacion, ids::evaluacion1);
            EXPECT_TRUE(ventana->ui()->cmdNotaManual1_0->isEnabled());
            // Only the pending window by pupil never asks.
            const bool lee = !sinSistema && std::string(c.nombre) != "pending by pupil";
            EXPECT_EQ(ventana->Recuperaciones(), lee);
            if (c.tipo == TipoFilaPublicacion::Pendiente) {
                EXPECT_TRUE(ventana->ui()->chkRecuperacion->isHidden());
                EXPECT_TRUE(ventana->ui()->chkTodosProm->isHidden());
            }
            EXPECT_TRUE(script.messages.empty());
        }
    }
}
