#include "DbTestSupport.h"

#include <sqlite3.h>

namespace plat::db::test {
namespace {

class UnicodeTextTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        db = makeDatabase("Brumel.mdb", {"CREATE TABLE Usuario (Id INTEGER, Nombre TEXT COLLATE NOCASE_UNICODE)",
                                         "CREATE UNIQUE INDEX IxNombre ON Usuario (Nombre)"});
        int id = 0;
        for (const char* name : {"Ana", "Ángel", "Zoe", "ñandú", "Núñez"})
            db->execute("INSERT INTO Usuario VALUES (?, ?)", {++id, QString(name)});
    }
    std::unique_ptr<Connection> db;
};

TEST_F(UnicodeTextTest, NoCaseColumnsMatchEveryLetterWithoutRegardToCase)
{
    const struct {
        const char* typed;
        int id;   // 0: no match
    } cases[] = {
        {"ana", 1}, {"ANA", 1}, {"ángel", 2}, {"ÁNGEL", 2}, {"Angel", 0},
        {"ZOE", 3}, {"ÑANDÚ", 4}, {"NÚÑEZ", 5}, {"núñe", 0}, {"An", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Through the column's collation, which the unique index uses too.
        Recordset rs = db->execute("SELECT Id FROM Usuario WHERE Nombre = ?", {QString(c.typed)});
        EXPECT_EQ(rs.recordCount(), c.id ? 1 : 0);
        if (c.id) {
            EXPECT_EQ(rs.value(0).toInt(), c.id);
        }
        // And the same with the table scanned instead of the index.
        rs = db->execute("SELECT Id FROM Usuario NOT INDEXED WHERE Nombre = ?", {QString(c.typed)});
        EXPECT_EQ(rs.recordCount(), c.id ? 1 : 0);
    }
    // The unique index sees 'ÁNGEL' as the name already there.
    EXPECT_EQ(errorNumberOf([&] { db->execute("INSERT INTO Usuario VALUES (9, 'ÁNGEL')"); }),
              SQLITE_CONSTRAINT_UNIQUE);
}

TEST_F(UnicodeTextTest, OrderAgreesWithQtCaseInsensitiveCompare)
{
    const char* names[] = {"abc", "ABD", "Ábc", "ábd", "ab", "AB", "a", "", "zeta", "Ñu", "ñuX", "éa", "Éb"};
    for (const char* a : names)
        for (const char* b : names) {
            const int expected = QString::compare(QString(a), QString(b), Qt::CaseInsensitive);
            Recordset rs = db->execute("SELECT ? < ? COLLATE NOCASE_UNICODE, ? = ? COLLATE NOCASE_UNICODE",
                                       {QString(a), QString(b), QString(a), QString(b)});
            EXPECT_EQ(rs.value(0).toInt(), expected < 0 ? 1 : 0) << a << " < " << b;
            EXPECT_EQ(rs.value(1).toInt(), expected == 0 ? 1 : 0) << a << " = " << b;
        }
}

// Names sort as in a Spanish class list: a letter with an accent among the
// plain ones, "ñ" after "n", case aside; NOCASE keeps code point order.
TEST_F(UnicodeTextTest, EspanolSortsNamesAsASpanishClassList)
{
    const struct {
        const char* a;
        const char* b;
        int espanol;   // sign of a against b
    } cases[] = {
        {"Álvarez", "Bravo", -1}, {"Úbeda", "Zapata", -1}, {"Íker", "Raúl", -1}, {"ávila", "Avila", 1},
        {"Núñez", "Nuñez", 1},    {"Nuñez", "Nuzas", -1},  {"Ñu", "Nz", 1},      {"GARCÍA", "garcía", 0},
        {"O'Connor", "Ortí", -1}, {"", "A", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(QString::fromUtf8(c.a), QString::fromUtf8(c.b)).toStdString());
        Recordset rs = db->execute("SELECT ? < ? COLLATE ESPANOL, ? = ? COLLATE ESPANOL",
                                   {QString::fromUtf8(c.a), QString::fromUtf8(c.b), QString::fromUtf8(c.a),
                                    QString::fromUtf8(c.b)});
        EXPECT_EQ(rs.value(0).toInt(), c.espanol < 0 ? 1 : 0);
        EXPECT_EQ(rs.value(1).toInt(), c.espanol == 0 ? 1 : 0);
    }
    QStringList nombres;
    for (Recordset rs = db->execute("SELECT Nombre FROM Usuario ORDER BY Nombre COLLATE ESPANOL"); !rs.eof(); rs.moveNext())
        nombres << rs.value(0).toString();
    EXPECT_EQ(nombres, (QStringList{"Ana", "Ángel", "Núñez", "ñandú", "Zoe"}));
}

TEST_F(UnicodeTextTest, UpperAndLowerChangeEveryLetter)
{
    Recordset rs = db->execute("SELECT UPPER_UNICODE('ñandú ángel O''Brien'), LOWER_UNICODE('ÁNGEL NÚÑEZ'), "
                               "upper_unicode(NULL), UPPER_UNICODE(12), LOWER_UNICODE(Nombre) FROM Usuario WHERE Id = 2");
    EXPECT_EQ(rs.value(0).toString(), "ÑANDÚ ÁNGEL O'BRIEN");
    EXPECT_EQ(rs.value(1).toString(), "ángel núñez");
    EXPECT_TRUE(rs.value(2).isNull());
    EXPECT_EQ(rs.value(3), QVariant(QString("12")));
    EXPECT_EQ(rs.value(4).toString(), "ángel");
    EXPECT_EQ(db->execute("SELECT Id FROM Usuario WHERE UPPER_UNICODE(Nombre) = 'NÚÑEZ'").value(0).toInt(), 5);
}

// A file's own NOCASE, UPPER and LOWER are SQLite's, as whoever built the
// file had them: an index over accented text built with them stays in
// order when the program writes through it, and the file stays sound.
TEST_F(UnicodeTextTest, TheFilesOwnNoCaseUpperAndLowerKeepTheirMeaning)
{
    {
        // Built without the program's connection, as the central system builds it.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path("Central.mdb").toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE Evaluacion (Id INTEGER PRIMARY KEY, CodNota INTEGER, Marca TEXT COLLATE "
                               "NOCASE);"
                               "CREATE INDEX IxMarca ON Evaluacion (CodNota, Marca);"
                               "CREATE INDEX IxMinusculas ON Evaluacion (lower(Marca));"
                               "INSERT INTO Evaluacion VALUES (1, 1, 'É'), (2, 1, 'é'), (3, 1, 'ä'), (4, 1, 'Ä'),"
                               " (5, 1, 'Ñ'), (6, 1, 'ñ'), (7, 1, 'e'), (8, 1, 'z');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    auto central = openExisting("Central.mdb");
    EXPECT_EQ(central->execute("SELECT 'É' = 'é' COLLATE NOCASE, UPPER('ñ'), LOWER('Ñ')").value(0).toInt(), 0);
    EXPECT_EQ(central->execute("SELECT UPPER('ñ')").value(0).toString(), "ñ");
    EXPECT_EQ(central->execute("SELECT COUNT(*) FROM Evaluacion WHERE CodNota=1 AND Marca='é'").value(0).toInt(), 1);
    central->begin();
    central->execute("UPDATE Evaluacion SET CodNota=1 WHERE Id IN (1, 3, 5)");
    central->execute("INSERT INTO Evaluacion VALUES (9, 1, 'Ö'), (10, 1, 'ö')");
    central->execute("DELETE FROM Evaluacion WHERE Id=6");
    central->commit();
    EXPECT_EQ(central->execute("PRAGMA integrity_check").value(0).toString(), "ok");
}

} // namespace
} // namespace plat::db::test
