// The publications window: the list of a teacher's publications by section,
// evaluation and kind, modify, delete, import, column widths and closing.

#include "VentanaPublicacionesPrueba.h"

#include "BloqueosPrueba.h"
#include "DiscoQueFalla.h"
#include "NombresRaros.h"

#include "ImportacionPublicacion.h"
#include "IntroduccionNotas.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "denBrumel.h"
#include "frmPublicaciones.h"
#include "ui_frmPublicaciones.h"

#include "db/Database.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/Folders.h"
#include "fixtures/Ids.h"
#include "fixtures/TransportFiles.h"
#include "grid/ListGrid.h"
#include "registry/Registry.h"
#include "registry/Settings.h"
#include "system/Help.h"
#include "system/files/FileFaults.h"
#include "system/files/SystemError.h"

#include <QDate>
#include <QGuiApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include <cerrno>

#include <sys/stat.h>

using brumel::denBrumel;
using brumel::frmPublicaciones;
using brumel::ImportacionPublicacion;
using brumel::Texto;
using brumel::TipoFilaPublicacion;
using plat::db::Connection;
using plat::registry::Registry;
using plat::registry::Root;
using namespace fixtures::ids;

namespace {
// Registry section under which the window's column widths are stored, one value per column index;
// the widths tests read and write it with plat::registry, and a section of another version is
// ignored by the window.
const QString Seccion = QStringLiteral("Brumel\\CurrentVersion\\6.0.9");
}

// Fixture for the publications window. Each test gets the program database from ProgramaConBd, its
// own current-user registry file inside the test folder and centre 1. Publications are imported
// with registrar() and the window is opened with abrir().
class frmPublicacionesTest : public ProgramaConBd {
public:
    // Prepares the program database, the settings file and the centre that every import of the
    // tests names.
    void SetUp() override
    {
        // Runs first: ruta() and programa(), used by the next steps, come from the base fixture.
        ProgramaConBd::SetUp();
        // Column widths the window saves during a test land in this file under the test folder, so
        // each test starts without stored widths.
        Registry::setRootFile(Root::CurrentUser, ruta("usuario/registry.ini"));
        // Centre 1 with the centre's code bound as a parameter; registrar() imports into centre 1
        // under the same name.
        programa().execute("INSERT INTO Centro (IdCentro, NombreCentro, CodCentroOriginal) VALUES(1, 'IES Río Ebro', ?)",
                    {centro});
    }

    // Undoes SetUp in reverse order: the registry file is let go before the base fixture takes its
    // folder away.
    void TearDown() override
    {
        // An empty path leaves the current-user root without the test's file.
        Registry::setRootFile(Root::CurrentUser, {});
        ProgramaConBd::TearDown();
    }

    // Path that an imported publication gets in the import folder; tests compare RutaBd() and file
    // existence against it.
    QString importada(const QString& nombre) const { return ruta("BdImport/" + nombre); }

    // Back to a program folder without publications, for the next case.
    void sinPublicaciones()
    {
        // Emptying the register first leaves no publication row pointing at a file about to be
        // removed.
        programa().execute("DELETE FROM Publicacion_Usuario");
        // The index table may have been dropped by a case, so it is emptied only when present; the
        // name is matched case-insensitively.
        if (programa().tableNames().contains("Aux", Qt::CaseInsensitive))
            programa().execute("DELETE FROM Aux");
        // A link goes by itself: emptied, it would empty where it leads.
        if (!QFile::remove(ruta("BdImport")))
            QDir(ruta("BdImport")).removeRecursively();
        // Export targets of a previous case are removed and the folder recreated empty.
        QDir(ruta("destino")).removeRecursively();
        QDir(carpeta.path()).mkpath("destino");
    }

    // Builds a publication file in the Importar folder for the given teacher, with or without
    // pending tables, and runs the SQL in cambios on it. For example {"UPDATE Personal SET
    // codPublicacion=9003"} makes a second publication distinct from the default one, so both can
    // be registered together.
    QString archivo(const QString& nombre, fixtures::Teacher profesor = fixtures::Teacher::Tutora,
                    const QStringList& cambios = {}, bool pendientes = true)
    {
        fixtures::PublicationOptions opciones;
        opciones.teacher = profesor;
        opciones.pendingTables = pendientes;
        return fixtures::createChangedPublicationFile(ruta("Importar"), nombre, opciones, cambios);
    }

    // A publication imported for its teacher at centre 1; gives its register id.
    int registrar(const QString& nombre, const QStringList& cambios = {}, bool pendientes = true)
    {
        // Imports straight through ImportacionPublicacion, not through the window, into centre 1
        // as created in SetUp.
        const auto informe = ImportacionPublicacion(programa()).ImportarEnCentro(
            archivo(nombre, fixtures::Teacher::Tutora, cambios, pendientes), 1, "IES Río Ebro");
        // Any other result fails the test here, so callers can rely on the returned id.
        EXPECT_EQ(informe.resultado, ImportacionPublicacion::Resultado::Importada);
        // The import's own messages are dropped so a test sees only what the window says.
        script.messages.clear();
        return informe.idPublicacion;
    }

    // The window as the main window opens it after the tutora's login.
    std::unique_ptr<frmPublicaciones> abrir(bool cargado = true)
    {
        // Opens the window for centre centro and the tutora's original user id, loaded unless
        // cargado is false.
        return abrirPublicaciones(centro, usuarioTutora, cargado);
    }

    // Finds the grid row whose row data equals a key such as "C5" or a full row key; 0 means not
    // found.
    static int filaDe(const frmPublicaciones& v, const QString& clave)
    {
        // Row 0 is the heading, so the search starts at 1 and a result of 0 can never be a real
        // match.
        for (int f = 1; f < rejilla(v)->rows(); ++f)
            if (rejilla(v)->rowData(f).toString() == clave)
                return f;
        return 0;
    }

    // Modify, delete and export are enabled and disabled together; the two checks fail the test
    // when they differ, and the state of modify is returned.
    static bool ordenesActivas(const frmPublicaciones& v)
    {
        const bool modificar = v.ui()->cmdModificar->isEnabled();
        EXPECT_EQ(v.ui()->cmdEliminar->isEnabled(), modificar);
        EXPECT_EQ(v.ui()->mnuArchivoExportar->isEnabled(), modificar);
        return modificar;
    }

    QStringList mensajes() const { return script.texts(); }
};

// The demo publication: 2º ESO A in four evaluations, 2º ESO B in three, and
// Sean of 2º ESO A with a pending subject graded in evaluations 1, 2 and the
// final one.
std::set<QString> filasDemo(int id)
{
    // Keys the list gives the demo publication: "C<id>-<section>-<evaluation>" ending in N for an
    // ordinary row or P for a pending one. 4 + 3 ordinary rows and 3 pending rows make 10 keys,
    // which is why a loaded demo publication shows 11 grid rows with the heading.
    std::set<QString> c;
    for (int e : {evaluacion1, evaluacion2, evaluacionFinal, evaluacionExtraordinaria})
        c.insert(QString("C%1-%2-%3N").arg(id).arg(seccion2EsoA).arg(e));
    for (int e : {evaluacion1, evaluacion2, evaluacionFinal})
        c.insert(QString("C%1-%2-%3N").arg(id).arg(seccion2EsoB).arg(e));
    for (int e : {evaluacion1, evaluacion2, evaluacionFinal})
        c.insert(QString("C%1-%2-%3P").arg(id).arg(seccion2EsoA).arg(e));
    return c;
}

