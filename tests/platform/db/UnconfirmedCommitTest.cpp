// A commit that SQLite reports failed is looked for in the file: past the
// commit point (the journal removed, only the sync of its folder failed) it
// is done, the statement returns, and the connection keeps once that the
// disk did not confirm it; before it (the database file's own sync failed)
// SQLite puts the file back and the failure stands, as before.

#include "DbTestSupport.h"
#include "DiscoQueFalla.h"

#include "db/GuardaTransaccion.h"
#include "system/files/SystemError.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <functional>

namespace plat::db::test {
namespace {

using Fallo = pruebas::DiscoQueFalla::Fallo;

class UnconfirmedCommitTest : public TempFolderTest {
protected:
    // Writes rows of Nota through db, arming the fault just before they commit.
    using Escritura = std::function<void(Connection& db, const std::function<void()>& armar)>;

    struct Case {
        const char* name;
        Escritura escribir;
        int filas;     // the rows of Nota the write leaves when it is done
        Fallo fallo;
        int veces;     // syncs that fail
        bool landed;
    };

    void check(const Case& c, int index)
    {
        SCOPED_TRACE(c.name);
        const QString file = path(QString("caso%1.mdb").arg(index));
        makeDatabase(QString("caso%1.mdb").arg(index), {"CREATE TABLE Nota (Id INTEGER PRIMARY KEY, Texto TEXT)"});
        auto db = openExisting(QString("caso%1.mdb").arg(index));
        const int disparados = disco.Disparados();

        int error = 0;
        QString descripcion;
        try {
            c.escribir(*db, [&] { disco.Armar(c.fallo, file, c.veces); });
        } catch (const DbError& e) {
            error = e.number();
            descripcion = e.description();
        }
        EXPECT_EQ(disco.Disparados() - disparados, c.veces) << "the fault failed the syncs armed";
        EXPECT_FALSE(db->inTransaction());
        if (c.landed) {
            EXPECT_EQ(error, 0) << descripcion.toStdString();
            EXPECT_EQ(db->takeUnconfirmedCommit().message.toStdString(),
                      plat::sys::unconfirmedError(file, EIO).message.toStdString());
            EXPECT_FALSE(db->takeUnconfirmedCommit()) << "told once";
        } else {
            EXPECT_EQ(error, SQLITE_IOERR_FSYNC);
            EXPECT_EQ(descripcion, QString("No se ha podido leer o escribir en el disco la base de datos '%1'.").arg(file));
            EXPECT_FALSE(db->hasUnconfirmedCommit());
        }

        // What the file holds, as another connection finds it.
        EXPECT_EQ(count(*openExisting(QString("caso%1.mdb").arg(index)), "Nota"), c.landed ? c.filas : 0);
        EXPECT_FALSE(QFile::exists(file + "-journal"));
        // The connection goes on.
        db->execute("INSERT INTO Nota (Texto) VALUES ('después')");
        EXPECT_EQ(count(*openExisting(QString("caso%1.mdb").arg(index)), "Nota"), (c.landed ? c.filas : 0) + 1);
        EXPECT_FALSE(db->hasUnconfirmedCommit());
    }

