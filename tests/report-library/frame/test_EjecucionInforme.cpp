/*
 * Tests that an EjecucionInforme run keeps its staging-table rows to itself and leaves none
 * behind, whether it ends, fails or is killed. Each test opens two connections on the same
 * Report.mdb. conInformes carries the run. otra stands for another program that counts rows or
 * tries to write. A helper process that kills itself partway through a run plays the crash case.
 */
#include "PruebaInformes.h"

#include "EjecucionInforme.h"

#include <QProcess>
#include <sqlite3.h>

namespace {

using informes::EjecucionInforme;
using informes::TablasIntermedias;

class EjecucionInformeTest : public PruebaInformes {
protected:
    void SetUp() override
    {
        PruebaInformes::SetUp();
        conInformes.setDataSource(ruta("Informes/Report.mdb"));
        conInformes.open();
        otra.setDataSource(ruta("Informes/Report.mdb"));
        otra.open();
        // A 100 ms busy timeout makes a blocked statement on otra fail with SQLITE_BUSY quickly
        // instead of hanging the test.
        otra.setBusyTimeout(100);
    }
    // Rows in every staging table, as another connection sees them.
    int filasVistas()
    {
        int total = 0;
        for (const QString& t : TablasIntermedias())
            total += otra.execute(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(t)).value(0).toInt();
        return total;
    }
    void escribirEnTodas(plat::db::Connection& con)
    {
        for (const QString& t : TablasIntermedias()) {
            // Column cid 0 is each table's first column, so a single INSERT of the value 1 fits
            // every staging table whatever its layout.
            const QString primera = con.execute(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE cid=0"), {t})
                                        .value(0)
                                        .toString();
            con.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (1)").arg(t, primera));
        }
    }
    plat::db::Connection conInformes;
    plat::db::Connection otra;
};

TEST_F(EjecucionInformeTest, ARunThatFailsHalfWayLeavesEveryStagingTableEmpty)
{
    try {
        EjecucionInforme ejecucion(conInformes);
        escribirEnTodas(conInformes);
        // Two values for one named column makes this statement throw DbError while the run is
        // still in scope. Unwinding then destroys the run before the checks below.
        conInformes.execute("INSERT INTO [104 ResumenEvaluacion Alumnos] (codorden) VALUES ('x', 'y')");
        ADD_FAILURE() << "the statement should have failed";
    } catch (const plat::db::DbError&) {
    }
    EXPECT_FALSE(conInformes.inTransaction());
    EXPECT_EQ(filasVistas(), 0);
}

TEST_F(EjecucionInformeTest, AKilledRunLeavesNoRow)
{
    QProcess proceso;
    // The helper raises SIGKILL after printing, so QProcess reports CrashExit.
    proceso.start(QStringLiteral(INFORME_INTERRUMPIDO), {ruta("Informes/Report.mdb")});
    ASSERT_TRUE(proceso.waitForFinished(10000));
    EXPECT_EQ(proceso.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(QString::fromUtf8(proceso.readAllStandardOutput()).trimmed(), "escrito") << "it wrote before it died";
    EXPECT_EQ(filasVistas(), 0);
    // The shipped catalogue holds one Nodo row, so reading it after the kill shows the file is
    // still readable.
    EXPECT_EQ(otra.execute("SELECT COUNT(*) FROM Nodo").value(0).toInt(), 1) << "the database is whole";
}

TEST_F(EjecucionInformeTest, NobodyElseSeesOrWritesTheRowsOfARun)
{
    EjecucionInforme ejecucion(conInformes);
    escribirEnTodas(conInformes);
    EXPECT_EQ(filasVistas(), 0) << "another connection sees no staging row during a run";

    // Another writer waits for the busy timeout, then fails: rows never mix.
    EXPECT_EQ(numeroDeError([&] { otra.execute("INSERT INTO [104 ResumenEvaluacion] (codorden) VALUES (9)"); }),
              SQLITE_BUSY);
    // The first run still holds the database, so constructing a run on otra fails the same way.
    EXPECT_EQ(numeroDeError([&] { EjecucionInforme segunda(otra); }), SQLITE_BUSY) << "nor can a second run start";

    ejecucion.Terminar();
    EXPECT_TRUE(ejecucion.Terminada());
    EXPECT_FALSE(conInformes.inTransaction());
    EXPECT_EQ(filasVistas(), 0) << "the end of a run empties the tables";
    // A run starting on otra shows that Terminar released the database.
    EjecucionInforme siguiente(otra);   // and the next run can start
    ejecucion.Terminar();               // a second end does nothing
}

TEST_F(EjecucionInformeTest, TheEndEmptiesRowsLeftByAnyEarlierRun)
{
    // Rows written on otra outside any run stay in the tables until a run's end clears them.
    escribirEnTodas(otra);   // as left by a program that did not end its run
    {
        EjecucionInforme ejecucion(conInformes);
        ejecucion.Terminar();
    }
    EXPECT_EQ(filasVistas(), 0);
}

} // namespace