// One publication: each key of filasDemo gets its own row, with texts taken from the publication
// and hidden id columns.
TEST_F(frmPublicacionesTest, ListsEveryOrdinaryAndPendingRowOfEachSectionAndEvaluation)
{
    const int id = registrar("PUB1.mdb");
    auto v = abrir();
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(v->windowTitle(), "Publicaciones");
    EXPECT_EQ(v->ui()->cmdModificar->text(), "&Modificar");
    EXPECT_EQ(v->ui()->mnuArchivo->title(), "&Archivo");
    EXPECT_EQ(v->ui()->mnuArchivoImportar->text(), "Abrir calificaciones de Vorel Central");
    EXPECT_EQ(v->ui()->mnuEmergenteEliminar->text(), "&Eliminar");

    const plat::grid::ListGrid* g = rejilla(*v);
    // Six visible columns plus three id columns kept at width 0: course, publication and section.
    ASSERT_EQ(g->cols(), 9);
    const QStringList encabezados{"Tipo de enseñanza", "Curso", "Sección", "Evaluación", "Fecha publicación",
                                  "Exportada"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(g->textMatrix(0, c), encabezados[c]);
    for (int c = 6; c < 9; ++c)
        EXPECT_EQ(g->colWidth(c), 0) << "the ids are hidden";

    EXPECT_EQ(claves(*v), filasDemo(id)) << "an ordinary and a pending row of one section, and one section in "
                                            "several evaluations, each have their row";
    // Heading plus the ten keys of filasDemo.
    EXPECT_EQ(g->rows(), 11);
    ASSERT_EQ(v->ColPublicaciones().Count(), 10);
    const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
    for (int f = 1; f < g->rows(); ++f) {
        SCOPED_TRACE(f);
        // Each row is looked up in the window's collection by the key stored as row data, so the
        // texts can be checked against the item they came from.
        const brumel::cPublicacion& item = v->ColPublicaciones().Item(g->rowData(f).toString());
        const bool pendiente = item.Tipo() == TipoFilaPublicacion::Pendiente;
        EXPECT_EQ(g->textMatrix(f, 0), QString(pendiente ? "Pendiente" : "Normal") + " Educación Secundaria Obligatoria");
        EXPECT_EQ(g->textMatrix(f, 1), "2º ESO");
        EXPECT_EQ(g->textMatrix(f, 2), item.IDSeccion() == seccion2EsoA ? "2º ESO A" : "2º ESO B");
        // Evaluation ids mapped to the names the list shows; at() fails the test for an id outside
        // this map.
        const std::map<int, QString> evaluaciones{
            {1, "1ª Evaluación"}, {2, "2ª Evaluación"}, {6, "Final"}, {7, "Extraordinaria"}};
        EXPECT_EQ(g->textMatrix(f, 3), evaluaciones.at(item.IDEvaluacion())) << "each row names its own evaluation";
        // Column 4 holds the import date, which is today since the publication was just imported.
        EXPECT_EQ(g->textMatrix(f, 4), hoy);
        EXPECT_EQ(g->textMatrix(f, 5), "No");
        EXPECT_EQ(g->textMatrix(f, 6), QString::number(curso2Eso));
        EXPECT_EQ(g->textMatrix(f, 7), QString::number(id));
        EXPECT_EQ(g->textMatrix(f, 8), QString::number(item.IDSeccion()));
        EXPECT_EQ(item.RutaBd(), importada("PUB1.mdb"));
        EXPECT_FALSE(item.Exportada());
    }
    // Nothing is chosen after loading: the current row is the heading and the row commands are
    // off, while printing is on because rows exist.
    EXPECT_EQ(g->row(), 0);
    EXPECT_FALSE(ordenesActivas(*v));
    EXPECT_TRUE(v->ui()->mnuImprimir->isEnabled());
    // The open window registers itself as the one instance.
    EXPECT_EQ(frmPublicaciones::Instancia(), v.get());
}

// Without pending tables only the 4 + 3 ordinary rows are listed; with nothing registered the grid
// keeps only its heading and printing is off.
TEST_F(frmPublicacionesTest, WhatIsListedDependsOnThePublicationAndTheUser)
{
    struct Caso {
        const char* nombre;
        bool pendientes;
        bool registrada;
        int filas;
        bool imprimir;
    } casos[] = {
        {"without pending tables", false, true, 7, true},
        {"no publication", true, false, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sinPublicaciones();
        if (c.registrada)
            registrar("PUB1.mdb", {}, c.pendientes);
        auto v = abrir();
        // c.filas data rows plus the heading row.
        EXPECT_EQ(rejilla(*v)->rows(), c.filas + 1);
        for (int f = 1; f < rejilla(*v)->rows(); ++f)
            EXPECT_TRUE(rejilla(*v)->textMatrix(f, 0).startsWith("Normal "));
        EXPECT_EQ(v->ui()->mnuImprimir->isEnabled(), c.imprimir);
        EXPECT_FALSE(ordenesActivas(*v));
        EXPECT_TRUE(script.messages.empty());
    }
}

// Each case damages the second publication after it was registered. The window reports it once,
// lists it as one row keyed "C<id>", refuses modify and export, and still lets delete take it away
// so it can be imported again.
TEST_F(frmPublicacionesTest, ADamagedPublicationHasOneRowFromWhichItCanOnlyBeDeleted)
{
    struct Caso {
        const char* nombre;
        std::function<void(const QString& bd)> danar;
        // Cases with an empty error only check the message up to "Error ".
        QString error; // what the message says after "Error ", when the case fixes it
    } casos[] = {
        {"its file is missing", [](const QString& bd) { QFile::remove(bd); }, {}},
        {"its file is no database",
         [](const QString& bd) {
             QFile f(bd);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray(4096, 'x'));
         },
         {}},
        {"it yields no list row",
         [](const QString& bd) {
             // Removing the section-evaluation and pending-subject rows leaves the publication
             // readable but with nothing to list.
             Connection c("Data Source=" + bd + ";");
             c.open();
             c.execute("DELETE FROM Seccion_NumEvaluacion");
             c.execute("DELETE FROM AlumnoPte_MatDet");
         },
         {}},
        // Imported before such columns were refused: no grade could be saved into it.
        {"a table the program writes has a generated column",
         [](const QString& bd) {
             Connection c("Data Source=" + bd + ";");
             c.open();
             // The table is rebuilt from its SQL as rewritten by the lambda, here turning CodNota
             // into a generated column next to an added column.
             fixtures::redefineTable(c, "Evaluacion", [](QString sql) {
                 return sql.replace("CodNota INTEGER,", "CodNota INTEGER AS (CodNotaR) VIRTUAL, Relleno INTEGER,");
             });
         },
         "3343: " + Texto(4960).arg("PUB2.mdb", "Evaluacion", "CodNota")},
        // Likewise with a key its saves would not find: the grade rows'
        // pupil-subject rows held as text in a column without a type.
        {"a key is held in a form the saves cannot find",
         [](const QString& bd) {
             Connection c("Data Source=" + bd + ";");
             c.open();
             fixtures::redefineTable(c, "Evaluacion", [](QString sql) {
                 // The key column loses its declared type, and the next statement stores its
                 // values as text.
                 return sql.replace("CodAlumno_MateriaDetalles INTEGER,", "CodAlumno_MateriaDetalles,");
             });
             c.execute("UPDATE Evaluacion SET CodAlumno_MateriaDetalles=CAST(CodAlumno_MateriaDetalles AS TEXT)");
         },
         "3343: " + Texto(4961).arg("PUB2.mdb", "Evaluacion", "CodAlumno_MateriaDetalles")},
        // Or in a STRICT table's ANY column, whatever it declares.
        {"a key is held as text in a column of any type",
         [](const QString& bd) {
             Connection c("Data Source=" + bd + ";");
             c.open();
             fixtures::redefineTable(c, "Seccion_NumEvaluacion", [](QString sql) {
                 // ANY in a STRICT table keeps whatever type each value is given, so the cast
                 // leaves text keys in it.
                 return sql.replace("CodSeccion INTEGER,", "CodSeccion ANY,").append(" STRICT");
             });
             c.execute("UPDATE Seccion_NumEvaluacion SET CodSeccion=CAST(CodSeccion AS TEXT)");
         },
         "3343: " + Texto(4961).arg("PUB2.mdb", "Seccion_NumEvaluacion", "CodSeccion")},
        // Or with a pupil's row of an evaluation held twice: the sheet
        // would show one and save it over both.
        {"a pupil's row of an evaluation is held twice",
         [](const QString& bd) {
             Connection c("Data Source=" + bd + ";");
             c.open();
             // A second row for the same pupil and first evaluation under a new id 9999, the
             // duplicate the 4962 message names with both values.
             c.execute(QString("INSERT INTO Alumno_NumEvaluacion VALUES (9999, %1, %2, 3, 0, 0, 0, 0)")
                           .arg(alumnoSean)
                           .arg(evaluacion1));
         },
         "3343: " + Texto(4962).arg("PUB2.mdb", "Alumno_NumEvaluacion", "CodAlumno, CodNumEvaluacion",
                                    QString("%1, %2").arg(alumnoSean).arg(evaluacion1))},
    };
    // The grade-entry step is replaced by a recorder, so a modify that was let through would show
    // up in abiertas.
    std::vector<brumel::FilaNotas> abiertas;
    brumel::InstalarIntroduccionNotas([&](const brumel::FilaNotas& f) { abiertas.push_back(f); });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        script.files.clear();
        sinPublicaciones();
        // A healthy publication beside the damaged one shows the damage keeps the others listed.
        const int buena = registrar("PUB1.mdb");
        const int danada = registrar("PUB2.mdb", {"UPDATE Personal SET codPublicacion=9003"});
        // The damage is done after the import so the register still names the file.
        c.danar(importada("PUB2.mdb"));

        auto v = abrir();
        // One message for the whole load: the file named by Texto(4922), a new line, then the
        // error.
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_TRUE(script.messages[0].text.startsWith(
            Texto(4922).arg(QDir::toNativeSeparators(importada("PUB2.mdb"))) + "\n" + Texto(500) + " " + c.error))
            << script.messages[0].text.toStdString();
        EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
        std::set<QString> esperadas = filasDemo(buena);
        // The damaged publication contributes a single key with no section or evaluation.
        esperadas.insert(QString("C%1").arg(danada));
        EXPECT_EQ(claves(*v), esperadas) << "the others are listed, the damaged one has one row";
        const int fila = filaDe(*v, QString("C%1").arg(danada));
        ASSERT_NE(fila, 0);
        EXPECT_EQ(rejilla(*v)->textMatrix(fila, 0), Texto(4923).arg("PUB2.mdb")) << "the row names its file";
        EXPECT_TRUE(v->ui()->mnuImprimir->isEnabled());

        // Modify and export are refused with a message; nothing is opened or written.
        pulsarFila(*v, fila);
        // Choosing the damaged row still enables the commands; they are refused when used.
        EXPECT_TRUE(ordenesActivas(*v));
        const QString rechazo = Texto(4924).arg(QDir::toNativeSeparators(importada("PUB2.mdb")));
        script.messages.clear();
        QTest::mouseClick(v->ui()->cmdModificar, Qt::LeftButton);
        v->ui()->mnuArchivoExportar->trigger();
        // Modify and export each give the refusal once.
        EXPECT_EQ(mensajes(), QStringList({rechazo, rechazo}));
        EXPECT_TRUE(abiertas.empty());
        EXPECT_TRUE(script.files.empty()) << "no save dialog";
        // The refused export leaves the publication's Exportada flag at 0.
        EXPECT_EQ(contar("SELECT Exportada FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=?", {danada}), 0);

        // Delete takes it away whole, and the file can be imported again.
        script.messages.clear();
        // Yes to the delete question.
        script.answerMessage(plat::sys::ResYes);
        QTest::mouseClick(v->ui()->cmdEliminar, Qt::LeftButton);
        EXPECT_EQ(mensajes(), QStringList{Texto(4911)});
        EXPECT_EQ(claves(*v), filasDemo(buena));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=?", {danada}), 0);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux WHERE codPublicacionUsuario=?", {danada}), 0);
        // The delete takes the file with the register row and its 7 index rows.
        EXPECT_FALSE(QFile::exists(importada("PUB2.mdb")));
        script.messages.clear();
        script.answerFile(archivo("PUB2.mdb", fixtures::Teacher::Tutora, {"UPDATE Personal SET codPublicacion=9003"}));
        v->ui()->mnuArchivoImportar->trigger();
        // The same file imports again with 4915, as the file name is no longer registered.
        EXPECT_EQ(mensajes(), QStringList{Texto(4915)});
        script.messages.clear();
    }
}

