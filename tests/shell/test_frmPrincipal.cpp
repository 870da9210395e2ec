#include "ProgramaPrueba.h"

#include "Textos.h"
#include "denBrumel.h"
#include "frmPrincipal.h"
#include "ui_frmPrincipal.h"

#include "db/Database.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/Folders.h"
#include "fixtures/Publication.h"
#include "system/SingleInstance.h"

#include "BloqueosPrueba.h"
#include "NombresRaros.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>

#include <functional>
#include <optional>

using brumel::frmPrincipal;
using brumel::Texto;
using plat::db::Connection;

namespace {
QString versionMessage(const QString& version)
{
    return Texto(1911) + " " + Texto(1914) + " " + version + " " + Texto(1915) + "\n" + Texto(1913);
}

void ejecutar(const QString& bd, const QStringList& sentencias)
{
    Connection c("Data Source=" + bd + ";");
    c.open();
    for (const QString& s : sentencias)
        c.execute(s);
}

int contar(const QString& bd, const QString& tabla)
{
    Connection c("Data Source=" + bd + ";");
    c.open();
    return c.execute("SELECT COUNT(*) FROM " + tabla).value(0).toInt();
}
} // namespace

class frmPrincipalTest : public ProgramaPrueba {
protected:
    QString bd() const { return ruta("Brumel.mdb"); }
};

TEST_F(frmPrincipalTest, StartsOnAMatchingDatabase)
{
    fixtures::createBrumelDb(bd(), "6.0.9");
    frmPrincipal w;
    ASSERT_TRUE(w.Cargar());
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(w.windowTitle(), QString("Aplicación Brumel para la Introducción de Notas"));
    EXPECT_EQ(w.Estado(), QString("Preparado"));
    EXPECT_EQ(w.ui()->mnuArchivo->title(), QString("&Archivo"));
    EXPECT_EQ(w.ui()->mnuArchivoImportar->text(), QString("Abrir calificaciones de Vorel Central"));
    EXPECT_EQ(w.ui()->mnuAyudaAcercaDe->text(), QString("Acerca de"));
    EXPECT_TRUE(brumel::denBrumel::instancia().conPublicacion().isOpen());
}

