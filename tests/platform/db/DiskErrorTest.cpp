// What the user reads when the disk or the file fails: a description in
// Spanish that names the file, under SQLite's own error number.

#include "DbTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>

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

TEST_F(DiskErrorTest, ReadOnlyFilesAndFoldersAreNamed)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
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
