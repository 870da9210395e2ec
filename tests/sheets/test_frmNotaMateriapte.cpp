#include "PruebaHojaOrdinaria.h"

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

namespace {

const QString Sean = "2   O'Donnell Ruiz, Sean";
const QString Pablo = "3   Navarro Pérez, Pablo";
const QString Matematicas1 = "Matemáticas (1º ESO)";
const QString Matematicas2 = "Matemáticas (2º ESO)";
const QString Lengua = "Lengua (1º ESO)";
const QString Taller = "Taller de lectura (1º ESO)";

// Pending rows added to the demo data: Matemáticas as taught in 2º ESO B,
// pending for Sean and Pablo, and Pablo's Matemáticas of 1º ESO, so that
// both pupils hold both entries of the subject.
constexpr int pendienteSeanB = 10;
constexpr int pendientePabloB = 11;
constexpr int pendientePabloMates = 12;

template <class Ventana>
std::unique_ptr<VentanaSeleccion> crearVentana(frmSeleccion& seleccion)
{
    return std::make_unique<Ventana>(seleccion, &seleccion);
}

} // namespace

class frmNotaMateriapteTest : public PruebaHojaOrdinaria<frmNotaMateriapte> {
protected:
    // A pending row graded (or not) in both ordinary evaluations and the final one.
    static void agregarPendiente(int id, int alumno, int md, int orden, int nota = 0)
    {
        sql("INSERT INTO AlumnoPte_MatDet VALUES (?, ?, ?, ?)", {id, alumno, md, orden});
        for (int evaluacion : {ids::evaluacion1, ids::evaluacion2})
            sql("INSERT INTO EvaluacionPte VALUES (?, ?, ?, 0, ?, 0, 0, 0, 0)",
                {ids::filaPendiente(id, evaluacion), id, evaluacion, nota});
        sql("INSERT INTO EvaluacionActaPte VALUES (?, ?, ?, 0, ?, 0, 0)",
            {ids::filaPendiente(id, ids::evaluacionFinal), id, ids::evaluacionFinal, nota});
    }
    static void agregarParDeCursos()
    {
        agregarPendiente(pendienteSeanB, ids::alumnoSean, ids::mdMatematicasB, 2, ids::bien);
        agregarPendiente(pendientePabloB, ids::alumnoPablo, ids::mdMatematicasB, 4);
        agregarPendiente(pendientePabloMates, ids::alumnoPablo, ids::mdMatematicas1Eso, 5, ids::notable);
    }

    void entrada(const QString& texto)
    {
        const int i = ui().cboMaterias->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        ui().cboMaterias->setCurrentIndex(i);
    }
    // Each entry of the subject list with the pupils its grid shows.
    std::map<QString, QStringList> pivote()
    {
        std::map<QString, QStringList> filas;
        for (int i = 0; i < ui().cboMaterias->count(); ++i) {
            ui().cboMaterias->setCurrentIndex(i);
            filas[ui().cboMaterias->currentText()] = columna(notas(), 0);
        }
        return filas;
    }
    // Grade, attitude and mark of a pending grade row.
    static QVariantList filaPte(int pendiente, int evaluacion = ids::evaluacion1)
    {
        plat::db::Recordset rs = conNotas().execute(
            "SELECT Evaluado, CodNota, CodNotaActitud FROM EvaluacionPte WHERE CodAlumnoPte_MatDet=? AND "
            "CodNumEvaluacion=?",
            {pendiente, evaluacion});
        return {rs.value(0), rs.value(1), rs.value(2)};
    }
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
            EXPECT_EQ(pivote(), c.esperado);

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
    sql("CREATE TRIGGER rechazo BEFORE UPDATE ON EvaluacionPte BEGIN SELECT RAISE(ABORT, 'bloqueada'); END");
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
    FilaNotas fila;
    fila.tipo = TipoFilaPublicacion::Pendiente;
    fila.IDSeccion = ids::seccion2EsoA;
    fila.IDCurso = ids::curso2Eso;
    fila.IDEvaluacion = ids::evaluacion1;
    fila.IdUsuarioOriginal = ids::usuarioProfesor;
    QStringList mostradas;
    GuionModal guion({
        [&](QWidget* w) {
            if (auto* s = como<frmSeleccion>(w)) {
                s->ui()->optMaterias->setChecked(true);
                s->ui()->cmdSeleccion_0->click();
            }
            return 0;
        },
        [&](QWidget* w) {
            mostradas << w->objectName();
            if (auto* v = como<frmNotaMateria1pte>(w)) {
                EXPECT_TRUE(v->ui()->chkRecuperacion->isHidden());
                EXPECT_TRUE(v->ui()->chkTodosProm->isHidden());
                v->ui()->cmdNotaManual1_0->click();
            }
            return 0;
        },
        [&](QWidget* w) {
            mostradas << w->objectName();
            if (auto* hoja = como<frmNotaMateriapte>(w)) {
                EXPECT_EQ(hoja->windowTitle(), "Introducción de Notas Educación Secundaria Obligatoria 2º ESO 2º "
                                               "ESO A - Evaluación 1ª Evaluación");
                EXPECT_EQ(entradas(hoja->ui()->cboMaterias), QStringList({Matematicas1, Lengua, Taller}));
                hoja->ui()->cmdCancelar->click();
            }
            return 0;
        },
        [&](QWidget* w) {
            mostradas << w->objectName();
            if (auto* v = como<frmNotaMateria1pte>(w))
                v->ui()->cmdNotaManual1_1->click();
            return 0;
        },
    });
    MostrarSeleccion(fila);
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
