/*
 * Tests opening a publication file for grade entry and the reads made on it. AbrirPublicacion
 * connects the shared conNotas with the provider and password of the program's own publication
 * connection. It also adds any missing lookup indexes, writing nothing when none are missing, and
 * refuses a file that doesn't exist. The remaining tests cover finding a user's staff row, whether
 * a user is tutor of a section, and the strict reading of yes/no columns. Each test starts from a
 * fresh PUB1.mdb built in SetUp.
 */
#include "ProgramaPrueba.h"

#include "BdPublicacion.h"
#include "ValoresLeidos.h"
#include "denBrumel.h"

#include "db/Database.h"
#include <QDateTime>
#include <QFileInfo>
#include "fixtures/Ids.h"
#include "fixtures/Publication.h"

using namespace brumel;
namespace ids = fixtures::ids;

class BdPublicacionTest : public ProgramaPrueba {
protected:
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        // Builds PUB1.mdb with the fixture's default contents, which the counts and ids below rely
        // on, such as the six Alumno rows.
        fixtures::createPublication(ruta("PUB1.mdb"), {});
    }
    // The same connection the program uses, taken from the denBrumel singleton, so a test closes
    // it before opening the file again.
    plat::db::Connection& conNotas() { return denBrumel::instancia().conNotas(); }
};

TEST_F(BdPublicacionTest, OpensAPublicationWithTheProgramDatabasesProviderAndPassword)
{
    AbrirPublicacion(conNotas(), ruta("PUB1.mdb"));
    ASSERT_TRUE(conNotas().isOpen());
    const auto& programa = denBrumel::instancia().conPublicacion().fields();
    EXPECT_EQ(conNotas().fields().dataSource(), ruta("PUB1.mdb"));
    EXPECT_EQ(conNotas().fields().provider(), programa.provider());
    EXPECT_FALSE(conNotas().fields().password().isEmpty());
    EXPECT_EQ(conNotas().fields().password(), programa.password());
    EXPECT_EQ(conNotas().execute("SELECT COUNT(*) FROM Alumno").value(0).toInt(), 6);
}

// A copy imported before the lookup indexes existed, or one that lost some,
// gets them when it is opened for grade entry; a copy that has them all is
// opened without a write.
TEST_F(BdPublicacionTest, OpeningACopyGivesItTheLookupIndexesItLacks)
{
    // Sorted and joined, so two index sets compare equal regardless of the order SQLite lists them
    // in.
    const auto indices = [this] {
        plat::db::Recordset rs =
            conNotas().execute("SELECT name FROM sqlite_schema WHERE type='index' AND name LIKE 'IX_Brumel%'");
        QStringList l;
        for (; !rs.eof(); rs.moveNext())
            l << rs.value(0).toString();
        l.sort();
        return l.join(' ').toStdString();
    };
    AbrirPublicacion(conNotas(), ruta("PUB1.mdb"));
    const std::string todos = indices();
    ASSERT_FALSE(todos.empty());
    // In SQLite's EXPLAIN QUERY PLAN, a first detail starting with "SEARCH" means an index was
    // used, where "SCAN" would mean a full read of the table.
    const auto usaIndice = [this](const QString& sql) {
        return conNotas().execute("EXPLAIN QUERY PLAN " + sql).value("detail").toString().startsWith("SEARCH");
    };
    EXPECT_TRUE(usaIndice("SELECT * FROM Evaluacion WHERE CodNumEvaluacion=1 AND CodAlumno_MateriaDetalles=101"));
    // The subjects under an area beyond some known ones, as the summary
    // matrix asks for them, are found in the index of associated rows.
    EXPECT_TRUE(usaIndice("SELECT IDAlumno_MateriaDetalles FROM Alumno_MateriaDetalles WHERE "
                          "CodMateriaDetallesAsociada<>0 AND CodMateriaDetallesAsociada=1 AND CodNumEvaluacion=1 "
                          "AND CodMateriaDetalles BETWEEN 4 AND 9 ORDER BY CodMateriaDetalles LIMIT 1"));
    // Closed so that a second connection can drop indexes on the same file.
    conNotas().close();

    struct Caso {
        const char* nombre;
        QStringList quitar;
    } casos[] = {
        {"none of them", QString::fromStdString(todos).split(' ')},
        {"some of them", QString::fromStdString(todos).split(' ').mid(0, 2)},
        {"all of them", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            // Kept in its own block, so the copy is closed before AbrirPublicacion reopens the
            // file.
            plat::db::Connection copia("Data Source=" + ruta("PUB1.mdb") + ";");
            copia.open();
            for (const QString& indice : c.quitar)
                copia.execute("DROP INDEX " + indice);
        }
        // Only compared when nothing was dropped: opening a complete copy must leave the file's
        // time untouched.
        const QDateTime antes = QFileInfo(ruta("PUB1.mdb")).lastModified();
        AbrirPublicacion(conNotas(), ruta("PUB1.mdb"));
        EXPECT_EQ(indices(), todos);
        if (c.quitar.isEmpty()) {
            EXPECT_EQ(QFileInfo(ruta("PUB1.mdb")).lastModified(), antes);
        }
        conNotas().close();
    }
}

