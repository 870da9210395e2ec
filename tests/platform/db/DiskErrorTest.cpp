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
#include <grp.h>
#include <pwd.h>
#include <string>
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

    // Runs the test named filter of this program in a child process as the
    // user nobody, whose temporary folder is one of its own.
    static ChildRun runAsNobody(const std::string& filter)
    {
        ChildRun run;
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            run.output = "there is no user nobody";
            return run;
        }
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        QTemporaryDir folder;
        if (!folder.isValid() || chown(QFile::encodeName(folder.path()).constData(), uid, gid) != 0) {
            run.output = "cannot make a folder for nobody";
            return run;
        }
        const std::string program = std::filesystem::read_symlink("/proc/self/exe");
        const std::string filterArgument = "--gtest_filter=" + filter;
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "TMPDIR=", 7) != 0 && std::strncmp(*e, "HOME=", 5) != 0)
                environment.emplace_back(*e);
        environment.push_back("TMPDIR=" + folder.path().toStdString());
        environment.push_back("HOME=" + folder.path().toStdString());
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(filterArgument.c_str()), nullptr};

        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            run.output = "cannot make a pipe";
            return run;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // Only calls that are safe after fork: the user is dropped for
            // good before the program starts again.
            dup2(pipeFds[1], STDOUT_FILENO);
            dup2(pipeFds[1], STDERR_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || geteuid() == 0)
                _exit(126);
            execve(program.c_str(), argv, envp.data());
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
// the test runs again as the user nobody, in a child of this program that
// runs it alone. The child is not root, so it runs the checks itself.
TEST_F(DiskErrorTest, ReadOnlyFilesAndFoldersAreNamed)
{
    if (geteuid() == 0) {
        const ChildRun child = runAsNobody("DiskErrorTest.ReadOnlyFilesAndFoldersAreNamed");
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