// A journal beside a publication that is not a regular file (a pipe, a
// socket, a folder, a link) holds nothing up: the list names it as the
// reason the publication cannot be read, modify and export are refused, and
// the name stays as it was; the other publications are listed as before.
TEST_F(frmPublicacionesTest, APublicationJournalThatIsNotAFileIsNamedAndNothingWaits)
{
    // Every kind of name from NombresRaros is tried at each SQLite companion name beside the
    // second publication.
    std::vector<brumel::FilaNotas> abiertas;
    brumel::InstalarIntroduccionNotas([&](const brumel::FilaNotas& f) { abiertas.push_back(f); });
    const int buena = registrar("PUB1.mdb");
    const int otra = registrar("PUB2.mdb", {"UPDATE Personal SET codPublicacion=9003"});
    const QString publicacion = importada("PUB2.mdb");
    QFile f(publicacion);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The publication's bytes are kept to show afterwards that nothing was written to it.
    const QByteArray antes = f.readAll();
    f.close();
    for (const char* companero : {"-journal", "-wal", "-shm"})
        for (const auto& clase : pruebas::NombresRaros()) {
            SCOPED_TRACE(testing::Message() << companero << ": " << clase.nombre);
            const QString diario = publicacion + companero;
            ASSERT_TRUE(pruebas::CrearRaro(clase.raro, diario));
            // The kind of the name before the window opens, compared once it has closed.
            const mode_t era = pruebas::ClaseDe(diario);
            script.messages.clear();
            script.files.clear();

            auto v = abrir();
            // One message naming the publication and the refused companion with error 3055.
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_TRUE(script.messages[0].text.startsWith(
                Texto(4922).arg(QDir::toNativeSeparators(publicacion)) + "\n" + Texto(500) + " 3055: No se puede leer '"
                + diario + "': no es un archivo normal"))
                << script.messages[0].text.toStdString();
            std::set<QString> esperadas = filasDemo(buena);
            esperadas.insert(QString("C%1").arg(otra));
            EXPECT_EQ(claves(*v), esperadas);
            pulsarFila(*v, filaDe(*v, QString("C%1").arg(otra)));
            script.messages.clear();
            QTest::mouseClick(v->ui()->cmdModificar, Qt::LeftButton);
            v->ui()->mnuArchivoExportar->trigger();
            const QString rechazo = Texto(4924).arg(QDir::toNativeSeparators(publicacion));
            EXPECT_EQ(mensajes(), QStringList({rechazo, rechazo}));
            EXPECT_TRUE(abiertas.empty());
            EXPECT_TRUE(script.files.empty());
            // The window is destroyed before the checks, so the name and the file are compared
            // once nothing of the window holds them.
            v.reset();

            EXPECT_EQ(pruebas::ClaseDe(diario), era);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), antes);
            f.close();
            // The odd name is removed so the next kind can be created at the same place.
            pruebas::QuitarRaro(diario);
        }
}

// With its file gone the publication's only row is the damaged one, so there is nothing to print;
// with another readable publication printing stays on.
TEST_F(frmPublicacionesTest, PrintingNeedsAPublicationThatCanBeRead)
{
    registrar("PUB1.mdb");
    QFile::remove(importada("PUB1.mdb"));
    auto v = abrir();
    EXPECT_EQ(rejilla(*v)->rows(), 2);
    EXPECT_FALSE(v->ui()->mnuImprimir->isEnabled());
}

TEST_F(frmPublicacionesTest, ChoosingADataRowEnablesTheRowCommands)
{
    registrar("PUB1.mdb");
    auto v = abrir();
    // Choosing a data row turns the row commands and the highlight on; going back to the heading
    // row turns both off.
    pulsarFila(*v, 3);
    EXPECT_EQ(rejilla(*v)->row(), 3);
    EXPECT_TRUE(ordenesActivas(*v));
    EXPECT_EQ(rejilla(*v)->highlight(), plat::grid::ListGrid::Highlight::Always);
    rejilla(*v)->setRow(0);
    EXPECT_FALSE(ordenesActivas(*v));
    EXPECT_EQ(rejilla(*v)->highlight(), plat::grid::ListGrid::Highlight::Never);
}

// A right click on a data row of the view opens the row menu only; one near the window's
// bottom-left corner, outside the list, opens the File menu.
TEST_F(frmPublicacionesTest, TheRightButtonPopsUpTheRowMenuOverARowAndTheFileMenuElsewhere)
{
    registrar("PUB1.mdb");
    auto v = abrir();
    QTableWidget* tabla = rejilla(*v)->view();
    // Centre of a cell of the view's second row.
    const QPoint fila = tabla->visualRect(tabla->model()->index(1, 0)).center();
    QTest::mouseClick(tabla->viewport(), Qt::RightButton, {}, fila);
    EXPECT_TRUE(v->ui()->mnuEmergente->isVisible());
    EXPECT_FALSE(v->ui()->mnuArchivo->isVisible());
    // Each menu is hidden again so the next check starts with none shown.
    v->ui()->mnuEmergente->hide();

    QTest::mouseClick(v.get(), Qt::RightButton, {}, QPoint(2, v->height() - 2));
    EXPECT_TRUE(v->ui()->mnuArchivo->isVisible());
    v->ui()->mnuArchivo->hide();
}

