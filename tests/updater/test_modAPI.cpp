/*
 * Tests NombreFichero, which splits a path, and ProgramaEnEjecucion, which tells whether Brumel is
 * running. ProgramaEnEjecucion is given a process table built in a temporary folder by
 * ProcesosTest and, optionally, a program folder whose lock file also counts. The last test
 * instead starts a real copy of sleep named Brumel and passes only the name, so the real process
 * table is read.
 */
#include "modAPI.h"

#include "system/SingleInstance.h"

#include "BloqueosPrueba.h"
#include "NombresRaros.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace actualizador;

namespace {

// Both '\' and '/' count as separators and the text after the last one wins.
// "/opt/brumel\\mixta/x.txt" gives "x.txt". A path with no separator is returned whole, and a
// trailing separator gives an empty name.
TEST(NombreFicheroTest, TheTextAfterTheLastSeparator)
{
    const struct {
        const char* ruta;
        const char* nombre;
    } casos[] = {
        {"C:\\Brumel\\Brumel.exe", "Brumel.exe"},
        {"/opt/brumel/libCifralia.so", "libCifralia.so"},
        {"/opt/brumel\\mixta/x.txt", "x.txt"},
        {"Brumel", "Brumel"},
        {"/opt/brumel/", ""},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NombreFichero(QString::fromUtf8(c.ruta)), QString::fromUtf8(c.nombre)) << c.ruta;
}

// A process table laid out as the kernel's: <pid>/exe links, <pid>/comm names.
class ProcesosTest : public ::testing::Test {
protected:
    QTemporaryDir proc;

    // Adds one process folder. The exe link is made only for a non-empty path, so an empty one
    // acts like a process whose link cannot be read. comm gets a trailing newline, as the kernel
    // writes it.
    void proceso(int pid, const QString& ejecutable, const QString& comm)
    {
        const QString carpeta = proc.filePath(QString::number(pid));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        if (!ejecutable.isEmpty()) {
            // The link's target need not exist, since only the link text matters here, as in the
            // "(deleted)" case.
            ASSERT_TRUE(QFile::link(ejecutable, carpeta + "/exe"));
        }
        QFile nombre(carpeta + "/comm");
        ASSERT_TRUE(nombre.open(QIODevice::WriteOnly));
        nombre.write(comm.toUtf8() + "\n");
    }
};

// The name matches whole and in any letter case, even when the argument has spaces around it. A
// readable exe link decides by its last name, ignoring comm (the python3 case). Only an unreadable
// link falls back to comm.
TEST_F(ProcesosTest, TheProgramRunsWhenAProcessHasItsName)
{
    const struct {
        const char* nombre;
        QString ejecutable;   // empty: the link cannot be read
        QString comm;
        bool enEjecucion;
    } casos[] = {
        {"an executable named Brumel", "/home/ana/brumel/Brumel", "Brumel", true},
        {"in another letter case", "/opt/BRUMEL", "BRUMEL", true},
        {"a replaced executable still running", "/opt/brumel/Brumel (deleted)", "Brumel", true},
        {"a name that merely ends with it", "/opt/XBrumel", "XBrumel", false},
        {"a name that begins with it", "/opt/Brumel2", "Brumel2", false},
        {"another user's process, by its name", "", "Brumel", true},
        {"another user's process of another program", "", "XBrumel", false},
        {"the link wins over the name", "/usr/bin/python3", "Brumel", false},
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.nombre);
        // Each case starts from an empty table, so an earlier case's process cannot make a later
        // one true.
        QDir(proc.path()).removeRecursively();
        QDir().mkpath(proc.path());
        // A non-numeric folder with no comm must be skipped rather than read as a process.
        QDir().mkpath(proc.filePath("self"));   // not a process
        proceso(100 + int(i), "/usr/sbin/cron", "cron");
        proceso(200 + int(i), c.ejecutable, c.comm);
        // An empty program folder means no lock file is consulted, only the table.
        EXPECT_EQ(ProgramaEnEjecucion(" Brumel ", {}, proc.path()), c.enEjecucion);
    }
}

// A held SingleInstance in the folder counts, and it stops counting once released at the end of
// its scope. A stale or emptied lock, a lock killed with its holder, and any odd file type at the
// lock's name all count as not running.
TEST_F(ProcesosTest, TheProgramFolderLockCountsWhileItsCopyRuns)
{
    QTemporaryDir carpeta;
    EXPECT_FALSE(ProgramaEnEjecucion("Brumel", carpeta.path(), proc.path()));
    {
        plat::sys::SingleInstance brumel(carpeta.path(), "Brumel");
        ASSERT_TRUE(brumel.acquire());
        EXPECT_TRUE(ProgramaEnEjecucion("Brumel", carpeta.path(), proc.path()));
    }
    EXPECT_FALSE(ProgramaEnEjecucion("Brumel", carpeta.path(), proc.path()));

    // A lock left by a copy that is gone, or emptied by a crash, holds
    // nothing; one another process holds counts until that process ends.
    for (const QByteArray& viejo : {QByteArray("999999999\nBrumel\n\n"), QByteArray()}) {
        ASSERT_TRUE(pruebas::EscribirArchivo(carpeta.filePath("Brumel.lock"), viejo));
        EXPECT_FALSE(ProgramaEnEjecucion("Brumel", carpeta.path(), proc.path()));
    }
    {
        // The lock is held by another live process. After matar the file stays, but its holder is
        // gone and the lock no longer counts.
        pruebas::BloqueoAjeno otro(carpeta.filePath("Brumel.lock"));
        ASSERT_TRUE(otro.activo());
        EXPECT_TRUE(ProgramaEnEjecucion("Brumel", carpeta.path(), proc.path()));
        otro.matar();
        EXPECT_FALSE(ProgramaEnEjecucion("Brumel", carpeta.path(), proc.path()));
    }

    // A lock that is not a regular file is not read (a pipe would hold the
    // updater up) and counts for nothing: Brumel does not start with it.
    QFile::remove(carpeta.filePath("Brumel.lock"));
    // Each odd kind is created at the lock's name and removed before the next one, so they are
    // tested one at a time.
    for (const auto& clase : pruebas::NombresRaros()) {
        SCOPED_TRACE(clase.nombre);
        ASSERT_TRUE(pruebas::CrearRaro(clase.raro, carpeta.filePath("Brumel.lock")));
        EXPECT_FALSE(ProgramaEnEjecucion("Brumel", carpeta.path(), proc.path()));
        pruebas::QuitarRaro(carpeta.filePath("Brumel.lock"));
    }
}

TEST(ProcesosRealesTest, ARunningProgramNamedBrumelIsSeen)
{
    QTemporaryDir carpeta;
    const QString brumel = carpeta.filePath("Brumel");
    // The copy carries the name Brumel, so the running process's exe link ends in that name.
    ASSERT_TRUE(QFile::copy("/bin/sleep", brumel));
    QProcess proceso;
    proceso.start(brumel, {"30"});
    ASSERT_TRUE(proceso.waitForStarted());
    EXPECT_TRUE(ProgramaEnEjecucion("Brumel"));
    // Killed and waited for, so no sleeping process outlives the test.
    proceso.kill();
    proceso.waitForFinished();
}

} // namespace