TEST_F(BdPublicacionTest, AMissingPublicationIsNotCreated)
{
    EXPECT_THROW(AbrirPublicacion(conNotas(), ruta("NOHAY.mdb")), plat::db::DbError);
    EXPECT_FALSE(conNotas().isOpen());
    EXPECT_FALSE(QFile::exists(ruta("NOHAY.mdb")));
}

TEST_F(BdPublicacionTest, FindsTheTeacherAndTellsTheTutor)
{
    AbrirPublicacion(conNotas(), ruta("PUB1.mdb"));
    struct Caso {
        int usuario;
        int personal;
        int seccion;
        bool tutor;
    } casos[] = {
        {ids::usuarioTutora, ids::personalTutora, ids::seccion2EsoA, true},
        {ids::usuarioTutora, ids::personalTutora, ids::seccion2EsoB, false},
        {ids::usuarioProfesor, ids::personalProfesor, ids::seccion2EsoB, true},
        {ids::usuarioProfesor, ids::personalProfesor, ids::seccion1EsoA, false}, // a section without tutor
        {999, 0, ids::seccion2EsoA, false},                                   // no Personal row
    };
    for (const Caso& c : casos) {
        // Joins user and section into one number, so a failure names the row that failed.
        SCOPED_TRACE(c.usuario * 100 + c.seccion);
        EXPECT_EQ(IDPersonalDeUsuario(conNotas(), c.usuario), c.personal);
        EXPECT_EQ(EsTutor(conNotas(), c.usuario, c.seccion), c.tutor);
    }
}

// A yes/no is a whole number read exactly: any but 0 is yes, Null is no; a
// fraction, a text, bytes or a number past 32 bits is no yes/no at all.
TEST_F(BdPublicacionTest, ReadsYesNoColumnsAsWholeNumbers)
{
    AbrirPublicacion(conNotas(), ruta("PUB1.mdb"));
    const struct {
        const char* valor;
        // The number the DbError must carry, where 0 means the value reads without error.
        int error; // 0: read
        bool si = false;
    } casos[] = {
        {"-1", 0, true}, {"1", 0, true}, {"0", 0, false}, {"NULL", 0, false},
        {"0.5", 13}, {"'1x'", 13}, {"X'31'", 13}, {"4294967296", 6},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const plat::db::Recordset rs = conNotas().execute(QString("SELECT %1 AS Evaluado").arg(c.valor));
        // A value that should fail but reads fails on the next check. One that throws must carry
        // exactly the expected number.
        try {
            EXPECT_EQ(SiNoLeido(rs, "Evaluado"), c.si);
            EXPECT_EQ(c.error, 0);
        } catch (const plat::db::DbError& e) {
            EXPECT_EQ(e.number(), c.error) << e.what();
        }
    }
}