// Modify must open the connection on the chosen row's publication even when it is left open on
// another, and close it when the chooser returns.
TEST_F(frmPublicacionesTest, ModifyOpensTheChosenRowsOwnPublicationAndClosesItAfter)
{
    registrar("PUB1.mdb");
    const int otra = registrar("PUB2.mdb", {"UPDATE Personal SET codPublicacion=9003"});
    // A connection left open by an earlier failure, on another publication.
    Connection& notas = denBrumel::instancia().conNotas();
    brumel::cIFunciones().EstablecerRutaConexion(notas, importada("PUB1.mdb"));
    notas.open();

    std::vector<brumel::FilaNotas> abiertas;
    QString abiertaEn;
    // The recorder notes each row handed to grade entry and which file the notes connection had
    // open at that moment.
    brumel::InstalarIntroduccionNotas([&](const brumel::FilaNotas& f) {
        abiertas.push_back(f);
        abiertaEn = notas.isOpen() ? notas.dataSource() : QString();
    });
    auto v = abrir();

    struct Caso {
        const char* nombre;
        QString clave;
        TipoFilaPublicacion tipo;
        int seccion;
        int evaluacion;
        // True to go through the pop-up item instead of the button.
        bool menu;   // through the pop-up item instead of the button
    } casos[] = {
        {"pending row", QString("C%1-1-2P").arg(otra), TipoFilaPublicacion::Pendiente, seccion2EsoA, evaluacion2, false},
        {"ordinary row of the same section", QString("C%1-1-2N").arg(otra), TipoFilaPublicacion::Normal,
         seccion2EsoA, evaluacion2, true},
        {"another evaluation", QString("C%1-2-6N").arg(otra), TipoFilaPublicacion::Normal, seccion2EsoB,
         evaluacionFinal, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abiertas.clear();
        // Every case picks a row of PUB2, so the PUB1 left open must never be used.
        const int fila = filaDe(*v, c.clave);
        ASSERT_NE(fila, 0);
        pulsarFila(*v, fila);
        if (c.menu)
            v->ui()->mnuEmergenteModificar->trigger();
        else
            QTest::mouseClick(v->ui()->cmdModificar, Qt::LeftButton);
        ASSERT_EQ(abiertas.size(), 1u);
        EXPECT_EQ(abiertas[0].tipo, c.tipo);
        EXPECT_EQ(abiertas[0].IDSeccion, c.seccion);
        EXPECT_EQ(abiertas[0].IDCurso, curso2Eso);
        EXPECT_EQ(abiertas[0].IDEvaluacion, c.evaluacion);
        EXPECT_EQ(abiertas[0].IdUsuarioOriginal, usuarioTutora);
        EXPECT_EQ(abiertaEn, importada("PUB2.mdb")) << "the row's own publication, never one left open";
        // Checked after the chooser returned.
        EXPECT_FALSE(notas.isOpen()) << "closed when the chooser returns";
    }
    EXPECT_TRUE(script.messages.empty());
}

// With two publications of 10 rows each the grid has 21 rows; delete removes one whole and leaves
// the other's register row, 7 index rows and file.
TEST_F(frmPublicacionesTest, DeleteRemovesOnePublicationWholeAndLeavesTheOthers)
{
    const int primera = registrar("PUB1.mdb");
    const int segunda = registrar("PUB2.mdb", {"UPDATE Personal SET codPublicacion=9003"});
    auto v = abrir();
    ASSERT_EQ(rejilla(*v)->rows(), 21);

    // Answered No, nothing happens.
    pulsarFila(*v, filaDe(*v, QString("C%1-1-1P").arg(segunda)));
    // No leaves everything as it was; the question defaults to its second button.
    script.answerMessage(plat::sys::ResNo);
    QTest::mouseClick(v->ui()->cmdEliminar, Qt::LeftButton);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, Texto(4911));
    EXPECT_EQ(script.messages[0].style,
              plat::sys::YesNo | plat::sys::Question | plat::sys::DefaultButton2);
    EXPECT_EQ(rejilla(*v)->rows(), 21);

    script.answerMessage(plat::sys::ResYes);
    QTest::mouseClick(v->ui()->cmdEliminar, Qt::LeftButton);
    // Only the first publication's keys remain.
    EXPECT_EQ(claves(*v), filasDemo(primera));
    EXPECT_EQ(v->ColPublicaciones().Count(), 10);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=?", {segunda}), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux WHERE codPublicacionUsuario=?", {segunda}), 0);
    EXPECT_FALSE(QFile::exists(importada("PUB2.mdb")));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=?", {primera}), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux WHERE codPublicacionUsuario=?", {primera}), 7);
    EXPECT_TRUE(QFile::exists(importada("PUB1.mdb")));
    EXPECT_TRUE(v->ui()->mnuImprimir->isEnabled());

    // Through the pop-up item, the last publication: the heading row is left.
    pulsarFila(*v, 1);
    v->ui()->mnuEmergenteEliminar->trigger();
    EXPECT_EQ(rejilla(*v)->rows(), 1);
    EXPECT_EQ(v->ColPublicaciones().Count(), 0);
    EXPECT_FALSE(v->ui()->mnuImprimir->isEnabled());
    EXPECT_FALSE(ordenesActivas(*v));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux"), 0);
    // Three questions were asked (No, Yes, pop-up) and nothing else was reported.
    EXPECT_EQ(script.messages.size(), 3u) << "only the questions";
}

TEST_F(frmPublicacionesTest, AFailedDeleteKeepsTheRegisterAndTheIndexTogether)
{
    const int id = registrar("PUB1.mdb");
    // A temporary trigger on the program's connection makes deleting from the index fail after the
    // delete has begun.
    programa().execute("CREATE TEMP TRIGGER bloquear BEFORE DELETE ON Aux BEGIN SELECT RAISE(ABORT, 'indice bloqueado'); END");
    auto v = abrir();
    pulsarFila(*v, 1);
    script.answerMessage(plat::sys::ResYes);
    QTest::mouseClick(v->ui()->cmdEliminar, Qt::LeftButton);
    // The question, then the failure message with the trigger's text.
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_TRUE(script.messages[1].text.contains("indice bloqueado"));
    // The register row and its 7 index rows are still there together, with the file and the 11
    // grid rows.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=?", {id}), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux WHERE codPublicacionUsuario=?", {id}), 7);
    EXPECT_TRUE(QFile::exists(importada("PUB1.mdb")));
    EXPECT_EQ(rejilla(*v)->rows(), 11);
}

// A delete whose commit SQLite reports failed is looked for in Brumel.mdb.
// Found there, the publication is gone whole, its rows and its file with
// its registration, and a warning names the file once. Not found, it stays
// whole, as after any failure: never a registration without its file, nor
// a file without its registration.
TEST_F(frmPublicacionesTest, ADeleteTheDiskDidNotConfirmRemovesThePublicationWhole)
{
    using Fallo = pruebas::DiscoQueFalla::Fallo;
    // The program database is reopened so its connection goes through the disk that fails.
    pruebas::DiscoQueFalla disco;
    programa().close();
    programa().open();   // through the disk that fails
    const QString brumel = ruta("Brumel.mdb");
    // true arms a failure of the folder's sync after the commit has reached the file; false arms a
    // failure on the file before the commit.
    for (const bool enElArchivo : {true, false}) {
        SCOPED_TRACE(enElArchivo ? "past the commit point" : "before it");
        sinPublicaciones();
        registrar("PUB1.mdb");
        auto v = abrir();
        pulsarFila(*v, 1);
        script.messages.clear();
        script.answerMessage(plat::sys::ResYes);
        // The failure is armed only now, so the import and the listing above run on a working
        // disk.
        disco.Armar(enElArchivo ? Fallo::CarpetaTrasElCommit : Fallo::ArchivoAntesDelCommit, brumel);
        QTest::mouseClick(v->ui()->cmdEliminar, Qt::LeftButton);

        // A second connection reads what Brumel.mdb really holds after the failed commit.
        Connection leida(programa().connectionString());
        leida.open();
        // Past the commit point the row is gone and so is the file; before it the row and file
        // stay, and the grid keeps its 11 rows.
        EXPECT_EQ(leida.execute("SELECT BD FROM Publicacion_Usuario").recordCount(), enElArchivo ? 0 : 1);
        EXPECT_EQ(QFile::exists(importada("PUB1.mdb")), !enElArchivo);
        EXPECT_EQ(rejilla(*v)->rows(), enElArchivo ? 1 : 11);
        ASSERT_EQ(script.messages.size(), 2u);
        if (enElArchivo) {
            // Past the commit point the warning is the platform's unconfirmed-write message for
            // Brumel.mdb with EIO, shown with the exclamation icon.
            EXPECT_EQ(script.messages[1].text, plat::sys::unconfirmedError(brumel, EIO).message);
            EXPECT_EQ(script.messages[1].icon(), int(plat::sys::Exclamation));
        } else {
            // Before it, the failure is reported as error 1034 naming the database.
            EXPECT_EQ(script.messages[1].text,
                      Texto(500) + " 1034: No se ha podido leer o escribir en el disco la base de datos '" + brumel + "'.");
        }
    }
}