    pruebas::DiscoQueFalla disco;
};

void insertar(Connection& db, int id) { db.execute("INSERT INTO Nota VALUES (?, 'nota')", {id}); }

// A transaction begun as the grade sheets begin theirs: it reads first.
void diferida(Connection& db, const std::function<void()>& armar)
{
    GuardaTransaccion transaccion(db);
    db.execute("SELECT COUNT(*) FROM Nota");
    insertar(db, 1);
    insertar(db, 2);
    armar();
    transaccion.Confirmar();
}

void inmediata(Connection& db, const std::function<void()>& armar)
{
    db.begin(Connection::Transaction::Immediate);
    insertar(db, 1);
    armar();
    db.commit();
}

void sola(Connection& db, const std::function<void()>& armar)
{
    armar();
    insertar(db, 1);
}

// More than the connection's cache holds, a new table among it: nothing of
// it reaches the file before it commits, so the file still holds the
// change counter the transaction started from.
void mayorQueLaCache(Connection& db, const std::function<void()>& armar)
{
    db.execute("PRAGMA cache_size=4");
    const qint64 tamano = QFileInfo(db.dataSource()).size();
    db.begin();
    db.execute("CREATE TABLE Grande (Id INTEGER, Datos BLOB)");
    db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
               "INSERT INTO Grande SELECT i, randomblob(3000) FROM n");
    insertar(db, 1);
    EXPECT_EQ(QFileInfo(db.dataSource()).size(), tamano) << "no page was written before the commit";
    armar();
    db.commit();
}

// A script whose statements commit one by one: the first commit is the
// one that fails.
void guion(Connection& db, const std::function<void()>& armar)
{
    armar();
    db.executeScript("INSERT INTO Nota VALUES (1, 'a'); -- la primera\nINSERT INTO Nota VALUES (2, 'b');");
}

TEST_F(UnconfirmedCommitTest, ACommitIsDoneExactlyWhenItIsInTheFile)
{
    const Case cases[] = {
        {"deferred transaction, past the commit point", diferida, 2, Fallo::CarpetaTrasElCommit, 1, true},
        {"deferred transaction, before it", diferida, 2, Fallo::ArchivoAntesDelCommit, 1, false},
        {"immediate transaction, past the commit point", inmediata, 1, Fallo::CarpetaTrasElCommit, 1, true},
        {"immediate transaction, before it", inmediata, 1, Fallo::ArchivoAntesDelCommit, 1, false},
        // Another failure past the commit point, under another error code.
        {"immediate transaction, its lock let go past the commit point", inmediata, 1,
         Fallo::DesbloqueoTrasElCommit, 1, true},
        {"a statement that commits by itself, past the commit point", sola, 1, Fallo::CarpetaTrasElCommit, 1, true},
        {"a statement that commits by itself, before it", sola, 1, Fallo::ArchivoAntesDelCommit, 1, false},
        {"larger than the cache, past the commit point", mayorQueLaCache, 1, Fallo::CarpetaTrasElCommit, 1, true},
        {"larger than the cache, before it", mayorQueLaCache, 1, Fallo::ArchivoAntesDelCommit, 1, false},
        {"a script, past the first commit point", guion, 2, Fallo::CarpetaTrasElCommit, 1, true},
        // SQLite could not sync the file it put back: the journal is left
        // hot, and the connection's next read plays it back...
        {"before the commit point, the journal left hot", sola, 1, Fallo::ArchivoAntesDelCommit, 2, false},
        // ...or fails again, and the journal is still there to play back.
        {"before the commit point, the journal still hot", inmediata, 1, Fallo::ArchivoAntesDelCommit, 3, false},
    };
    int index = 0;
    for (const Case& c : cases)
        check(c, ++index);
}

// A script stops at a commit that is not in the file: what follows it
// does not run.
TEST_F(UnconfirmedCommitTest, AScriptStopsAtACommitThatFailed)
{
    makeDatabase("guion.mdb", {"CREATE TABLE Nota (Id INTEGER PRIMARY KEY, Texto TEXT)"});
    auto db = openExisting("guion.mdb");
    disco.Armar(Fallo::ArchivoAntesDelCommit, path("guion.mdb"));
    EXPECT_EQ(errorNumberOf([&] { guion(*db, [] {}); }), SQLITE_IOERR_FSYNC);
    EXPECT_EQ(count(*db, "Nota"), 0);
    EXPECT_FALSE(db->hasUnconfirmedCommit());
}

// Opening the connection again starts without the notice of another file.
TEST_F(UnconfirmedCommitTest, TheNoticeBelongsToTheOpenFile)
{
    makeDatabase("a.mdb", {"CREATE TABLE Nota (Id INTEGER PRIMARY KEY, Texto TEXT)"});
    auto db = openExisting("a.mdb");
    disco.Armar(Fallo::CarpetaTrasElCommit, path("a.mdb"));
    insertar(*db, 1);
    ASSERT_TRUE(db->hasUnconfirmedCommit());
    db->close();
    EXPECT_TRUE(db->hasUnconfirmedCommit()) << "kept for the operation that closed it";
    db->open();
    EXPECT_FALSE(db->hasUnconfirmedCommit());
}

} // namespace
} // namespace plat::db::test
