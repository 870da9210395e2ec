#include "DbTestSupport.h"

#include "db/GuardaTransaccion.h"

#include <sqlite3.h>

namespace plat::db::test {
namespace {

class GuardaTransaccionTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        db = makeDatabase("Report.mdb", {"CREATE TABLE Fila (Id INTEGER)"});
        otra = openExisting("Report.mdb");
        otra->setBusyTimeout(50);
    }
    std::unique_ptr<Connection> db;
    std::unique_ptr<Connection> otra;
};

TEST_F(GuardaTransaccionTest, KeepsOnlyWhatIsConfirmed)
{
    {
        GuardaTransaccion guarda(*db);
        db->execute("INSERT INTO Fila VALUES (1)");
        // Leaving the scope without Confirmar, as an error does.
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(*db, "Fila"), 0);

    {
        GuardaTransaccion guarda(*db);
        db->execute("INSERT INTO Fila VALUES (2)");
        guarda.Confirmar();
        EXPECT_FALSE(guarda.Abierta());
    }
    EXPECT_EQ(count(*otra, "Fila"), 1);
}

TEST_F(GuardaTransaccionTest, AnImmediateOneHoldsOtherWritersOffFromTheStart)
{
    const struct {
        Connection::Transaction tipo;
        int otraEscribe;   // what another connection's write gives before any write of ours
    } casos[] = {
        {Connection::Transaction::Deferred, 0},
        {Connection::Transaction::Immediate, SQLITE_BUSY},
    };
    for (const auto& c : casos) {
        db->execute("DELETE FROM Fila");
        GuardaTransaccion guarda(*db, c.tipo);
        EXPECT_EQ(errorNumberOf([&] { otra->execute("INSERT INTO Fila VALUES (9)"); }), c.otraEscribe);
        // Readers are never held off: they see what was there before.
        EXPECT_EQ(count(*otra, "Fila"), c.otraEscribe == 0 ? 1 : 0);
    }
}

} // namespace
} // namespace plat::db::test