// The column's width in pixels leaves its heading and every text of it whole.
void caben(const plat::grid::ListGrid& g, int c)
{
    // Heading and cells are measured with their own fonts. The widest text sets what the column
    // needs, plus 6 pixels; a heading of 80 pixels and a widest cell of 100 pixels require at
    // least 106.
    const QTableWidget* tabla = g.view();
    const QFontMetrics encabezado(tabla->horizontalHeader()->font());
    const QFontMetrics celdas(tabla->font());
    int necesario = encabezado.horizontalAdvance(g.textMatrix(0, c));
    QString mas = g.textMatrix(0, c);
    for (int f = 1; f < g.rows(); ++f)
        if (celdas.horizontalAdvance(g.textMatrix(f, c)) > necesario) {
            necesario = celdas.horizontalAdvance(g.textMatrix(f, c));
            mas = g.textMatrix(f, c);
        }
    EXPECT_GE(tabla->columnWidth(c), necesario + 6) << "column " << c << " cuts \"" << mas.toStdString() << "\"";
}

TEST_F(frmPublicacionesTest, ColumnsFitTheirTextsUnlessAWidthIsStored)
{
    // Stored widths: one under another version's section, a valid one for column 2 and two that
    // are not plain numbers for columns 3 and 4.
    registrar("PUB1.mdb");
    plat::registry::saveSetting("Norvex", "Brumel\\CurrentVersion\\6.0.8", "0", "111");   // another version
    plat::registry::saveSetting("Norvex", Seccion, "2", "600");
    plat::registry::saveSetting("Norvex", Seccion, "3", "ancho");
    plat::registry::saveSetting("Norvex", Seccion, "4", "12px");
    auto v = abrir();
    const plat::grid::ListGrid* g = rejilla(*v);
    // The valid stored width is used as it is; the others fall back to fitting their texts.
    EXPECT_EQ(g->colWidth(2), 600) << "a stored width wins, even where it cuts the text";
    // Minimum widths per column index; index 2 is skipped because its stored width wins.
    const int diseno[] = {3915, 1425, 840, 3915, 1425, 840};
    for (int c : {0, 1, 3, 4, 5}) {
        EXPECT_GE(g->colWidth(c), diseno[c]) << c;
        caben(*g, c);
    }

    // A publication imported later widens its columns too.
    script.answerFile(archivo("PUB2.mdb", fixtures::Teacher::Tutora,
                              {"UPDATE Personal SET codPublicacion=9003",
                               "UPDATE Seccion SET Descripcion='2º ESO A (grupo de diversificación curricular)' "
                               "WHERE IDSeccion=1",
                               "UPDATE Curso SET Descripcion='2º de Educación Secundaria Obligatoria'"}));
    v->ui()->mnuArchivoImportar->trigger();
    ASSERT_EQ(mensajes(), QStringList{Texto(4915)});
    caben(*g, 1);
    EXPECT_EQ(g->colWidth(2), 600);
}

// Widths saved on closing are read back by the next window of the same user and version.
TEST_F(frmPublicacionesTest, ColumnWidthsPersistPerUserAndVersion)
{
    registrar("PUB1.mdb");
    int anchos[6] = {};
    {
        auto v = abrir();
        rejilla(*v)->setColWidth(0, 3000);
        // Width 0 hides the column; the hidden state is restored on reopening.
        rejilla(*v)->setColWidth(2, 0);
        // A drag to logicalDpiX pixels is one inch, which the grid stores as 1440 twips.
        rejilla(*v)->view()->horizontalHeader()->resizeSection(1, rejilla(*v)->logicalDpiX());
        for (int c = 0; c < 6; ++c)
            anchos[c] = rejilla(*v)->colWidth(c);
        v->close();
        EXPECT_FALSE(v->isVisible());
    }
    EXPECT_EQ(anchos[0], 3000);
    EXPECT_EQ(anchos[1], 1440) << "a dragged width is kept in twips";
    // Columns 0 to 5 are stored as read from the grid.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(plat::registry::getSetting("Norvex", Seccion, QString::number(c)), QString::number(anchos[c])) << c;
    // Hidden id column 6 is stored as 0, and nothing is stored for column 7.
    EXPECT_EQ(plat::registry::getSetting("Norvex", Seccion, "6"), "0");
    EXPECT_EQ(plat::registry::getSetting("Norvex", Seccion, "7", "ninguno"), "ninguno");

    auto v = abrir();
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(rejilla(*v)->colWidth(c), anchos[c]) << c;
    EXPECT_TRUE(rejilla(*v)->view()->isColumnHidden(2)) << "a width stored as 0 keeps the column hidden";
}

// A width the disk did not confirm (its folder's sync failed once the file
// was in place) stands: the widths after it are still written, and the
// teacher is told once, without an invented number.
TEST_F(frmPublicacionesTest, AWidthTheDiskDidNotConfirmLeavesTheOthersWritten)
{
    // Seven widths are set, so closing writes seven values to the settings file.
    registrar("PUB1.mdb");
    int anchos[7] = {};
    {
        auto v = abrir();
        for (int c = 0; c < 7; ++c) {
            rejilla(*v)->setColWidth(c, 1000 + 10 * c);
            anchos[c] = rejilla(*v)->colWidth(c);
        }
        const QString ajustes = plat::registry::Registry::rootFile(plat::registry::Root::CurrentUser);
        int fallos = 0;
        // The fault hook fails only the first folder sync of the settings file with EIO; fallos
        // counts every sync of that file.
        plat::sys::FileFaultGuard falla([&](plat::sys::FileStep paso, const QString& objetivo) {
            return paso == plat::sys::FileStep::SyncFolder && objetivo == ajustes && fallos++ == 0 ? EIO : 0;
        });
        v->close();
        // Seven syncs show each width was still written after the first went unconfirmed.
        EXPECT_EQ(fallos, 7) << "every width written";
    }
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(plat::registry::getSetting("Norvex", Seccion, QString::number(c)), QString::number(anchos[c])) << c;
    // One message for the whole close, starting with the error text and the quoted file.
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes()[0].startsWith(Texto(500) + ": '")) << mensajes()[0].toStdString();
    EXPECT_TRUE(mensajes()[0].contains("ya está escrito en su sitio, pero el disco no ha confirmado"))
        << mensajes()[0].toStdString();
}

// While the widths wait for another program's lock on the settings file,
// the busy pointer says so; it goes once they are written.
TEST_F(frmPublicacionesTest, WaitingForTheSettingsLockShowsTheBusyPointer)
{
    // While another process holds the settings file's lock the window shows the wait cursor; it is
    // gone once the widths are written.
    registrar("PUB1.mdb");
    auto v = abrir();
    const QString bloqueo = plat::registry::Registry::rootFile(plat::registry::Root::CurrentUser) + ".lock";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(bloqueo).absolutePath()));
    // The other holder of the lock must be active before the window closes.
    pruebas::BloqueoAjeno otro(bloqueo);
    ASSERT_TRUE(otro.activo());
    // Each try at the lock, as the window's thread makes it.
    std::vector<bool> ocupado;
    // Records at each lock attempt whether the wait cursor is showing, without making the attempt
    // fail.
    plat::sys::FileFaultGuard mirar([&](plat::sys::FileStep paso, const QString& objetivo) {
        if (paso == plat::sys::FileStep::Lock && objetivo == bloqueo)
            ocupado.push_back(QGuiApplication::overrideCursor()
                              && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
        return 0;
    });
    // The other holder ends after 400 ms, so the close waits and then writes.
    std::thread termina([&otro] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        otro.matar();
    });
    v->close();
    termina.join();
    // The first attempt happens before any waiting, the second while waiting, and at least a third
    // is needed to get the lock.
    ASSERT_GE(ocupado.size(), 3u);
    EXPECT_FALSE(ocupado.front()) << "nothing to wait for yet";
    EXPECT_TRUE(ocupado[1]) << "waiting";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(mensajes(), QStringList());
}

