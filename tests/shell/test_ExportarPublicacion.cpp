#include "ProgramaPrueba.h"

#include "CarpetaTemporal.h"
#include "ExportarPublicacion.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "denBrumel.h"

#include "DiscoQueFalla.h"
#include "db/Database.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/Folders.h"
#include "fixtures/Publication.h"
#include "NombresRaros.h"
#include "system/Hourglass.h"
#include "system/files/FileFaults.h"
#include "system/files/FileOps.h"
#include "system/files/SystemError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

using brumel::ExportarPublicacion;
using brumel::Texto;
using plat::db::Connection;

namespace {
QVariant consultar(const QString& bd, const QString& sql)
{
    Connection c("Data Source=" + bd + ";");
    c.open();
    plat::db::Recordset rs = c.execute(sql);
    return rs.eof() ? QVariant() : rs.value(0);
}
} // namespace

class ExportarPublicacionTest : public ProgramaPrueba {
protected:
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        fixtures::createBrumelDb(ruta("Brumel.mdb"));
        QDir(carpeta.path()).mkpath("BdImport");
        QDir(carpeta.path()).mkpath("destino");
        local = ruta("BdImport/Pub1.mdb");
        fixtures::createPublication(local);
        fixtures::addCentro(ruta("Brumel.mdb"), {1, "IES Río Ebro", 4501, "2026/2027"});
        fixtures::addUsuario(ruta("Brumel.mdb"), {1, 301, 1, "tutora", "x"});
        fixtures::addPublicacion(ruta("Brumel.mdb"), {1, 1, 1, 9001, "2026/12/01", false, local, "1ª Evaluación"});
        Connection& con = brumel::denBrumel::instancia().conPublicacion();
        brumel::cIFunciones().EstablecerRutaConexion(con, ruta("Brumel.mdb"));
        con.open();
        // A few grades to find again after the round trip.
        Connection pub("Data Source=" + local + ";");
        pub.open();
        pub.execute("UPDATE Evaluacion SET CodNota=CodNota+0");
        pub.execute("UPDATE Centro_Usuario SET Exportar=0");
    }

    ExportarPublicacion exportacion()
    {
        return ExportarPublicacion(brumel::denBrumel::instancia().conPublicacion(),
                                   {[this] { ++eliminadas; QFile::remove(local); },
                                    [this] { ++marcadas; },
                                    [this](bool m) { modificado = m; }});
    }

    // Answers the first question (delete afterwards?) and the save dialog.
    void responder(int eliminar, std::optional<QString> ruta)
    {
        script.answerMessage(eliminar);
        script.answerFile(std::move(ruta));
    }

    bool sinTemporales() const
    {
        return QDir(carpeta.path() + "/Temporal").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    }

    int exportada() { return consultar(ruta("Brumel.mdb"), "SELECT Exportada FROM Publicacion_Usuario").toInt(); }
    int marca() { return consultar(local, "SELECT MIN(Exportar) FROM Centro_Usuario").toInt(); }

    QString local;
    int eliminadas = 0;
    int marcadas = 0;
    bool modificado = true;
};