TEST_F(frmPrincipalTest, StartUpChecksEndTheProgramWithTheirMessage)
{
    struct Case {
        const char* nombre;
        std::function<void(const QString& bd)> preparar;
        QString mensaje;   // empty: the error box is expected
    } cases[] = {
        {"no database", [](const QString&) {}, Texto(1906) + " 'Brumel.mdb'"},
        {"no Configuracion",
         [](const QString& bd) {
             fixtures::createBrumelDb(bd, "6.0.9");
             ejecutar(bd, {"DROP TABLE Configuracion"});
         },
         Texto(1911) + " " + Texto(1912) + "\n" + Texto(1913)},
        {"database newer by revision", [](const QString& bd) { fixtures::createBrumelDb(bd, "6.0.10"); },
         versionMessage("6.0.10")},
        {"database newer by minor", [](const QString& bd) { fixtures::createBrumelDb(bd, "6.1.0"); },
         versionMessage("6.1.0")},
        {"database older", [](const QString& bd) { fixtures::createBrumelDb(bd, "6.0.8"); },
         versionMessage("6.0.9")},
        {"malformed version", [](const QString& bd) { fixtures::createBrumelDb(bd, "6.0"); }, QString()},
        {"not a database",
         [](const QString& bd) {
             QFile f(bd);
             f.open(QIODevice::WriteOnly);
             f.write("this is not a database file at all, just text");
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(bd());
        script.messages.clear();
        c.preparar(bd());
        {
            frmPrincipal w;
            EXPECT_FALSE(w.Cargar());
            ASSERT_EQ(script.messages.size(), 1u);
            const auto& m = script.messages[0];
            if (c.mensaje.isEmpty())
                EXPECT_TRUE(m.text.startsWith(Texto(500) + " ")) << m.text.toStdString();
            else
                EXPECT_EQ(m.text, c.mensaje);
            EXPECT_EQ(m.icon(), int(plat::sys::Critical));
            EXPECT_EQ(m.title, Texto(100));
        }
        brumel::denBrumel::liberar();
    }
    EXPECT_FALSE(QFile::exists(ruta("Brumel.mdb")) && QFileInfo(ruta("Brumel.mdb")).size() == 0)
        << "a missing database is never created";
}

TEST_F(frmPrincipalTest, ASecondCopyIsRefused)
{
    fixtures::createBrumelDb(bd(), "6.0.9");
    plat::sys::SingleInstance primera(carpeta.path(), "Brumel");
    ASSERT_TRUE(primera.acquire());
    frmPrincipal w;
    EXPECT_FALSE(w.Cargar());
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, QString("Solo se puede ejecutar una instancia de la aplicación"));
}

// Only a copy that really runs keeps the program from starting: a lock that
// a crash left, emptied or naming a process that is gone, is taken over, and
// a pipe or a folder where Qt's lock keeps its side lock (".rmlock") holds
// nothing up and is left as it is. A lock that another process of this
// machine holds keeps the message that only one copy may run.
TEST_F(frmPrincipalTest, ALockLeftByACrashDoesNotKeepTheProgramFromStarting)
{
    fixtures::createBrumelDb(bd(), "6.0.9");
    const QString bloqueo = ruta("Brumel.lock");
    const QString junto = bloqueo + ".rmlock";
    const auto casos = pruebas::BloqueosDejados();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(pruebas::EscribirArchivo(bloqueo, c.contenido));
        if (c.raroJunto) {
            ASSERT_TRUE(pruebas::CrearRaro(*c.raroJunto, junto));
        }
        const mode_t era = pruebas::ClaseDe(junto);
        script.messages.clear();
        {
            pruebas::VigiaTuberia vigia(junto, std::chrono::seconds(5));
            frmPrincipal w;
            EXPECT_TRUE(w.Cargar());
            EXPECT_FALSE(vigia.atascado());
        }
        brumel::denBrumel::liberar();
        EXPECT_EQ(script.texts(), QStringList());
        EXPECT_EQ(pruebas::ClaseDe(junto), era);
        pruebas::QuitarRaro(junto);
    }

    pruebas::BloqueoAjeno otro(bloqueo);
    ASSERT_TRUE(otro.activo());
    script.messages.clear();
    {
        frmPrincipal w;
        EXPECT_FALSE(w.Cargar());
    }
    brumel::denBrumel::liberar();
    EXPECT_EQ(script.texts(), QStringList{Texto(1910)});
}