// Closing with saved but unexported grades asks first; No keeps the window open, its flag and its
// instance.
TEST_F(frmPublicacionesTest, ClosingRemindsOfSavedGradesNotExported)
{
    struct Caso {
        const char* nombre;
        bool modificado;
        int respuesta;
        bool pregunta;
        bool cierra;
    } casos[] = {
        {"nothing saved", false, plat::sys::ResYes, false, true},
        {"saved, leave anyway", true, plat::sys::ResYes, true, true},
        {"saved, stay", true, plat::sys::ResNo, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        auto v = abrir();
        // The flag that grade entry sets when it saves.
        v->setModificado(c.modificado);
        script.answerMessage(c.respuesta);
        QTest::mouseClick(v->ui()->cmdSalir, Qt::LeftButton);
        ASSERT_EQ(script.messages.size(), c.pregunta ? 1u : 0u);
        if (c.pregunta) {
            EXPECT_EQ(script.messages[0].text, Texto(4919));
            // The question defaults to its second button.
            EXPECT_EQ(script.messages[0].style, plat::sys::YesNo | plat::sys::Question | plat::sys::DefaultButton2);
            EXPECT_EQ(script.messages[0].title, Texto(100));
        }
        EXPECT_EQ(v->isVisible(), !c.cierra);
        EXPECT_EQ(v->Modificado(), c.modificado && !c.cierra);
        EXPECT_EQ(frmPublicaciones::Instancia(), c.cierra ? nullptr : v.get());
        // In the case with no question the answer is never used, so it is dropped before the next
        // case.
        script.messageAnswers.clear();
    }
}

// Imports through the window: only the teacher's own publications of this centre are added, a file
// name already registered is refused, and refused files are removed from the import folder.
TEST_F(frmPublicacionesTest, TheWindowsImportAddsOnlyTheTeachersOwnPublications)
{
    const int primera = registrar("PUB1.mdb");
    auto v = abrir();
    struct Caso {
        const char* nombre;
        std::function<QString(frmPublicacionesTest&)> archivo;
        // Text number of the single message each import gives.
        int mensaje;
        int filasNuevas;
    } casos[] = {
        {"a second publication of the teacher",
         [](frmPublicacionesTest& t) {
             return t.archivo("PUB2.mdb", fixtures::Teacher::Tutora, {"UPDATE Personal SET codPublicacion=9003"});
         },
         4915, 7},
        {"a file name already registered",
         [](frmPublicacionesTest& t) { return t.archivo("PUB1.mdb", fixtures::Teacher::Tutora); }, 4910, 0},
        {"another teacher's publication",
         [](frmPublicacionesTest& t) { return t.archivo("PROF.mdb", fixtures::Teacher::Profesor); }, 4916, 0},
        {"another centre's publication",
         [](frmPublicacionesTest& t) {
             return t.archivo("OTRO.mdb", fixtures::Teacher::Tutora, {"UPDATE Centro_Usuario SET CodCentro=99"});
         },
         4916, 0},
    };
    // Rows expected so far, grown by each accepted import.
    int filas = rejilla(*v)->rows();
    int registradas = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        script.files.clear();
        // The file is built now, so the case's changes apply to it.
        const QString elegido = c.archivo(*this);
        script.answerFile(elegido);
        v->ui()->mnuArchivoImportar->trigger();
        ASSERT_EQ(script.files.size(), 1u);
        // The open dialog uses the window's own title and filter texts.
        EXPECT_EQ(script.files[0].title, Texto(4909));
        EXPECT_EQ(script.files[0].filter, Texto(4904));
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text, Texto(c.mensaje));
        filas += c.filasNuevas;
        EXPECT_EQ(rejilla(*v)->rows(), filas);
        if (c.filasNuevas > 0)
            ++registradas;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), registradas);
        // Every accepted publication has index rows.
        EXPECT_EQ(contar("SELECT COUNT(DISTINCT codPublicacionUsuario) FROM Aux"), registradas);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Usuario"), 1) << "the window creates no user";
        // Publications of another teacher or centre are removed after the refusal.
        if (c.mensaje == 4916) {
            EXPECT_FALSE(QFile::exists(importada(QFileInfo(elegido).fileName()))) << "the refused file is deleted";
        }
    }
    // The new publication's ordinary rows, not exported, with the import's date.
    const int nueva = primera + 1;
    int nuevas = 0;
    for (int f = 1; f < rejilla(*v)->rows(); ++f) {
        if (rejilla(*v)->textMatrix(f, 7) != QString::number(nueva))
            continue;
        ++nuevas;
        EXPECT_TRUE(rejilla(*v)->textMatrix(f, 0).startsWith("Normal "));
        EXPECT_EQ(rejilla(*v)->textMatrix(f, 5), "No");
        EXPECT_EQ(rejilla(*v)->textMatrix(f, 4), QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(v->ColPublicaciones().Item(rejilla(*v)->rowData(f).toString()).RutaBd(), importada("PUB2.mdb"));
    }
    EXPECT_EQ(nuevas, 7);
    // 10 rows of the first publication plus 7 of the new one.
    EXPECT_EQ(v->ColPublicaciones().Count(), 17);
    EXPECT_TRUE(v->ui()->mnuImprimir->isEnabled());
}

// An export with No to the delete question keeps the publication; its rows read as exported and
// the other publication's rows do not.
TEST_F(frmPublicacionesTest, AKeptExportShowsEveryRowOfThePublicationAsExported)
{
    const int primera = registrar("PUB1.mdb");
    const int segunda = registrar("PUB2.mdb", {"UPDATE Personal SET codPublicacion=9003"});
    auto v = abrir();
    // Set so the export can be seen to clear it.
    v->setModificado(true);
    QDir(carpeta.path()).mkpath("destino");
    pulsarFila(*v, filaDe(*v, QString("C%1-1-1P").arg(primera)));

    script.answerMessage(plat::sys::ResNo);   // keep it
    script.answerFile(ruta("destino/PUB1.mdb"));
    v->ui()->mnuArchivoExportar->trigger();

    // Texto(4914) is the last message of a completed export.
    EXPECT_EQ(script.texts().last(), Texto(4914));
    EXPECT_FALSE(v->Modificado());
    EXPECT_TRUE(QFile::exists(ruta("destino/PUB1.mdb")));
    const plat::grid::ListGrid* r = rejilla(*v);
    for (int f = 1; f < r->rows(); ++f) {
        // With 9 columns, cols()-2 is the publication id column 7 and cols()-4 is the exported
        // column 5.
        const bool deLaPrimera = r->textMatrix(f, r->cols() - 2).toInt() == primera;
        EXPECT_EQ(r->textMatrix(f, r->cols() - 4), Texto(deLaPrimera ? 4912 : 4913)) << f;
    }
    for (const brumel::cPublicacion& item : v->ColPublicaciones())
        EXPECT_EQ(item.Exportada(), item.IdPublicacion() == primera);
    // The register stores -1 for exported and 0 for not.
    EXPECT_EQ(contar("SELECT Exportada FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=?", {primera}), -1);
    EXPECT_EQ(contar("SELECT Exportada FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=?", {segunda}), 0);
}

TEST_F(frmPublicacionesTest, AnExportedFileImportsBackWithTheSameGrades)
{
    // A grade is changed in the imported copy, exported with delete, and imported again with the
    // same grade and every centre row marked for export.
    const int id = registrar("PUB1.mdb");
    {
        Connection pub("Data Source=" + importada("PUB1.mdb") + ";");
        pub.open();
        // The first grade row is set to sobresaliente.
        pub.execute("UPDATE Evaluacion SET CodNota=? WHERE IDEvaluacion=(SELECT MIN(IDEvaluacion) FROM Evaluacion)",
                    {sobresaliente});
    }
    auto v = abrir();
    QDir(carpeta.path()).mkpath("destino");
    pulsarFila(*v, 1);
    // Yes deletes the publication after saving, leaving only the heading row.
    script.answerMessage(plat::sys::ResYes);   // delete after saving
    script.answerFile(ruta("destino/PUB1.mdb"));
    v->ui()->mnuArchivoExportar->trigger();
    EXPECT_EQ(script.texts().last(), Texto(4914));
    EXPECT_EQ(rejilla(*v)->rows(), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=?", {id}), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux WHERE codPublicacionUsuario=?", {id}), 0);
    EXPECT_FALSE(QFile::exists(importada("PUB1.mdb")));

    // The exported file is imported again straight into centre 1.
    const auto informe = ImportacionPublicacion(programa()).ImportarEnCentro(ruta("destino/PUB1.mdb"), 1, "IES Río Ebro");
    ASSERT_EQ(informe.resultado, ImportacionPublicacion::Resultado::Importada);
    Connection vuelta("Data Source=" + importada("PUB1.mdb") + ";");
    vuelta.open();
    EXPECT_EQ(vuelta.execute("SELECT CodNota FROM Evaluacion WHERE IDEvaluacion=(SELECT MIN(IDEvaluacion) FROM Evaluacion)")
                  .value(0)
                  .toInt(),
              sobresaliente);
    // No centre row is left without the export mark, and there is at least one.
    EXPECT_EQ(vuelta.execute("SELECT COUNT(*) FROM Centro_Usuario WHERE Exportar<>-1").value(0).toInt(), 0);
    EXPECT_GT(vuelta.execute("SELECT COUNT(*) FROM Centro_Usuario").value(0).toInt(), 0);
}

