// What the user reads when the disk or the file fails: a description in
// Spanish that names the file, under SQLite's own error number.

#include "DbTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace plat::db::test {
namespace {

class DiskErrorTest : public TempFolderTest {
protected:
    struct Case {
        const char* name;
        // Makes the failure happen on a connection open on file, in folder.
        std::function<void(Connection& db, const QString& folder, const QString& file)> provoke;
        int code;   // SQLite's primary code, or this layer's own number
        const char* description;   // %1 the database file, %2 its folder
    };

    void check(const Case& c, int index)
    {
        SCOPED_TRACE(c.name);
        const QString folder = path(QString("caso%1").arg(index));
        const QString file = folder + "/Publicacion.mdb";
        QDir().mkpath(folder);
        Connection::createDatabase(file);
        Connection db(JetString);
        db.setDataSource(file);
        db.open();
        db.execute("CREATE TABLE Nota (Id INTEGER, Texto BLOB)");
        try {
            c.provoke(db, folder, file);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.number() == c.code || (e.number() & 0xff) == c.code) << e.number();
            EXPECT_EQ(e.description().toStdString(),
                      QString::fromUtf8(c.description).replace("%1", file).replace("%2", folder).toStdString());
            EXPECT_EQ(QString::fromStdString(e.what()), QString("Error %1: %2").arg(e.number()).arg(e.description()));
        }
    }

    static void insert(Connection& db) { db.execute("INSERT INTO Nota VALUES (1, zeroblob(65536))"); }

    struct ChildRun {
        int status = -1;      // the child's exit status; -1 when it did not end normally
        std::string output;   // what it printed, errors included
    };

    // Whether this process is held to the permission bits of files: the
    // superuser, with its capabilities, writes even a read-only file.
    static bool permissionsBind()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath("sonda");
        QFile made(file);
        if (!made.open(QIODevice::WriteOnly))
            return true;
        made.close();
        QFile::setPermissions(file, QFile::ReadOwner);
        QFile probe(file);
        return !probe.open(QIODevice::WriteOnly);
    }

    // Runs the test named filter of this program in a child process that
    // keeps its user but has no capabilities, so that permission bits bind
    // it. It needs no other user, and so reaches the program wherever the
    // tree was built, however its folders are closed to others.
    static ChildRun runWithoutPrivileges(const std::string& filter)
    {
        ChildRun run;
        const std::string program = std::filesystem::read_symlink("/proc/self/exe");
        const std::string filterArgument = "--gtest_filter=" + filter;
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(filterArgument.c_str()), nullptr};

        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            run.output = "cannot make a pipe";
            return run;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // Only calls that are safe after fork: the superuser is given
            // no capabilities when the program starts again, for good.
            dup2(pipeFds[1], STDOUT_FILENO);
            dup2(pipeFds[1], STDERR_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            if (prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED) != 0)
                _exit(126);
            execv(program.c_str(), argv);
            _exit(127);
        }
        close(pipeFds[1]);
        if (pid < 0) {
            close(pipeFds[0]);
            run.output = "cannot start a child";
            return run;
        }
        char buffer[4096];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;)
            if (n > 0)
                run.output.append(buffer, size_t(n));
            else if (errno != EINTR)
                break;
        close(pipeFds[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
};

TEST_F(DiskErrorTest, CommonFailuresNameTheFileInSpanish)
{
    const Case cases[] = {
        {"full disk",
         [](Connection& db, const QString&, const QString&) {
             // The database may not grow: what a full disk does to a write.
             db.execute("PRAGMA max_page_count = " + db.execute("PRAGMA page_count").value(0).toString());
             insert(db);
         },
         SQLITE_FULL, "El disco está lleno: no se puede escribir en '%1'."},
        {"locked by another connection",
         [](Connection& db, const QString&, const QString& file) {
             Connection other(JetString);
             other.setDataSource(file);
             other.open();
             other.begin(Connection::Transaction::Immediate);
             db.setBusyTimeout(0);
             insert(db);
         },
         SQLITE_BUSY,
         "La base de datos '%1' está bloqueada: otro programa o ventana la está usando. Inténtelo de nuevo más "
         "tarde."},
        {"file removed while open",
         [](Connection& db, const QString&, const QString& file) {
             QFile::remove(file);
             insert(db);
         },
         SQLITE_READONLY, "No se encuentra el archivo '%1'."},
        {"folder removed while open",
         [](Connection& db, const QString& folder, const QString&) {
             QDir(folder).removeRecursively();
             insert(db);
         },
         SQLITE_READONLY, "No se encuentra la carpeta '%2'."},
        {"opened for reading only",
         [](Connection& db, const QString&, const QString&) {
             db.execute("PRAGMA query_only = 1");
             insert(db);
         },
         SQLITE_READONLY, "La base de datos '%1' está abierta solo para lectura: no se puede modificar."},
        {"missing at open",
         [](Connection&, const QString&, const QString& file) {
             Connection missing(JetString);
             missing.setDataSource(file);
             QFile::remove(file);
             missing.open();
         },
         ErrFileNotFound, "No se encuentra el archivo '%1'."},
    };
    int index = 0;
    for (const Case& c : cases)
        check(c, ++index);
}

// File permissions do not bind the superuser, and CI runs as root: there
// the test runs again without the superuser's capabilities, in a child of
// this program that runs it alone, and there they bind.
TEST_F(DiskErrorTest, ReadOnlyFilesAndFoldersAreNamed)
{
    if (!permissionsBind()) {
        const ChildRun child = runWithoutPrivileges("DiskErrorTest.ReadOnlyFilesAndFoldersAreNamed");
        EXPECT_EQ(child.status, 0) << child.output;
        EXPECT_NE(child.output.find("[  PASSED  ] 1 test."), std::string::npos) << child.output;
        EXPECT_EQ(child.output.find("SKIPPED"), std::string::npos) << child.output;
        return;
    }
    const Case cases[] = {
        {"read-only file",
         [](Connection& db, const QString&, const QString& file) {
             db.close();
             QFile::setPermissions(file, QFile::ReadOwner);
             db.open();
             insert(db);
         },
         SQLITE_READONLY, "El archivo '%1' es de solo lectura: no se puede modificar."},
        {"read-only folder",
         [](Connection& db, const QString& folder, const QString&) {
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
             insert(db);
         },
         SQLITE_READONLY, "La carpeta '%2' es de solo lectura: no se puede modificar '%1'."},
        {"unreadable file",
         [](Connection& db, const QString&, const QString& file) {
             db.close();
             QFile::setPermissions(file, QFile::Permissions());
             db.open();
         },
         SQLITE_CANTOPEN, "No se puede abrir la base de datos '%1'."},
    };
    int index = 0;
    for (const Case& c : cases)
        check(c, ++index);
    // The temporary folder can be removed again.
    for (int i = 1; i <= index; ++i)
        QFile::setPermissions(path(QString("caso%1").arg(i)), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
} // namespace plat::db::test