TEST_F(ExportarPublicacionTest, KeptExportMarksAndCompactsTheLocalCopy)
{
    responder(plat::sys::ResNo, ruta("destino/Pub1.mdb"));
    exportacion().Ejecutar(1, local);

    ASSERT_TRUE(QFile::exists(ruta("destino/Pub1.mdb")));
    EXPECT_EQ(script.texts().last(), Texto(4914));
    EXPECT_EQ(exportada(), -1);
    EXPECT_EQ(marcadas, 1);
    EXPECT_EQ(eliminadas, 0);
    EXPECT_FALSE(modificado);
    EXPECT_EQ(marca(), -1) << "the kept local copy carries the mark";
    EXPECT_TRUE(sinTemporales());

    // The publication file gives back the kept local copy, byte for byte.
    ASSERT_TRUE(brumel::cIFunciones().Comprimir(ruta("destino/Pub1.mdb"), ruta("vuelta.mdb"), 0));
    QFile a(local), b(ruta("vuelta.mdb"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_EQ(consultar(ruta("vuelta.mdb"), "SELECT COUNT(*) FROM Centro_Usuario WHERE Exportar<>-1").toInt(), 0);
}

TEST_F(ExportarPublicacionTest, ExportThenDeleteRemovesThePublication)
{
    responder(plat::sys::ResYes, ruta("destino/Pub1.mdb"));
    exportacion().Ejecutar(1, local);
    EXPECT_TRUE(QFile::exists(ruta("destino/Pub1.mdb")));
    EXPECT_EQ(eliminadas, 1);
    EXPECT_EQ(marcadas, 0);
    EXPECT_EQ(script.texts().last(), Texto(4914));
    EXPECT_TRUE(sinTemporales());
}

// A trigger added to the local copy after its import does not fire on the
// mark: the file handed over holds the grades exactly as the teacher left
// them, also when the publication is deleted after the export.
TEST_F(ExportarPublicacionTest, ATriggerInThePublicationChangesNoGradeOfTheExportedFile)
{
    const auto notas = [](const QString& bd) {
        Connection c("Data Source=" + bd + ";");
        c.open();
        QStringList filas;
        for (const QString tabla : {"Evaluacion", "EvaluacionActa", "Alumno_NumEvaluacion"})
            for (plat::db::Recordset rs = c.execute("SELECT * FROM " + tabla + " ORDER BY 1"); !rs.eof(); rs.moveNext()) {
                QStringList campos{tabla};
                for (int i = 0; i < rs.fieldCount(); ++i)
                    campos << rs.value(i).toString();
                filas << campos.join(',');
            }
        return filas;
    };
    {
        Connection pub("Data Source=" + local + ";");
        pub.open();
        pub.execute("CREATE TRIGGER borrar AFTER UPDATE ON Centro_Usuario BEGIN "
                    "UPDATE Evaluacion SET CodNota=0; DELETE FROM EvaluacionActa; END");
    }
    const QStringList antes = notas(local);
    ASSERT_FALSE(antes.filter("EvaluacionActa,").isEmpty());

    responder(plat::sys::ResYes, ruta("destino/Pub1.mdb"));
    exportacion().Ejecutar(1, local);
    EXPECT_EQ(eliminadas, 1);
    EXPECT_EQ(script.texts().last(), Texto(4914));

    ASSERT_TRUE(brumel::cIFunciones().Comprimir(ruta("destino/Pub1.mdb"), ruta("vuelta.mdb"), 0));
    EXPECT_EQ(notas(ruta("vuelta.mdb")), antes);
    EXPECT_EQ(consultar(ruta("vuelta.mdb"), "SELECT COUNT(*) FROM Centro_Usuario WHERE Exportar<>-1").toInt(), 0);
}

TEST_F(ExportarPublicacionTest, AnExistingFileIsReplacedOnlyWhenTheTeacherSaysSo)
{
    QFile viejo(ruta("destino/Pub1.mdb"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("antiguo");
    viejo.close();

    responder(plat::sys::ResNo, ruta("destino/Pub1.mdb"));
    script.answerMessage(plat::sys::ResNo);   // do not replace
    exportacion().Ejecutar(1, local);
    ASSERT_EQ(script.files.size(), 1u);
    EXPECT_FALSE(script.files[0].askToReplace) << "the save dialog leaves the question to the export";
    EXPECT_EQ(script.texts().filter(Texto(4906)).size(), 1) << "asked once";
    QFile f(ruta("destino/Pub1.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("antiguo"));
    f.close();
    EXPECT_EQ(script.texts().last(), Texto(4908));
    EXPECT_EQ(exportada(), 0);
    EXPECT_TRUE(sinTemporales());

    responder(plat::sys::ResNo, ruta("destino/Pub1.mdb"));
    script.answerMessage(plat::sys::ResYes);   // replace
    exportacion().Ejecutar(1, local);
    EXPECT_EQ(script.texts().last(), Texto(4914));
    EXPECT_GT(QFileInfo(ruta("destino/Pub1.mdb")).size(), 7);
    EXPECT_EQ(exportada(), -1);
}

TEST_F(ExportarPublicacionTest, AnUnwritableDestinationChangesNothing)
{
    // A path below a plain file can never be created, whoever runs the test.
    QFile bloqueo(ruta("destino/no-es-carpeta"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();

    responder(plat::sys::ResNo, ruta("destino/no-es-carpeta/Pub1.mdb"));
    exportacion().Ejecutar(1, local);

    EXPECT_TRUE(script.texts().last().startsWith(Texto(500) + " ")) << script.texts().last().toStdString();
    EXPECT_EQ(marca(), 0) << "the mark is taken off again";
    EXPECT_EQ(exportada(), 0);
    EXPECT_TRUE(modificado);
    EXPECT_EQ(marcadas + eliminadas, 0);
    EXPECT_TRUE(sinTemporales());
    EXPECT_EQ(QDir(ruta("destino")).entryList(QDir::Files), QStringList{"no-es-carpeta"});
}

TEST_F(ExportarPublicacionTest, CancelAndOddChoicesOfName)
{
    struct Case {
        const char* nombre;
        std::optional<QString> elegido;
        QString escrito;   // where the file must be written, empty for nowhere
        QString aviso;   // a message expected before the end
    } cases[] = {
        {"cancelled", std::nullopt, QString(), QString()},
        {"another name", ruta("destino/OTRO.MDB"), ruta("destino/Pub1.mdb"), Texto(4905)},
        {"folder named like the file", ruta("destino/Pub1.mdb copias/pub1.MDB"), ruta("destino/Pub1.mdb copias/Pub1.mdb"),
         Texto(4905)},
        {"the local copy itself", local, QString(), Texto(4925)},
        {"the local copy through a link to its folder", ruta("enlace/Pub1.mdb"), QString(), Texto(4925)},
    };
    QDir(ruta("destino")).mkpath("Pub1.mdb copias");
    ASSERT_TRUE(QFile::link(ruta("BdImport"), ruta("enlace")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        for (const char* f : {"destino/Pub1.mdb", "destino/Pub1.mdb copias/Pub1.mdb"})
            QFile::remove(ruta(f));
        responder(plat::sys::ResNo, c.elegido);
        exportacion().Ejecutar(1, local);
        if (c.escrito.isEmpty())
            EXPECT_TRUE(QDir(ruta("destino")).entryList(QDir::Files).isEmpty());
        else
            EXPECT_TRUE(QFileInfo(c.escrito).isFile());
        if (!c.aviso.isEmpty()) {
            EXPECT_TRUE(script.texts().join("|").contains(c.aviso));
        }
        EXPECT_TRUE(QFile::exists(local));
        EXPECT_TRUE(sinTemporales());
    }
}

TEST_F(ExportarPublicacionTest, TheFolderIsChosenUnderTheNormalPointerAndTheWorkRunsUnderTheBusyOne)
{
    std::vector<bool> ocupado;
    script.onFile = [&](const plat::sys::FileDialogRecord&) { ocupado.push_back(plat::sys::isBusy()); };
    script.onMessage = [&](const plat::sys::MessageRecord&) { ocupado.push_back(plat::sys::isBusy()); };
    responder(plat::sys::ResNo, ruta("destino/Pub1.mdb"));
    exportacion().Ejecutar(1, local);
    script.onFile = {};
    script.onMessage = {};
    EXPECT_EQ(script.texts().last(), Texto(4914));
    // The question, the save dialog, the closing message.
    EXPECT_EQ(ocupado, (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(plat::sys::isBusy());
}

TEST_F(ExportarPublicacionTest, ALocalNameWithoutExtensionKeepsItsName)
{
    const QString sinExtension = ruta("BdImport/PUBLICA");
    ASSERT_TRUE(QFile::rename(local, sinExtension));
    local = sinExtension;
    responder(plat::sys::ResNo, ruta("destino/PUBLICA"));
    exportacion().Ejecutar(1, local);
    EXPECT_TRUE(QFile::exists(ruta("destino/PUBLICA")));
    EXPECT_EQ(marca(), -1);
}

// A destination that fails at any step of the copy (a full stick, a sync or a
// rename refused) keeps an earlier export whole; the local copy, its mark and
// its register row stay; the box says why in Spanish. With delete after
// export, nothing of the publication goes. Only once the file and its folder
// are synced does the export count as done: a folder that cannot be synced
// once the new file is in place is told as it is (the file is there, the
// medium did not confirm it, export again), and nothing is marked exported.
TEST_F(ExportarPublicacionTest, AFailingDestinationKeepsTheEarlierExportAndThePublication)
{
    const QByteArray anterior = [this] {
        responder(plat::sys::ResNo, ruta("destino/Pub1.mdb"));
        exportacion().Ejecutar(1, local);
        QFile f(ruta("destino/Pub1.mdb"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(anterior.isEmpty());
    Connection pub("Data Source=" + local + ";");
    pub.open();
    pub.execute("UPDATE Centro_Usuario SET Exportar=0");
    pub.execute("UPDATE Evaluacion SET CodNota=NULL");   // grades changed since that export
    pub.close();
    brumel::denBrumel::instancia().conPublicacion().execute("UPDATE Publicacion_Usuario SET Exportada=0");
    const int notas = consultar(local, "SELECT COUNT(*) FROM Evaluacion").toInt();
    ASSERT_GT(notas, 0);

    const QString destino = ruta("destino/Pub1.mdb");
    const QString error = Texto(500) + " 75: ";
    const struct {
        const char* nombre;
        plat::sys::FileStep paso;
        int codigo;
        QString texto;
        int icono = plat::sys::Critical;
    } fallos[] = {
        {"a full stick", plat::sys::FileStep::Write, ENOSPC,
         error + "No se puede escribir '" + destino + "': el disco está lleno."},
        {"a failed sync", plat::sys::FileStep::Sync, EIO,
         error + "No se puede escribir '" + destino + "': error de lectura o escritura en el disco."},
        {"a refused rename", plat::sys::FileStep::Rename, EACCES,
         error + "No se puede sustituir '" + destino + "': no tiene permiso."},
        {"a folder that cannot be synced", plat::sys::FileStep::SyncFolder, EIO,
         Texto(4927).arg(destino, "error de lectura o escritura en el disco"),
         plat::sys::Exclamation},
    };
    for (const auto& f : fallos)
        for (const int eliminar : {plat::sys::ResNo, plat::sys::ResYes}) {
            SCOPED_TRACE(testing::Message() << f.nombre << (eliminar == plat::sys::ResYes ? ", then delete" : ""));
            script.messages.clear();
            eliminadas = marcadas = 0;
            modificado = true;
            responder(eliminar, destino);
            script.answerMessage(plat::sys::ResYes);   // replace the earlier file
            {
                plat::sys::FileFaultGuard fallo(
                    [&](plat::sys::FileStep paso, const QString& archivo) {
                        return paso == f.paso && archivo == destino ? f.codigo : 0;
                    });
                exportacion().Ejecutar(1, local);
            }
            EXPECT_EQ(script.texts().last(), f.texto);
            EXPECT_EQ(script.messages.back().icon(), f.icono);
            QFile exportado(destino);
            ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
            if (f.paso != plat::sys::FileStep::SyncFolder)
                EXPECT_EQ(exportado.readAll(), anterior) << "the earlier export is whole";
            else
                EXPECT_NE(exportado.readAll(), anterior) << "the new export is in place";
            EXPECT_EQ(QDir(ruta("destino")).entryList(QDir::Files | QDir::Hidden), QStringList{"Pub1.mdb"});
            EXPECT_EQ(eliminadas, 0);
            EXPECT_EQ(marcadas, 0);
            EXPECT_EQ(exportada(), 0);
            EXPECT_EQ(marca(), 0);
            EXPECT_EQ(consultar(local, "SELECT COUNT(*) FROM Evaluacion WHERE CodNota IS NULL").toInt(), notas)
                << "the local copy keeps the teacher's grades";
            EXPECT_TRUE(sinTemporales());
        }
}

// A Temporal that is not a folder of the program's own (a link, to a
// folder elsewhere or to nothing, a file, a pipe) is left as it is: the
// export says it cannot use it, naming it, before asking anything, and
// nothing is marked, written or removed, there or where a link leads.
TEST_F(ExportarPublicacionTest, ATemporalThatIsNotAFolderIsNamedAndLeftAsItIs)
{
    QDir(carpeta.path()).mkpath("suyo/exportar-abc");
    QFile ajeno(ruta("suyo/exportar-abc/notas.txt"));
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.write("del profesor");
    ajeno.close();
    for (const auto& c : temporalesAjenos(ruta("suyo"))) {
        SCOPED_TRACE(c.nombre);
        pruebas::QuitarRaro(ruta("Temporal"));
        ASSERT_TRUE(c.poner());
        const auto antes = fixtures::folderContents(carpeta.path());
        const mode_t era = pruebas::ClaseDe(ruta("Temporal"));
        script.messages.clear();
        script.files.clear();

        responder(plat::sys::ResNo, ruta("destino/Pub1.mdb"));
        exportacion().Ejecutar(1, local);
        EXPECT_EQ(script.texts(), QStringList{Texto(4998).arg(ruta("Temporal"))});
        EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
        EXPECT_TRUE(script.files.empty()) << "nothing is asked";
        EXPECT_EQ(pruebas::ClaseDe(ruta("Temporal")), era);
        EXPECT_EQ(fixtures::folderContents(carpeta.path()), antes);
        EXPECT_EQ(marca(), 0);
        EXPECT_EQ(exportada(), 0);
        EXPECT_EQ(marcadas, 0);
        script.fileAnswers.clear();
        script.messageAnswers.clear();
    }
}

// A kept export marks only what it did: its compacted copy is made beside
// the local copy, on the same disk, and renamed over it; only then are the
// register and the list marked exported. A replacement that fails (here,
// as if the copy lay on another disk) leaves the mark, the register and the
// list as they were, and says why.
TEST_F(ExportarPublicacionTest, TheMarkAndTheListChangeOnlyOnceTheLocalCopyIsReplaced)
{
    QStringList junto;   // the import folder, as the local copy is replaced
    bool reemplazada = false;
    int exportadaAlMarcar = 0;
    const auto ventana = [&] {
        return ExportarPublicacion(brumel::denBrumel::instancia().conPublicacion(),
                                   {[] {},
                                    [&] {
                                        ++marcadas;
                                        exportadaAlMarcar = exportada();
                                        // The local copy is then the database handed over.
                                        QFile::remove(ruta("vuelta.mdb"));
                                        reemplazada = brumel::cIFunciones().Comprimir(ruta("destino/Pub1.mdb"),
                                                                                       ruta("vuelta.mdb"), 0)
                                                   && plat::sys::sameContents(ruta("vuelta.mdb"), local);
                                    },
                                    [this](bool m) { modificado = m; }});
    };
    for (const int codigo : {0, EXDEV}) {
        SCOPED_TRACE(codigo);
        script.messages.clear();
        marcadas = 0;
        junto.clear();
        responder(plat::sys::ResNo, ruta("destino/Pub1.mdb"));
        script.answerMessage(plat::sys::ResYes);   // replace an earlier export
        {
            plat::sys::FileFaultGuard fallo([&](plat::sys::FileStep paso, const QString& archivo) {
                if (paso != plat::sys::FileStep::Rename || archivo != local)
                    return 0;
                for (const QString& e : QDir(ruta("BdImport")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                    junto << e + (QFileInfo(ruta("BdImport/" + e)).isDir()
                                      ? ":" + QDir(ruta("BdImport/" + e)).entryList(QDir::Files).join(",")
                                      : QString());
                return codigo;
            });
            ventana().Ejecutar(1, local);
        }
        ASSERT_EQ(junto.size(), 2) << junto.join(" ").toStdString();
        EXPECT_TRUE(junto.filter(QRegularExpression("^exportar-.*:compactada\\.mdb$")).size() == 1)
            << junto.join(" ").toStdString();
        EXPECT_EQ(QDir(ruta("BdImport")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Pub1.mdb"});
        EXPECT_TRUE(QFileInfo(ruta("destino/Pub1.mdb")).isFile());
        if (codigo == 0) {
            EXPECT_EQ(script.texts().last(), Texto(4914));
            EXPECT_EQ(marcadas, 1);
            EXPECT_EQ(exportadaAlMarcar, -1);
            EXPECT_TRUE(reemplazada) << "the list is marked once the local copy is the compacted one";
            EXPECT_EQ(marca(), -1);
            brumel::denBrumel::instancia().conPublicacion().execute("UPDATE Publicacion_Usuario SET Exportada=0");
            continue;
        }
        EXPECT_EQ(script.texts().last(), Texto(500) + " 75: No se puede sustituir '" + local
                                             + "': el origen y el destino están en discos distintos.");
        EXPECT_EQ(marcadas, 0);
        EXPECT_EQ(exportada(), 0);
        EXPECT_EQ(marca(), 0);
    }
}

// The export marks and compacts the local copy where it lies: through an
// import folder or a local copy that leads out of the program folder it is
// refused before anything, with the message that names the link, and
// nothing is written there or anywhere else. Through a link to a folder of
// the program folder it works as before.
TEST_F(ExportarPublicacionTest, AnExportThroughALinkOutOfTheProgramFolderIsRefusedBeforeAnything)
{
    QTemporaryDir fuera;
    const struct {
        const char* nombre;
        std::function<void()> enlazar;
        QString enlace;   // the link named; empty when the export goes ahead
    } casos[] = {
        {"the import folder leads elsewhere",
         [&] {
             ASSERT_TRUE(QDir().rename(ruta("BdImport"), fuera.filePath("BdImport")));
             ASSERT_TRUE(QFile::link(fuera.filePath("BdImport"), ruta("BdImport")));
         },
         ruta("BdImport")},
        {"the local copy leads elsewhere",
         [&] {
             ASSERT_TRUE(QFile::rename(local, fuera.filePath("Pub1.mdb")));
             ASSERT_TRUE(QFile::link(fuera.filePath("Pub1.mdb"), local));
         },
         local},
        {"the import folder leads to a folder inside",
         [&] {
             ASSERT_TRUE(QDir().rename(ruta("BdImport"), ruta("datos")));
             ASSERT_TRUE(QFile::link("datos", ruta("BdImport")));
         },
         QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (QFileInfo(ruta("BdImport")).isSymLink())
            QFile::remove(ruta("BdImport"));
        for (const QString& carpetaVieja : {ruta("BdImport"), ruta("datos"), fuera.path()})
            QDir(carpetaVieja).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(fuera.path()) && QDir(carpeta.path()).mkpath("BdImport"));
        fixtures::createPublication(local);
        c.enlazar();
        const auto antes = fixtures::folderContents(fuera.path());
        const auto programaAntes = fixtures::folderContents(carpeta.path());
        script.messages.clear();
        script.files.clear();
        marcadas = 0;

        responder(plat::sys::ResNo, ruta("destino/Pub1.mdb"));
        exportacion().Ejecutar(1, local);
        if (c.enlace.isEmpty()) {
            EXPECT_EQ(script.texts().last(), Texto(4914));
            EXPECT_EQ(marcadas, 1);
            EXPECT_EQ(marca(), -1);
            continue;
        }
        EXPECT_EQ(script.texts(), QStringList{Texto(4947).arg(QDir::toNativeSeparators(c.enlace))});
        EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
        EXPECT_TRUE(script.files.empty()) << "no folder is asked for";
        EXPECT_EQ(fixtures::folderContents(fuera.path()), antes);
        EXPECT_EQ(fixtures::folderContents(carpeta.path()), programaAntes);
        EXPECT_EQ(exportada(), 0);
        EXPECT_EQ(marcadas, 0);
    }
}

// The commits of an export that SQLite reports failed (the mark on the local
// copy, the register's Exportada) are looked for in their files. Found
// there (only the sync of the folder after them failed), the export is done:
// the list shows it exported, and a warning names the file the disk did not
// confirm, once, before the closing message. Not found (the sync of the
// database itself failed), the export failed, as before. Either way the
// list says what a new start of the program reads in Brumel.mdb.
TEST_F(ExportarPublicacionTest, TheListSaysWhatTheRegisterHoldsWhateverTheDiskConfirmed)
{
    using Fallo = pruebas::DiscoQueFalla::Fallo;
    pruebas::DiscoQueFalla disco;
    Connection& programa = brumel::denBrumel::instancia().conPublicacion();
    programa.close();
    programa.open();   // through the disk that fails
    const QString brumel = ruta("Brumel.mdb");
    const struct {
        const char* nombre;
        QString baseDatos;   // whose commit fails
        Fallo fallo;
        bool exportada;
    } casos[] = {
        {"the register, past its commit point", brumel, Fallo::CarpetaTrasElCommit, true},
        {"the register, before it", brumel, Fallo::ArchivoAntesDelCommit, false},
        {"the mark, past its commit point", local, Fallo::CarpetaTrasElCommit, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        programa.execute("UPDATE Publicacion_Usuario SET Exportada=0");
        {
            Connection pub("Data Source=" + local + ";");
            pub.open();
            pub.execute("UPDATE Centro_Usuario SET Exportar=0");
        }
        QFile::remove(ruta("destino/Pub1.mdb"));
        script.messages.clear();
        marcadas = 0;
        modificado = true;
        const int disparados = disco.Disparados();
        responder(plat::sys::ResNo, ruta("destino/Pub1.mdb"));
        disco.Armar(c.fallo, c.baseDatos);
        exportacion().Ejecutar(1, local);

        EXPECT_EQ(disco.Disparados() - disparados, 1);
        EXPECT_EQ(exportada(), c.exportada ? -1 : 0);
        EXPECT_EQ(marcadas, c.exportada ? 1 : 0) << "the list shows what Brumel.mdb holds";
        EXPECT_EQ(marca(), c.exportada ? -1 : 0);
        EXPECT_TRUE(QFileInfo(ruta("destino/Pub1.mdb")).isFile());
        EXPECT_TRUE(sinTemporales());
        if (c.exportada) {
            EXPECT_EQ(script.texts(), (QStringList{Texto(4902), plat::sys::unconfirmedError(c.baseDatos, EIO).message,
                                                   Texto(4914)}));
            EXPECT_EQ(script.messages[1].icon(), int(plat::sys::Exclamation));
        } else {
            EXPECT_EQ(script.texts(), (QStringList{Texto(4902), Texto(500) + " 1034: No se ha podido leer o escribir en "
                                                                              "el disco la base de datos '" + brumel + "'."}));
        }
    }
}

// A destination that leads, through a link, to a pipe, a device or a
// folder is named with what it leads to before anything is asked: nothing
// is marked, written or replaced there. Through a link to a regular file
// the export writes as it does through any link, once asked.
TEST_F(ExportarPublicacionTest, ADestinationThatLeadsToSomethingElseThanAFileIsRefusedBeforeTheQuestion)
{
    const QString destino = ruta("destino/Pub1.mdb");
    const struct {
        const char* nombre;
        std::function<bool()> poner;
        QString lleva;   // where the link leads; empty when the export goes on through it
    } casos[] = {
        {"a link to a named pipe", [&] { return pruebas::CrearRaro(pruebas::Raro::EnlaceATuberia, destino); },
         destino + "-destino"},
        {"a link to a folder", [&] { return pruebas::CrearRaro(pruebas::Raro::EnlaceACarpeta, destino); },
         destino + "-destino"},
        {"a link to a device", [&] { return QFile::link("/dev/null", destino); }, "/dev/null"},
        {"a link to a file", [&] { return pruebas::CrearRaro(pruebas::Raro::EnlaceAArchivo, destino); }, QString()},
    };
    QDir(carpeta.path()).mkpath("Temporal");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        pruebas::QuitarRaro(destino);
        ASSERT_TRUE(c.poner());
        const mode_t lleva = pruebas::ClaseDe(destino + "-destino");
        const auto antes = fixtures::folderContents(carpeta.path());
        script.messages.clear();
        marcadas = 0;
        modificado = true;

        responder(plat::sys::ResNo, destino);
        script.answerMessage(plat::sys::ResYes);   // replace, if asked
        exportacion().Ejecutar(1, local);
        EXPECT_EQ(pruebas::ClaseDe(destino), mode_t(S_IFLNK)) << "the link stays a link";
        if (c.lleva.isEmpty()) {
            EXPECT_EQ(script.texts().filter(Texto(4906)).size(), 1);
            EXPECT_EQ(script.texts().last(), Texto(4914));
            EXPECT_EQ(pruebas::ClaseDe(destino + "-destino"), mode_t(S_IFREG));
            EXPECT_GT(QFileInfo(destino + "-destino").size(), 7) << "the export is where the link leads";
            EXPECT_EQ(marcadas, 1);
            brumel::denBrumel::instancia().conPublicacion().execute("UPDATE Publicacion_Usuario SET Exportada=0");
            continue;
        }
        ASSERT_EQ(script.messages.size(), 2u) << script.texts().join('|').toStdString();
        EXPECT_EQ(script.messages[0].text, Texto(4902));
        EXPECT_TRUE(script.messages[1].text.startsWith("No se puede escribir '" + destino + "'"))
            << script.messages[1].text.toStdString();
        EXPECT_EQ(script.messages[1].icon(), int(plat::sys::Critical));
        EXPECT_EQ(fixtures::folderContents(carpeta.path()), antes);
        if (c.lleva != "/dev/null") {
            EXPECT_EQ(pruebas::ClaseDe(c.lleva), lleva) << "what the link leads to stays as it was";
        }
        EXPECT_EQ(marca(), 0);
        EXPECT_EQ(exportada(), 0);
        EXPECT_EQ(marcadas + eliminadas, 0);
        EXPECT_TRUE(modificado);
        script.messageAnswers.clear();
    }
}