// Input queued while a command's step lets window events run: a click on
// a row of another publication, a click on "Salir" and Escape.
void encolarEntrada(frmPublicaciones& v, int filaOtra)
{
    // Posts a click on a row of another publication, a click on Salir and Escape. postEvent only
    // queues them, so they are delivered when a command lets the event loop run.
    QTableWidget* tabla = frmPublicacionesTest::rejilla(v)->view();
    // View index filaOtra - 1, as grid row 0 is the heading.
    const QPoint enFila = tabla->visualRect(tabla->model()->index(filaOtra - 1, 0)).center();
    QPushButton* salir = v.ui()->cmdSalir;
    const QPoint enSalir = salir->rect().center();
    // Press then release for each target, with the pressed button set only on the press.
    for (auto [destino, punto] : {std::pair<QWidget*, QPoint>{tabla->viewport(), enFila}, {salir, enSalir}}) {
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(destino, new QMouseEvent(tipo, punto, destino->mapToGlobal(punto),
                                                                 Qt::LeftButton,
                                                                 tipo == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                  : Qt::NoButton,
                                                                 Qt::NoModifier));
    }
    // Escape goes to the table, where the window would take it as closing.
    for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(tabla, new QKeyEvent(tipo, Qt::Key_Escape, Qt::NoModifier));
}

// Input queued before a command must be discarded by it, not delivered later: no row is chosen,
// the window stays open and the other publication is untouched.
TEST_F(frmPublicacionesTest, InputDuringAStepIsThrownAwayNotPostponed)
{
    struct Caso {
        const char* nombre;
        std::function<void(frmPublicaciones&)> paso;
        int ultimoMensaje;
        // Export then delete, and delete, remove the chosen publication; import leaves it.
        bool primeraQueda;   // the publication of the current row is still there afterwards
    } casos[] = {
        {"export, then delete",
         [this](frmPublicaciones& v) {
             script.answerMessage(plat::sys::ResYes);
             script.answerFile(ruta("destino/PUB1.mdb"));
             v.ui()->mnuArchivoExportar->trigger();
         },
         4914, false},
        {"delete",
         [this](frmPublicaciones& v) {
             script.answerMessage(plat::sys::ResYes);
             v.ui()->mnuEmergenteEliminar->trigger();
         },
         4911, false},
        {"import",
         [this](frmPublicaciones& v) {
             script.answerFile(archivo("PUB3.mdb", fixtures::Teacher::Tutora,
                                           {"UPDATE Personal SET codPublicacion=9004"}));
             v.ui()->mnuArchivoImportar->trigger();
         },
         4915, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sinPublicaciones();
        const int primera = registrar("PUB1.mdb");
        const int otra = registrar("PUB2.mdb", {"UPDATE Personal SET codPublicacion=9003"});
        auto v = abrir();
        // The chosen row belongs to the first publication; the queued click is on a row of the
        // other.
        pulsarFila(*v, filaDe(*v, QString("C%1-1-1N").arg(primera)));
        const QString pulsada = QString("C%1-2-2N").arg(otra);
        encolarEntrada(*v, filaDe(*v, pulsada));

        c.paso(*v);
        // Whatever was only postponed would act now.
        QCoreApplication::processEvents();

        EXPECT_EQ(mensajes().last(), Texto(c.ultimoMensaje));
        EXPECT_TRUE(v->isVisible()) << "neither \"Salir\" nor Escape closed the window";
        const plat::grid::ListGrid* g = rejilla(*v);
        // The current row is not the one the queued click aimed at.
        EXPECT_NE(g->rowData(g->row()).toString(), pulsada) << "the click chose no row";
        for (const QString& clave : filasDemo(otra))
            EXPECT_NE(filaDe(*v, clave), 0) << clave.toStdString();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=?", {otra}), 1);
        EXPECT_TRUE(QFile::exists(importada("PUB2.mdb")));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=?", {primera}),
                  c.primeraQueda ? 1 : 0);
        EXPECT_EQ(QFile::exists(importada("PUB1.mdb")), c.primeraQueda);
        script.messages.clear();
        script.messageAnswers.clear();
    }
}

// The register names the publication under a folder the program is no longer in; list, modify,
// export and delete all use the file of the same name in the current import folder.
TEST_F(frmPublicacionesTest, AMovedProgramFolderWorksOnItsOwnFiles)
{
    // The register names the folder the program was installed in before.
    const QString antes = ruta("antes/BdImport/PUB1.mdb");
    struct Caso {
        const char* nombre;
        std::function<void(frmPublicaciones&)> orden;
        QStringList mensajes;
        bool archivoQueda;
    } casos[] = {
        {"list", [](frmPublicaciones&) {}, {}, true},
        {"modify", [](frmPublicaciones& v) { v.ui()->cmdModificar->click(); }, {}, true},
        {"export",
         [this](frmPublicaciones& v) {
             script.answerMessage(plat::sys::ResNo);
             script.answerFile(ruta("destino/PUB1.mdb"));
             v.ui()->mnuArchivoExportar->trigger();
         },
         {Texto(4902), Texto(4914)}, true},
        {"delete",
         [this](frmPublicaciones& v) {
             script.answerMessage(plat::sys::ResYes);
             v.ui()->cmdEliminar->click();
         },
         {Texto(4911)}, false},
    };
    QString abiertaEn;
    brumel::InstalarIntroduccionNotas([&](const brumel::FilaNotas&) {
        const Connection& notas = denBrumel::instancia().conNotas();
        // Records which file the notes connection has open at grade entry, or "cerrada".
        abiertaEn = notas.isOpen() ? notas.dataSource() : QString("cerrada");
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sinPublicaciones();
        abiertaEn.clear();
        const int id = registrar("PUB1.mdb");
        // Every register row now points at the old folder.
        programa().execute("UPDATE Publicacion_Usuario SET BD=?", {antes});

        auto v = abrir();
        EXPECT_EQ(claves(*v), filasDemo(id));
        pulsarFila(*v, 1);
        c.orden(*v);
        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_EQ(QFile::exists(importada("PUB1.mdb")), c.archivoQueda);
        // Modify opened the copy in the current folder, not the path the register names.
        if (QString(c.nombre) == "modify") {
            EXPECT_EQ(abiertaEn, importada("PUB1.mdb"));
        }
        if (QString(c.nombre) == "export") {
            EXPECT_TRUE(QFile::exists(ruta("destino/PUB1.mdb")));
            EXPECT_EQ(contar("SELECT Exportada FROM Publicacion_Usuario"), -1);
        }
        script.messages.clear();
    }
}

// A publication reached through a link leading out of the program folder
// (the import folder, or the publication file) is neither listed nor
// written: the list says why, and modify, import and delete write nothing
// where the link leads. A publication file that is such a link can still be
// deleted: the link goes, never the file it leads to. An import folder
// linked to a folder of the program folder works as before.
TEST_F(frmPublicacionesTest, NothingIsWrittenWhereALinkOutOfTheProgramFolderLeads)
{
    // Publications reached through a link leading out of the program folder are neither listed nor
    // written; a link to a folder inside it works as a real folder.
    QTemporaryDir fuera;
    // Moves the import folder out to the temporary folder and leaves a link to it in its place.
    const auto carpetaFuera = [&] {
        ASSERT_TRUE(QDir().rename(ruta("BdImport"), fuera.filePath("BdImport")));
        ASSERT_TRUE(QFile::link(fuera.filePath("BdImport"), ruta("BdImport")));
    };
    struct Caso {
        const char* nombre;
        std::function<void()> enlazar;
        QString enlace;        // the link leading out; empty when none does
        bool carpeta;          // the import folder itself leads out
        // True links the folder only after the window has read the list.
        bool despues;          // linked once the list was read
    } casos[] = {
        {"the import folder leads elsewhere", carpetaFuera, ruta("BdImport"), true, false},
        {"the import folder is linked elsewhere once listed", carpetaFuera, ruta("BdImport"), true, true},
        {"the publication file leads elsewhere",
         [&] {
             ASSERT_TRUE(QFile::rename(importada("PUB1.mdb"), fuera.filePath("PUB1.mdb")));
             ASSERT_TRUE(QFile::link(fuera.filePath("PUB1.mdb"), importada("PUB1.mdb")));
         },
         importada("PUB1.mdb"), false, false},
        {"the import folder leads to a folder inside",
         [&] {
             ASSERT_TRUE(QDir().rename(ruta("BdImport"), ruta("datos")));
             ASSERT_TRUE(QFile::link("datos", ruta("BdImport")));
         },
         QString(), false, false},
    };
    std::vector<brumel::FilaNotas> abiertas;
    brumel::InstalarIntroduccionNotas([&](const brumel::FilaNotas& f) { abiertas.push_back(f); });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sinPublicaciones();
        QDir(ruta("datos")).removeRecursively();
        // The outside folder is emptied and recreated for each case.
        ASSERT_TRUE(QDir(fuera.path()).removeRecursively() && QDir().mkpath(fuera.path()));
        abiertas.clear();
        const int id = registrar("PUB1.mdb");
        if (!c.despues)
            c.enlazar();
        // Refusal naming the link by its native path.
        const QString rechazo = Texto(4947).arg(QDir::toNativeSeparators(c.enlace));
        const QString pub1 = QDir::toNativeSeparators(importada("PUB1.mdb"));

        auto v = abrir();
        // With no link out, or one made after listing, the list loads without messages.
        if (c.enlace.isEmpty() || c.despues) {
            EXPECT_TRUE(script.messages.empty()) << mensajes().join('|').toStdString();
            EXPECT_EQ(claves(*v), filasDemo(id));
        } else {
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_TRUE(mensajes()[0].startsWith(Texto(4922).arg(pub1) + "\n" + Texto(500) + " 3051: "))
                << mensajes()[0].toStdString();
            EXPECT_TRUE(mensajes()[0].contains("'" + c.enlace + "'")) << "it names the link";
            // Otherwise one message with error 3051 naming the link, and the publication has one
            // row.
            EXPECT_EQ(claves(*v), std::set<QString>{QString("C%1").arg(id)});
        }
        if (c.despues)
            c.enlazar();
        // Contents outside, compared after each command.
        const auto antes = fixtures::folderContents(fuera.path());

        script.messages.clear();
        pulsarFila(*v, 1);
        QTest::mouseClick(v->ui()->cmdModificar, Qt::LeftButton);
        // Only the case without a link out reaches grade entry.
        EXPECT_EQ(abiertas.size(), c.enlace.isEmpty() ? 1u : 0u);
        if (c.despues) {
            ASSERT_EQ(script.messages.size(), 1u);
            // A link made after listing is found when modify opens the file, and reported as error
            // 3051.
            EXPECT_TRUE(mensajes()[0].startsWith(Texto(500) + " 3051: ")) << mensajes()[0].toStdString();
        } else {
            EXPECT_EQ(mensajes(), c.enlace.isEmpty() ? QStringList() : QStringList{Texto(4924).arg(pub1)});
        }

        script.messages.clear();
        script.answerFile(archivo("PUB2.mdb", fixtures::Teacher::Tutora, {"UPDATE Personal SET codPublicacion=9003"}));
        v->ui()->mnuArchivoImportar->trigger();
        // A folder leading out refuses the import and registers nothing; a file leading out does
        // not stop an import of another file.
        EXPECT_EQ(mensajes(), QStringList{c.carpeta ? rechazo : Texto(4915)});
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), c.carpeta ? 1 : 2);

        script.messages.clear();
        pulsarFila(*v, 1);
        script.answerMessage(plat::sys::ResYes);
        QTest::mouseClick(v->ui()->cmdEliminar, Qt::LeftButton);
        // With the folder leading out the delete is refused after its question and everything
        // stays; otherwise the register, the 7 index rows and the link or file go.
        EXPECT_EQ(mensajes(), c.carpeta ? QStringList({Texto(4911), rechazo}) : QStringList{Texto(4911)});
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=?", {id}),
                  c.carpeta ? 1 : 0);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux WHERE codPublicacionUsuario=?", {id}), c.carpeta ? 7 : 0);
        EXPECT_EQ(QFileInfo(importada("PUB1.mdb")).isSymLink() || QFileInfo::exists(importada("PUB1.mdb")),
                  c.carpeta);

        EXPECT_EQ(fixtures::folderContents(fuera.path()), antes) << "nothing written or removed where a link leads";
        if (c.enlace.isEmpty()) {
            // Through a link to a folder inside, the delete reaches the real folder: PUB1 is gone
            // and the new PUB2 stays.
            EXPECT_EQ(QDir(ruta("datos")).entryList(QDir::Files), QStringList{"PUB2.mdb"});
        }
    }
}

