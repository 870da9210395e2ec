#include "DbTestSupport.h"

#include <QFile>

namespace plat::db::test {
namespace {

class DataEnvironmentTest : public TempFolderTest {};

TEST_F(DataEnvironmentTest, HoldsNamedConnectionsCreatedClosed)
{
    DataEnvironment env;
    const QString notas = "Provider=Microsoft.Jet.OLEDB.4.0;Password=zq7315kep;Data Source=/d/n.mdb;";
    Connection* publicacion = env.addConnection("conPublicacion", JetString);
    Connection* conNotas = env.addConnection("conNotas", notas);

    EXPECT_EQ(env.connectionNames(), (QStringList{"conPublicacion", "conNotas"}));
    EXPECT_EQ(env.connection("CONNOTAS"), conNotas);
    EXPECT_EQ(env.connection("conOtra"), nullptr);
    EXPECT_EQ(publicacion->parent(), &env);
    EXPECT_EQ(publicacion->connectionString(), JetString);
    EXPECT_EQ(conNotas->connectionString(), notas);
    EXPECT_EQ(publicacion->state(), Connection::StateClosed);
    EXPECT_THROW(env.addConnection("conpublicacion", JetString), std::invalid_argument);

    makeDatabase("Brumel.mdb")->close();
    publicacion->setDataSource(path("Brumel.mdb"));
    publicacion->open();
    env.closeAll();
    EXPECT_FALSE(publicacion->isOpen());

    delete conNotas;
    EXPECT_EQ(env.connectionNames(), QStringList{"conPublicacion"});
    EXPECT_EQ(env.connection("conNotas"), nullptr);
}

// A database file removed while a connection holds it and put back (a copy,
// another file) cannot be written through that connection; opened again, the
// connection writes into the file now in place. While no file is there, the
// opening fails and the connection keeps the one it holds.
TEST_F(DataEnvironmentTest, AConnectionReopensOnAFilePutBack)
{
    auto db = makeDatabase("Notas.mdb", {"CREATE TABLE Nota (Id INTEGER)", "INSERT INTO Nota VALUES (1)"});
    const QString file = path("Notas.mdb");
    ASSERT_TRUE(QFile::copy(file, path("copia.mdb")));
    ASSERT_TRUE(QFile::remove(file));

    const auto insert = [&] { db->execute("INSERT INTO Nota VALUES (2)"); };
    try {
        insert();
        ADD_FAILURE() << "written into a removed file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.fileMoved()) << e.number();
    }
    try {
        reopen(*db);
        ADD_FAILURE() << "reopened a missing file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), ErrFileNotFound);
        EXPECT_FALSE(e.fileMoved());
    }
    EXPECT_TRUE(db->isOpen());
    EXPECT_EQ(count(*db, "Nota"), 1); // still reads the file it holds

    ASSERT_TRUE(QFile::copy(path("copia.mdb"), file));
    EXPECT_THROW(insert(), DbError);
    reopen(*db);
    insert();
    db->close();
    EXPECT_EQ(count(*openExisting("Notas.mdb"), "Nota"), 2);
}

} // namespace
} // namespace plat::db::test