TEST_F(frmPrincipalTest, AStartRemovesWhatAKilledExportLeftButNotWhileAnotherCopyRuns)
{
    fixtures::createBrumelDb(bd(), "6.0.9");
    // A marked local copy, and the intermediates of an export killed after its compression.
    QDir(carpeta.path()).mkpath("BdImport");
    fixtures::createPublication(ruta("BdImport/Pub1.mdb"));
    ejecutar(ruta("BdImport/Pub1.mdb"), {"UPDATE Centro_Usuario SET Exportar=-1"});
    QDir(carpeta.path()).mkpath("Temporal/exportar-Xy12Ab/sub");
    for (const char* resto : {"Temporal/exportar-Xy12Ab/compactada.mdb", "Temporal/exportar-Xy12Ab/comprimida.mdb",
                              "Temporal/exportar-Xy12Ab/sub/x", "Temporal/.oculto"}) {
        QFile f(ruta(resto));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("resto");
    }
    // Links in the folder lead to files that are not the program's, one of
    // them by an export's name, one inside an export's folder.
    QDir(carpeta.path()).mkpath("fuera/sub");
    QFile ajeno(ruta("fuera/sub/ajeno.txt"));
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.close();
    ASSERT_TRUE(QFile::link(ruta("fuera"), ruta("Temporal/enlace")));
    ASSERT_TRUE(QFile::link(ruta("fuera"), ruta("Temporal/exportar-enlace")));
    ASSERT_TRUE(QFile::link(ruta("fuera"), ruta("Temporal/exportar-Xy12Ab/sub/enlace")));
    const auto restos = [&] {
        return QDir(ruta("Temporal")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    };
    const QStringList antes = restos();

    {
        // The other copy's export may be using them.
        plat::sys::SingleInstance otra(carpeta.path(), "Brumel");
        ASSERT_TRUE(otra.acquire());
        frmPrincipal segunda;
        EXPECT_FALSE(segunda.Cargar());
        EXPECT_EQ(restos(), antes);
        EXPECT_TRUE(QFile::exists(ruta("Temporal/exportar-Xy12Ab/comprimida.mdb")));
    }

    // Beside the publications, the compacted copy's folder of the killed
    // export; a publication whose file bears the exports' prefix stays.
    QDir(carpeta.path()).mkpath("BdImport/exportar-Zz99Yy");
    for (const char* archivo : {"BdImport/exportar-Zz99Yy/compactada.mdb", "BdImport/exportar-1.mdb"}) {
        QFile f(ruta(archivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("resto");
    }

    frmPrincipal w;
    ASSERT_TRUE(w.Cargar());
    // Only what the exports name goes; a link goes by itself.
    EXPECT_EQ(restos(), (QStringList{".oculto", "enlace"}));
    EXPECT_EQ(QDir(ruta("BdImport")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"exportar-1.mdb", "Pub1.mdb"}));
    EXPECT_TRUE(QFile::exists(ruta("fuera/sub/ajeno.txt")));
    Connection pub("Data Source=" + ruta("BdImport/Pub1.mdb") + ";");
    pub.open();
    EXPECT_EQ(pub.execute("SELECT MIN(Exportar) FROM Centro_Usuario").value(0).toInt(), -1)
        << "the local copy keeps its mark";
}

// Temporal that is not a folder of its own (a link to a folder of the
// teacher's, to nothing, a file, a pipe) is left as it is by the start,
// and so is everything where a link leads; the program starts.
TEST_F(frmPrincipalTest, ATemporalThatIsNotAFolderOfItsOwnIsLeftAsItIs)
{
    fixtures::createBrumelDb(bd(), "6.0.9");
    QDir(carpeta.path()).mkpath("fuera/exportar-abc/sub");
    QFile ajeno(ruta("fuera/exportar-abc/sub/notas.txt"));
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.write("del profesor");
    ajeno.close();
    const auto todo = [this](const QString& carpetaVista) {
        QStringList vistos;
        QDirIterator it(carpetaVista, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            vistos << it.next();
        vistos.sort();
        return vistos;
    };
    const QStringList fueraAntes = todo(ruta("fuera"));
    auto casos = temporalesAjenos(ruta("fuera"));
    casos.push_back({"a link to a folder inside it",
                     [&] { return QFile::link(ruta("fuera/exportar-abc"), ruta("Temporal")); }});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        pruebas::QuitarRaro(ruta("Temporal"));
        ASSERT_TRUE(c.poner());
        const mode_t era = pruebas::ClaseDe(ruta("Temporal"));
        const QString leadsTo = QFileInfo(ruta("Temporal")).symLinkTarget();
        const QByteArray contenido = c.nombre == std::string("a file") ? QByteArray("mío") : QByteArray();
        script.messages.clear();
        {
            frmPrincipal w;
            ASSERT_TRUE(w.Cargar());
        }
        EXPECT_TRUE(script.messages.empty());
        EXPECT_EQ(pruebas::ClaseDe(ruta("Temporal")), era);
        EXPECT_EQ(QFileInfo(ruta("Temporal")).symLinkTarget(), leadsTo);
        EXPECT_EQ(todo(ruta("fuera")), fueraAntes);
        EXPECT_FALSE(QFileInfo::exists(ruta("no-existe")));
        if (!contenido.isEmpty()) {
            QFile f(ruta("Temporal"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), contenido);
        }
    }
    pruebas::QuitarRaro(ruta("Temporal"));
}

// A name the program opens at its start that is not a regular file (a
// pipe, a socket, a folder, a link) holds nothing up: the lock is neither
// opened nor removed, and the program says which file to remove and ends;
// the settings file and the database's journals are named as they are
// refused. Nothing is written.
TEST_F(frmPrincipalTest, ANameThatIsNotAFileAtTheStartIsNamedAndNothingWaits)
{
    fixtures::createBrumelDb(bd(), "6.0.9");
    const auto contenido = [this] {
        QFile f(bd());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = contenido();
    const struct {
        const char* nombre;
        QString mensaje;   // what the message starts with
    } nombres[] = {
        {"Brumel.lock", Texto(1999).arg(ruta("Brumel.lock"))},
        {"brumel.ini", "No se puede leer '" + ruta("brumel.ini") + "': no es un archivo normal"},
        {"Brumel.mdb-journal", Texto(500) + " 3055: No se puede leer '" + ruta("Brumel.mdb-journal")
                                   + "': no es un archivo normal"},
        {"Brumel.mdb-wal", Texto(500) + " 3055: No se puede leer '" + ruta("Brumel.mdb-wal")
                               + "': no es un archivo normal"},
    };
    QFile::rename(ruta("brumel.ini"), ruta("brumel.ini.guardado"));
    for (const auto& n : nombres)
        for (const auto& clase : pruebas::NombresRaros()) {
            SCOPED_TRACE(testing::Message() << n.nombre << ": " << clase.nombre);
            if (QString(n.nombre) == "brumel.ini")
                QFile::remove(ruta("brumel.ini"));
            else
                QFile::copy(ruta("brumel.ini.guardado"), ruta("brumel.ini"));
            ASSERT_TRUE(pruebas::CrearRaro(clase.raro, ruta(n.nombre)));
            const mode_t era = pruebas::ClaseDe(ruta(n.nombre));
            script.messages.clear();
            {
                frmPrincipal w;
                EXPECT_FALSE(w.Cargar());
            }
            brumel::denBrumel::liberar();
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_TRUE(script.messages[0].text.startsWith(n.mensaje)) << script.messages[0].text.toStdString();
            EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
            EXPECT_EQ(pruebas::ClaseDe(ruta(n.nombre)), era);
            EXPECT_EQ(contenido(), antes);
            pruebas::QuitarRaro(ruta(n.nombre));
            QFile::remove(ruta("brumel.ini"));
        }
    QFile::rename(ruta("brumel.ini.guardado"), ruta("brumel.ini"));
    frmPrincipal w;
    EXPECT_TRUE(w.Cargar());
}

// A lock that a copy on another machine holds (a shared folder), or left
// when it crashed there, names that machine and the file; a copy running
// here keeps the message of the single instance.
TEST_F(frmPrincipalTest, ALockOfAnotherMachineNamesItAndItsFile)
{
    fixtures::createBrumelDb(bd(), "6.0.9");
    QFile bloqueo(ruta("Brumel.lock"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.write("4242\nBrumel\naula-3\n");
    bloqueo.close();
    frmPrincipal w;
    EXPECT_FALSE(w.Cargar());
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, Texto(1998).arg(ruta("Brumel.lock"), "aula-3"));
    EXPECT_TRUE(script.messages[0].text.contains("aula-3"));
    EXPECT_TRUE(QFile::exists(ruta("Brumel.lock")));
}

class EliminarTodoTest : public frmPrincipalTest {
protected:
    void SetUp() override
    {
        frmPrincipalTest::SetUp();
        fixtures::createBrumelDb(bd(), "6.0.9");
        ejecutar(bd(), {"INSERT INTO Centro (IdCentro, NombreCentro, CodCentroOriginal) VALUES (1, 'IES Río Ebro', 4501)",
                        "CREATE TABLE [Aux] (codPublicacionUsuario INTEGER, IDSeccion SHORT)"});
        registrar();
        ASSERT_TRUE(principal.Cargar());
    }

    // A teacher, a registered publication with its index row, and the import
    // folder with two publication files.
    void registrar()
    {
        const QString pub = QDir::toNativeSeparators(ruta("BdImport/PUB1.mdb"));
        ejecutar(bd(), {"INSERT INTO Usuario VALUES (1, 77, 1, 'tutora', 'x')",
                        "INSERT INTO Publicacion_Usuario VALUES (1, 1, 1, 900, '2026/12/01', 0, '" + pub + "', '1ª')",
                        "INSERT INTO Aux VALUES (1, 1)"});
        QDir(carpeta.path()).mkpath("BdImport");
        for (const char* archivo : {"BdImport/PUB1.mdb", "BdImport/PUB2C.MDB"}) {
            QFile f(ruta(archivo));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
    }

    void eliminarTodo()
    {
        script.answerMessage(plat::sys::ResYes);
        script.answerInput(QString("tornillo"));
        principal.mnuArchivoElimTodo_Click();
    }

    bool intacto()
    {
        return contar(bd(), "Usuario") == 1 && contar(bd(), "Publicacion_Usuario") == 1 && contar(bd(), "Aux") == 1
            && QFile::exists(ruta("BdImport/PUB1.mdb")) && QFile::exists(ruta("BdImport/PUB2C.MDB"));
    }

    frmPrincipal principal;
};

TEST_F(EliminarTodoTest, TheRightPasswordEmptiesTheRegisterAndDeletesTheFiles)
{
    principal.mnuArchivoElimTodo_Click();   // unscripted question: Yes; password: cancelled
    EXPECT_TRUE(intacto());

    script.messages.clear();
    script.inputs.clear();
    script.answerMessage(plat::sys::ResYes);
    script.answerInput(QString("tornillo"));
    principal.mnuArchivoElimTodo_Click();

    ASSERT_EQ(script.inputs.size(), 1u);
    EXPECT_TRUE(script.inputs[0].masked);
    EXPECT_EQ(script.inputs[0].prompt, QString("Introduzca la contraseña de seguridad"));
    ASSERT_EQ(script.messages.size(), 1u) << "only the question; success is not reported";
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Question));
    EXPECT_EQ(contar(bd(), "Usuario"), 0);
    EXPECT_EQ(contar(bd(), "Publicacion_Usuario"), 0);
    EXPECT_EQ(contar(bd(), "Aux"), 0);
    EXPECT_EQ(contar(bd(), "Centro"), 1) << "centres stay";
    EXPECT_FALSE(QDir(ruta("BdImport")).exists()) << "the emptied folder is removed";
}

// An import folder that leads out of the program folder (to a folder of the
// teacher's elsewhere, or nowhere) was put there by someone: only the link
// goes, nothing where it leads. A publication file that is a link goes
// itself, never the file it leads to. An import folder linked to a folder
// of the program folder is emptied as a real one, and its link stays.
TEST_F(EliminarTodoTest, ThroughALinkOnlyTheLinkGoesNeverWhatItLeadsTo)
{
    QTemporaryDir fuera;
    for (const char* archivo : {"mio.mdb", "OTRO.MDB", "sub/hondo.mdb", "notas.txt"}) {
        QDir().mkpath(QFileInfo(fuera.filePath(archivo)).path());
        QFile f(fuera.filePath(archivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("del profesor");
    }
    const auto delProfesor = fixtures::folderContents(fuera.path());
    const auto sinCarpeta = [this] { ASSERT_TRUE(QDir(ruta("BdImport")).removeRecursively()); };
    const struct {
        const char* nombre;
        std::function<void()> enlazar;
        bool enlaceQueda;
    } casos[] = {
        {"the folder leads elsewhere", [&] { sinCarpeta(); QFile::link(fuera.path(), ruta("BdImport")); }, false},
        {"the folder leads nowhere", [&] { sinCarpeta(); QFile::link(fuera.filePath("nada"), ruta("BdImport")); }, false},
        {"a file leads elsewhere",
         [&] {
             QFile::remove(ruta("BdImport/PUB1.mdb"));
             QFile::link(fuera.filePath("mio.mdb"), ruta("BdImport/PUB1.mdb"));
         },
         false},
        {"the folder leads to a folder inside",
         [&] {
             QDir(carpeta.path()).rename("BdImport", "datos");
             QFile::link("datos", ruta("BdImport"));
         },
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ruta("BdImport"));
        QDir(ruta("datos")).removeRecursively();
        if (contar(bd(), "Usuario") == 0)
            registrar();
        c.enlazar();
        script.messages.clear();
        eliminarTodo();

        EXPECT_EQ(script.messages.size(), 1u) << "the question alone: every file went";
        EXPECT_EQ(contar(bd(), "Usuario"), 0);
        EXPECT_EQ(contar(bd(), "Publicacion_Usuario"), 0);
        EXPECT_EQ(contar(bd(), "Aux"), 0);
        EXPECT_EQ(fixtures::folderContents(fuera.path()), delProfesor);
        EXPECT_EQ(QFileInfo(ruta("BdImport")).isSymLink(), c.enlaceQueda);
        if (!c.enlaceQueda) {
            EXPECT_FALSE(QFileInfo::exists(ruta("BdImport")));
        }
        EXPECT_EQ(QDir(ruta("datos")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

TEST_F(EliminarTodoTest, AWrongAnswerChangesNothing)
{
    struct Case {
        const char* nombre;
        int respuesta;
        std::optional<QString> contrasena;
    } cases[] = {
        {"answered No", plat::sys::ResNo, QString("tornillo")},
        {"wrong password", plat::sys::ResYes, QString("clavo")},
        {"other case", plat::sys::ResYes, QString("Tornillo")},
        {"empty password", plat::sys::ResYes, QString("")},
        {"cancelled", plat::sys::ResYes, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        script.inputs.clear();
        script.inputAnswers.clear();
        script.answerMessage(c.respuesta);
        script.answerInput(c.contrasena);
        principal.mnuArchivoElimTodo_Click();
        EXPECT_TRUE(intacto());
        EXPECT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.inputs.size(), c.respuesta == plat::sys::ResYes ? 1u : 0u);
    }
}

TEST_F(EliminarTodoTest, AMissingIndexCountsAsEmptyAndOtherFilesKeepTheFolder)
{
    ejecutar(bd(), {"DROP TABLE Aux"});
    QFile otro(ruta("BdImport/leeme.txt"));
    otro.open(QIODevice::WriteOnly);
    otro.close();
    script.answerMessage(plat::sys::ResYes);
    script.answerInput(QString("tornillo"));
    principal.mnuArchivoElimTodo_Click();
    EXPECT_EQ(contar(bd(), "Usuario"), 0);
    EXPECT_EQ(contar(bd(), "Publicacion_Usuario"), 0);
    EXPECT_FALSE(QFile::exists(ruta("BdImport/PUB1.mdb")));
    EXPECT_TRUE(QFile::exists(ruta("BdImport/leeme.txt")));
    EXPECT_EQ(script.messages.size(), 1u);
}

TEST_F(EliminarTodoTest, AFailureIsReportedAndUndoesTheWholeDelete)
{
    // The register's second statement fails: the first must be undone and no file deleted.
    // A trigger of the program's own connection: those of the file never fire.
    brumel::denBrumel::instancia().conPublicacion().execute(
        "CREATE TEMP TRIGGER bloquear BEFORE DELETE ON Publicacion_Usuario "
        "BEGIN SELECT RAISE(ABORT, 'registro bloqueado'); END");
    script.answerMessage(plat::sys::ResYes);
    script.answerInput(QString("tornillo"));
    principal.mnuArchivoElimTodo_Click();
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_TRUE(script.messages[1].text.startsWith(Texto(500) + " "));
    EXPECT_TRUE(script.messages[1].text.contains("registro bloqueado"));
    EXPECT_TRUE(intacto());
}

TEST_F(EliminarTodoTest, ClosingTheWindowClosesTheProgramDatabase)
{
    principal.close();
    EXPECT_FALSE(QFile::exists(ruta("Brumel.lock")));
}