// An import takes the place of a file of the copy's name in the import
// folder that no publication is registered under (a link that stays in the
// program folder goes like a file). A named pipe or a folder there, or a
// link leading out of the program folder or nowhere, was put there by
// someone else: the import refuses it by its name, registers nothing and
// leaves it, and what it leads to, as they are.
TEST_F(frmPublicacionesTest, AnImportRefusesANameWhereItsCopyWouldGoThatIsNoFile)
{
    // An import over a name in the import folder that no publication is registered under: pipes,
    // folders and links leading out or nowhere are refused by name and left alone; a plain file or
    // a link staying in the program folder is replaced.
    QTemporaryDir fuera;
    const QString pub1 = importada("PUB1.mdb");
    const QString enlazado = QDir::toNativeSeparators(pub1);
    const struct Caso {
        const char* nombre;
        std::function<bool()> poner;
        // Each refusal text names the native path and says what kind of name it is.
        QString rechazo; // empty when the copy takes its place
    } casos[] = {
        {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(pub1).constData(), 0600) == 0; },
         "No se puede sustituir '" + enlazado + "': no es un archivo normal, sino una tubería."},
        {"a folder", [&] { return QDir().mkdir(pub1); },
         "No se puede sustituir '" + enlazado + "': no es un archivo normal, sino una carpeta."},
        {"a link leading out of the program folder", [&] { return QFile::link(fuera.filePath("suyo.mdb"), pub1); },
         Texto(4947).arg(enlazado)},
        {"a link leading nowhere", [&] { return QFile::link(fuera.filePath("nada.mdb"), pub1); },
         Texto(4947).arg(enlazado)},
        {"a file no publication is registered under",
         [&] {
             QFile f(pub1);
             // The write must report all 6 bytes.
             return f.open(QIODevice::WriteOnly) && f.write("restos") == 6;
         },
         QString()},
        {"a link to a file of the program folder", [&] { return QFile::link(ruta("otro.mdb"), pub1); }, QString()},
    };
    {
        QFile suyo(fuera.filePath("suyo.mdb"));
        // The outside file that one link leads to; all 7 bytes must be written.
        ASSERT_TRUE(suyo.open(QIODevice::WriteOnly) && suyo.write("de otro") == 7);
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sinPublicaciones();
        QFile::remove(ruta("otro.mdb"));
        // An empty file inside the program folder for the last case's link to lead to.
        QFile(ruta("otro.mdb")).open(QIODevice::WriteOnly);
        ASSERT_TRUE(QDir().mkpath(ruta("BdImport")));
        ASSERT_TRUE(c.poner());
        // lstat describes the name itself, not what a link leads to, so its inode and mode show
        // whether the name was replaced.
        struct stat antes {};
        ASSERT_EQ(::lstat(QFile::encodeName(pub1).constData(), &antes), 0);
        const QString destino = QFileInfo(pub1).symLinkTarget();
        const auto fueraAntes = fixtures::folderContents(fuera.path());

        auto v = abrir();
        script.messages.clear();
        script.answerFile(archivo("PUB1.mdb"));
        v->ui()->mnuArchivoImportar->trigger();

        EXPECT_EQ(fixtures::folderContents(fuera.path()), fueraAntes) << "nothing written where a link leads";
        // Where the copy takes the place, one publication is registered and the name is a plain
        // file, no longer a link.
        if (c.rechazo.isEmpty()) {
            EXPECT_EQ(mensajes(), QStringList{Texto(4915)});
            EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), 1);
            EXPECT_FALSE(QFileInfo(pub1).isSymLink());
            continue;
        }
        EXPECT_EQ(mensajes(), QStringList{c.rechazo});
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), 0);
        // No other entry is left in the import folder by the refused import.
        EXPECT_EQ(QDir(ruta("BdImport")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"PUB1.mdb"})
            << "nothing else is left";
        struct stat despues {};
        ASSERT_EQ(::lstat(QFile::encodeName(pub1).constData(), &despues), 0);
        // Same inode, mode and link target: the name was not replaced.
        EXPECT_EQ(despues.st_ino, antes.st_ino) << "left as it was";
        EXPECT_EQ(despues.st_mode, antes.st_mode);
        EXPECT_EQ(QFileInfo(pub1).symLinkTarget(), destino);
        // Cleared so the next case starts without PUB1.mdb.
        QFile::remove(pub1);
    }
}

TEST_F(frmPublicacionesTest, F1ShowsTheHelp)
{
    registrar("PUB1.mdb");
    auto v = abrir();
    QList<int> contextos;
    // The help viewer is replaced by a recorder of context ids and restored right after the key.
    plat::sys::Help::setViewer([&](int contexto, const QString&) { contextos << contexto; });
    QTest::keyClick(v->ui()->msgPublicaciones->view(), Qt::Key_F1);
    plat::sys::Help::setViewer({});
    // F1 on the list asks for help context 1.
    EXPECT_EQ(contextos, QList<int>{1});
}
