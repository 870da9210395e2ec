#include "DbTestSupport.h"

#include <QElapsedTimer>

namespace plat::db::test {
namespace {

std::vector<int> ids(Recordset& rs, const QString& field = "Id")
{
    std::vector<int> list;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        list.push_back(rs.value(field).toInt());
    return list;
}

class RecordsetTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        db = makeDatabase("Brumel.mdb", {
            "CREATE TABLE Alumno (Id INTEGER PRIMARY KEY, Nombre TEXT COLLATE NOCASE, Nota REAL, Foto BLOB)",
            "INSERT INTO Alumno VALUES (1, 'Ana', 7.5, NULL)",
            "INSERT INTO Alumno VALUES (2, 'ana', 5, NULL)",
            "INSERT INTO Alumno VALUES (3, 'O''Brien', 9, x'00ff')",
            "INSERT INTO Alumno VALUES (4, 'Ángel', NULL, NULL)",
            "INSERT INTO Alumno VALUES (5, 'Zoe', 3, NULL)",
            "INSERT INTO Alumno VALUES (6, '12', 6, NULL)",
        });
    }
    std::unique_ptr<Connection> db;
};

TEST_F(RecordsetTest, CountsAndNavigatesZeroOneAndManyRows)
{
    for (int n : {0, 1, 4}) {
        SCOPED_TRACE(n);
        Recordset rs = db->execute("SELECT Id FROM Alumno WHERE Id <= ? ORDER BY Id", {n});
        ASSERT_TRUE(rs.isOpen());
        EXPECT_EQ(rs.recordCount(), n);   // exact before any row is read
        EXPECT_EQ(rs.bof(), n == 0);
        EXPECT_EQ(rs.eof(), n == 0);

        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(rs.absolutePosition(), i);
            EXPECT_EQ(rs.value(0).toInt(), i);
            rs.moveNext();
        }
        EXPECT_TRUE(rs.eof());
        EXPECT_EQ(rs.absolutePosition(), 0);
        EXPECT_EQ(errorNumberOf([&] { rs.value(0); }), ErrNoCurrentRecord);
        EXPECT_EQ(errorNumberOf([&] { rs.moveNext(); }), ErrNoCurrentRecord);

        // Backwards from the end to before the first row.
        for (int i = n; i >= 1; --i) {
            rs.movePrevious();
            EXPECT_EQ(rs.value("id").toInt(), i);
        }
        if (n > 0)
            rs.movePrevious();
        EXPECT_TRUE(rs.bof());
        EXPECT_EQ(rs.absolutePosition(), 0);
        EXPECT_EQ(errorNumberOf([&] { rs.movePrevious(); }), ErrNoCurrentRecord);
        EXPECT_EQ(errorNumberOf([&] { rs.value(0); }), ErrNoCurrentRecord);

        rs.moveLast();
        EXPECT_EQ(rs.eof(), n == 0);
        if (n > 0) {
            EXPECT_EQ(rs.value(0).toInt(), n);
        }
        rs.moveFirst();
        EXPECT_EQ(rs.eof(), n == 0);
        if (n > 0) {
            EXPECT_EQ(rs.value(0).toInt(), 1);
        }
        if (n > 1) {
            rs.setAbsolutePosition(n - 1);
            EXPECT_EQ(rs.value(0).toInt(), n - 1);
        }
        EXPECT_EQ(errorNumberOf([&] { rs.setAbsolutePosition(n + 1); }), ErrNoCurrentRecord);
        EXPECT_EQ(errorNumberOf([&] { rs.setAbsolutePosition(0); }), ErrNoCurrentRecord);
    }
}

TEST_F(RecordsetTest, StatementsWithoutRowsAndClosedRecordsetsRefuseToBeRead)
{
    Recordset none = db->execute("UPDATE Alumno SET Nota = Nota WHERE Id = 1");
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(errorNumberOf([&] { none.recordCount(); }), ErrNotOpen);
    EXPECT_EQ(errorNumberOf([&] { none.eof(); }), ErrNotOpen);

    Recordset rs = db->execute("SELECT * FROM Alumno");
    Recordset copy = rs;
    rs.close();
    EXPECT_EQ(errorNumberOf([&] { rs.value("Id"); }), ErrNotOpen);
    EXPECT_EQ(errorNumberOf([&] { rs.setFilter("Id=1"); }), ErrNotOpen);
    EXPECT_EQ(copy.recordCount(), 6);   // a copy keeps its rows
}

struct FilterCase {
    const char* filter;
    std::vector<int> ids;
};

TEST_F(RecordsetTest, FilterSelectsRowsAndRecounts)
{
    const FilterCase cases[] = {
        {"Id=3", {3}},
        {"Id>=2 AND Id<4", {2, 3}},
        {"Id <> 1  and  Id < 4", {2, 3}},
        {"Id>4", {5, 6}},
        {"Id<=1", {1}},
        {"Id=-1", {}},
        {"Nota>5", {1, 3, 6}},
        {"Nota<=5", {2, 5}},   // a Null Nota matches nothing
        {"Nota<>7.5", {2, 3, 5, 6}},
        {"Nota=7.50", {1}},
        {"Nombre='ANA'", {1, 2}},
        {"nombre = 'o''brien'", {3}},
        {"Nombre='ángel'", {4}},
        {"Nombre='Angel'", {}},   // accents matter, case does not
        {"Nombre='Ana' AND Id=2", {2}},
        {"Nombre='Ana AND Id=2'", {}},   // AND inside quotes is text
        {"Nombre='12'", {6}},
        {"Nombre=12.0", {6}},    // a number against text that reads as one
        {"Id='3'", {3}},         // quoted digits against an integer column
        {"[Nota]>=9", {3}},
        {"Alumno.Id=5", {}},     // only shared names take a table prefix
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        Recordset rs = db->execute("SELECT * FROM Alumno ORDER BY Id");
        if (QString(c.filter).startsWith("Alumno.")) {
            EXPECT_EQ(errorNumberOf([&] { rs.setFilter(c.filter); }), ErrBadFilter);
            continue;
        }
        rs.moveLast();
        rs.setFilter(c.filter);
        EXPECT_EQ(rs.filter(), c.filter);
        EXPECT_EQ(rs.recordCount(), int(c.ids.size()));
        EXPECT_EQ(rs.eof(), c.ids.empty());
        if (!c.ids.empty()) {
            EXPECT_EQ(rs.absolutePosition(), 1);
        }
        EXPECT_EQ(ids(rs), c.ids);

        rs.setFilter("");
        EXPECT_EQ(rs.recordCount(), 6);
        EXPECT_EQ(rs.absolutePosition(), 1);
    }
}

TEST_F(RecordsetTest, BadFilterFailsAndKeepsThePreviousOne)
{
    Recordset rs = db->execute("SELECT * FROM Alumno ORDER BY Id");
    rs.setFilter("Id>4");
    for (const char* bad : {"Id=", "Id 3", "Id=abc", "Id=1.2.3", "Nombre='Ana", "Id=1 OR Id=2",
                            "Nada=1", "Id=1 AND", "Id=1 ANDId=2", "=3", "Id==3", "[Id=3"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorNumberOf([&] { rs.setFilter(bad); }), ErrBadFilter);
        EXPECT_EQ(rs.filter(), "Id>4");
        EXPECT_EQ(ids(rs), (std::vector<int>{5, 6}));
    }
}

// A recordset filtered again and again on the same columns answers from a
// lookup of its rows rather than by testing each: the rows must be those
// the first filter, which tests each row, finds.
TEST_F(RecordsetTest, FilterFromTheLookupFindsTheRowsOfTheScan)
{
    db->execute("CREATE TABLE Nota (Id INTEGER, Seccion INTEGER, Evaluacion INTEGER, Nombre TEXT, Codigo, Valor REAL)");
    // Codigo has no type: each value keeps the kind it was written as.
    for (const char* row : {"1, 1, 1, 'Ana', 7, 5", "2, 1, 2, 'ana', '7', NULL", "3, 1, 2, 'ÁNGEL', '07', 5.0",
                            "4, 2, 1, 'Straße', 7.0, 6", "5, 2, 2, NULL, 'abc', 5", "6, 1, 2, 'Strasse', NULL, 4.5",
                            "7, 2, 2, 'ángel', '7.0', NULL", "8, 3, 1, 'Zoe', 9007199254740993, 1",
                            // Beyond U+FFFF, two characters that share their low surrogate.
                            "9, 3, 2, '𝐀', NULL, NULL", "10, 3, 2, '🐀', NULL, NULL"})
        db->execute(QString("INSERT INTO Nota VALUES (%1)").arg(row));
    const FilterCase cases[] = {
        {"Seccion=1", {1, 2, 3, 6}},
        {"Seccion=1 AND Evaluacion=2", {2, 3, 6}},
        {"Evaluacion=2 AND Seccion=1", {2, 3, 6}},
        {"Seccion=2 AND Evaluacion=2 AND Nombre='ÁNGEL'", {7}},
        {"Seccion=1 AND Id>2", {3, 6}},
        {"Seccion=4", {}},
        {"Seccion=1 AND Evaluacion=3", {}},
        {"Valor=5", {1, 3, 5}},                  // a Null is never equal
        {"Valor=5 AND Seccion=2", {5}},
        {"Nombre='ana'", {1, 2}},
        {"Nombre='ángel'", {3, 7}},
        {"Nombre='Strasse'", {6}},               // each letter folds on its own: ß is not ss
        {"Codigo=7", {1, 2, 3, 4, 7}},           // whatever reads as the number
        {"Codigo='7'", {1, 2, 4}},               // numbers as numbers, text as text
        {"Codigo='07'", {1, 3, 4}},
        {"Codigo='ABC'", {5}},
        {"Id='3'", {3}},
        {"Codigo=9007199254740992", {}},         // whole numbers compare exactly
        {"Codigo=9007199254740992.0", {8}},      // a fraction compares as a double
        {"Nombre='𝐀'", {9}},                     // a character beyond U+FFFF is keyed whole
        {"Nombre='🐀' AND Seccion=3", {10}},
    };
    Recordset looked = db->execute("SELECT * FROM Nota ORDER BY Id");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        Recordset scanned = db->execute("SELECT * FROM Nota ORDER BY Id");
        scanned.setFilter(c.filter);
        EXPECT_EQ(ids(scanned), c.ids);
        for (int time = 0; time < 3; ++time) {
            looked.setFilter(c.filter);
            EXPECT_EQ(looked.recordCount(), int(c.ids.size()));
            EXPECT_EQ(ids(looked), c.ids);
        }
    }
}

TEST_F(RecordsetTest, NullsReadAsNullValuesOfEveryKind)
{
    Recordset rs = db->execute("SELECT Nota, Foto, NULL AS Nada, MAX(Nota) AS Mayor FROM Alumno WHERE Id = 4");
    EXPECT_TRUE(rs.value("Nota").isNull());
    EXPECT_TRUE(rs.isNull("FOTO"));
    EXPECT_TRUE(rs["nada"].isNull());
    EXPECT_FALSE(rs.value("Mayor").isValid());
    rs = db->execute("SELECT Id, Nombre, Nota, Foto FROM Alumno WHERE Id = 3");
    EXPECT_EQ(rs.value("Id").typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.value("Nombre").toString(), "O'Brien");
    EXPECT_EQ(rs.value("Nota").typeId(), QMetaType::Double);
    EXPECT_EQ(rs.value("Foto").toByteArray(), QByteArray("\x00\xff", 2));
}

TEST_F(RecordsetTest, ComputedColumnsAnswerToTheirNames)
{
    Recordset rs = db->execute("SELECT MAX(Id), COUNT(*) AS Total, Nombre || '!' FROM Alumno");
    EXPECT_EQ(rs.value("max(id)").toInt(), 6);
    EXPECT_EQ(rs.value("TOTAL").toInt(), 6);
    EXPECT_EQ(rs.fieldName(1), "Total");
    EXPECT_EQ(rs.fieldIndex("Nombre || '!'"), 2);
    EXPECT_EQ(rs.fieldIndex("Nombre"), -1);
    EXPECT_EQ(errorNumberOf([&] { rs.value("Nombre"); }), ErrItemNotFound);
    EXPECT_EQ(errorNumberOf([&] { rs.value(3); }), ErrItemNotFound);
    EXPECT_EQ(errorNumberOf([&] { rs.fieldName(-1); }), ErrItemNotFound);
}

// Two tables or more with a column of the same name, joined as Jet queries join them.
class SharedNamesTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        db = makeDatabase("Publicacion.mdb", {
            "CREATE TABLE TipoEnsenanza (IdTipoEnsenanza INTEGER, Descripcion TEXT, Orden INTEGER)",
            "CREATE TABLE Curso (IdCurso INTEGER, IdTipoEnsenanza INTEGER, Descripcion TEXT, Orden INTEGER)",
            "CREATE TABLE Seccion (IdSeccion INTEGER, IdCurso INTEGER, Descripcion TEXT)",
            "CREATE TABLE NumEvaluacion (IdNumEvaluacion INTEGER, Descripcion TEXT, Orden INTEGER, Final BIT)",
            "CREATE TABLE Seccion_NumEvaluacion (IdSeccion INTEGER, IdNumEvaluacion INTEGER)",
            "INSERT INTO TipoEnsenanza VALUES (1, 'ESO', 4)",
            "INSERT INTO Curso VALUES (7, 1, '1º ESO', 1)",
            "INSERT INTO Seccion VALUES (10, 7, 'A')",
            "INSERT INTO NumEvaluacion VALUES (3, 'Primera', 2, 0)",
            "INSERT INTO Seccion_NumEvaluacion VALUES (10, 3)",
        });
    }
    std::unique_ptr<Connection> db;
};

TEST_F(SharedNamesTest, EachSharedColumnIsReachableAsTableDotColumn)
{
    const char* queries[] = {
        // Comma join, as the index of sections and evaluations reads them.
        "SELECT TipoEnsenanza.IdTipoEnsenanza, Curso.IdCurso, Seccion.IdSeccion, "
        "NumEvaluacion.IdNumEvaluacion, Curso.Descripcion, Seccion.Descripcion, "
        "NumEvaluacion.Descripcion, NumEvaluacion.Final, TipoEnsenanza.Orden, Curso.Orden, "
        "NumEvaluacion.Orden FROM Seccion, Curso, TipoEnsenanza, NumEvaluacion, Seccion_NumEvaluacion "
        "WHERE Seccion.IdCurso = Curso.IdCurso AND Curso.IdTipoEnsenanza = TipoEnsenanza.IdTipoEnsenanza "
        "AND Seccion_NumEvaluacion.IdSeccion = Seccion.IdSeccion "
        "AND Seccion_NumEvaluacion.IdNumEvaluacion = NumEvaluacion.IdNumEvaluacion",
        // Parenthesised joins, every column.
        "SELECT * FROM ((((TipoEnsenanza INNER JOIN Curso ON TipoEnsenanza.IdTipoEnsenanza = Curso.IdTipoEnsenanza) "
        "INNER JOIN Seccion ON Curso.IdCurso = Seccion.IdCurso) "
        "INNER JOIN Seccion_NumEvaluacion ON Seccion.IdSeccion = Seccion_NumEvaluacion.IdSeccion) "
        "INNER JOIN NumEvaluacion ON Seccion_NumEvaluacion.IdNumEvaluacion = NumEvaluacion.IdNumEvaluacion)",
        // A subquery, where SQLite renames the repeated columns "Descripcion:1" and so on.
        "SELECT * FROM (SELECT TipoEnsenanza.Descripcion, Curso.Descripcion, Seccion.Descripcion, "
        "NumEvaluacion.Descripcion, Seccion.IdSeccion, TipoEnsenanza.Orden, Curso.Orden, NumEvaluacion.Orden "
        "FROM (TipoEnsenanza INNER JOIN Curso ON TipoEnsenanza.IdTipoEnsenanza = Curso.IdTipoEnsenanza) "
        "INNER JOIN (Seccion INNER JOIN (Seccion_NumEvaluacion INNER JOIN NumEvaluacion "
        "ON Seccion_NumEvaluacion.IdNumEvaluacion = NumEvaluacion.IdNumEvaluacion) "
        "ON Seccion.IdSeccion = Seccion_NumEvaluacion.IdSeccion) ON Curso.IdCurso = Seccion.IdCurso)",
    };
    const struct {
        const char* name;
        QVariant value;
    } fields[] = {
        {"CURSO.DESCRIPCION", "1º ESO"},
        {"seccion.descripcion", "A"},
        {"NumEvaluacion.Descripcion", "Primera"},
        {"CURSO.ORDEN", 1},
        {"TIPOENSENANZA.ORDEN", 4},
        {"NUMEVALUACION.ORDEN", 2},
        {"IDSECCION", 10},
    };
    for (const char* sql : queries) {
        SCOPED_TRACE(sql);
        Recordset rs = db->execute(sql);
        ASSERT_EQ(rs.recordCount(), 1);
        for (const auto& f : fields)
            EXPECT_EQ(rs.value(f.name).toString(), f.value.toString()) << f.name;
        // The plain name is the first column of that name.
        EXPECT_EQ(rs.value("Descripcion"), rs.value(rs.fieldIndex("Descripcion")));
        EXPECT_EQ(rs.fieldName(rs.fieldIndex("Seccion.Descripcion")), "Descripcion");
        EXPECT_LT(rs.fieldIndex("Descripcion"), rs.fieldIndex("Seccion.Descripcion"));
        EXPECT_EQ(errorNumberOf([&] { rs.value("Alumno.Descripcion"); }), ErrItemNotFound);
        // A filter may name a shared column by its table.
        rs.setFilter("Seccion.Descripcion='a' AND NumEvaluacion.Orden=2");
        EXPECT_EQ(rs.recordCount(), 1);
        rs.setFilter("Curso.Descripcion='A'");
        EXPECT_EQ(rs.recordCount(), 0);
    }
}

TEST_F(RecordsetTest, LoadsTenThousandRowsAtOnce)
{
    db->begin();
    for (int i = 0; i < 10000; ++i)
        db->execute("INSERT INTO Alumno (Id, Nombre, Nota) VALUES (?, ?, ?)",
                    {100 + i, QString("Alumno %1").arg(i), i % 10});
    db->commit();

    QElapsedTimer timer;
    timer.start();
    Recordset rs = db->execute("SELECT * FROM Alumno WHERE Id >= 100");
    const qint64 loadMs = timer.elapsed();
    EXPECT_EQ(rs.recordCount(), 10000);
    rs.moveLast();
    EXPECT_EQ(rs.value("Nombre").toString(), "Alumno 9999");
    rs.setFilter("Nota=3");
    EXPECT_EQ(rs.recordCount(), 1000);
    // Generous: a load takes a few milliseconds; seconds mean rows are read one query at a time.
    EXPECT_LT(loadMs, 2000);
}

} // namespace
} // namespace plat::db::test

namespace plat::db::test {
namespace {

// A number read into a field of fixed width keeps its value or fails as an
// overflow that names the file, table and column: never the value its
// lower bits make (4294967298 is not 2). Only a whole number is read as
// one: a fraction, a text that is not a number's own decimal form or bytes
// fail as a type mismatch naming the row, never rounded or read as 0.
TEST_F(RecordsetTest, ANumberReadIntoAFieldOfFixedWidthKeepsItsValueOrOverflows)
{
    db->execute("CREATE TABLE Evaluacion (IDEvaluacion INTEGER PRIMARY KEY, Valor)");
    enum Ancho { De32, De16, Byte };
    const QVariant desborda;   // the case overflows
    const QVariant noEsEntero = QString("mismatch");
    const struct {
        const char* guardado;   // the value as SQL writes it
        Ancho ancho;
        QVariant leido;
    } casos[] = {
        {"2147483647", De32, 2147483647},      {"-2147483648", De32, -2147483647 - 1},
        {"2147483648", De32, desborda},        {"-2147483649", De32, desborda},
        {"4294967298", De32, desborda},        {"4294967397", De32, desborda},
        {"32767", De16, 32767},                {"-32768", De16, -32768},
        {"32768", De16, desborda},             {"65537", De16, desborda},
        {"255", Byte, 255},                    {"0", Byte, 0},
        {"256", Byte, desborda},               {"-1", Byte, desborda},
        {"NULL", De32, 0},                     {"'12'", De32, 12},
        {"'-12'", De16, -12},                  {"7.0", Byte, 7},
        {"'doce'", De32, noEsEntero},          {"'4294967298'", De32, desborda},
        {"'99999999999999999999'", De32, desborda},
        {"2.5", De32, noEsEntero},             {"-0.5", Byte, noEsEntero},
        {"1e10", De32, desborda},              {"300.0", Byte, desborda},
        {"'2x'", De32, noEsEntero},            {"X'3132'", De32, noEsEntero},
        {"'12.0'", De32, noEsEntero},          {"' 12'", De32, noEsEntero},
        {"'012'", De32, noEsEntero},           {"''", De32, noEsEntero},
        {"'-0'", De32, noEsEntero},
    };
    int id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        db->execute(QString("INSERT INTO Evaluacion VALUES (%1, %2)").arg(++id).arg(c.guardado));
        Recordset rs = db->execute("SELECT Valor FROM Evaluacion WHERE IDEvaluacion=?", {id});
        const auto leer = [&]() -> int {
            switch (c.ancho) {
            case De32: return rs.int32("Valor");
            case De16: return rs.int16("Valor");
            default: return rs.byte("Valor");
            }
        };
        if (!c.leido.isNull() && c.leido != noEsEntero) {
            EXPECT_EQ(leer(), c.leido.toInt());
            continue;
        }
        const bool desbordado = c.leido.isNull();
        try {
            leer();
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), desbordado ? ErrOverflow : ErrTypeMismatch) << e.what();
            EXPECT_TRUE(e.description().startsWith(desbordado ? "Desbordamiento: el valor " : "No coinciden los tipos: "))
                << e.what();
            EXPECT_TRUE(e.description().contains("de la columna 'Valor' de la tabla 'Evaluacion' de la base de datos '"
                                                 + path("Brumel.mdb") + "'"))
                << e.what();
        }
    }

    // With the table's key in the result, the error names the row too.
    Recordset fila = db->execute("SELECT IDEvaluacion, Valor FROM Evaluacion WHERE Valor=2.5");
    try {
        fila.int32("Valor");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.description(), "No coinciden los tipos: el valor 2.5 de la columna 'Valor' de la tabla "
                                   "'Evaluacion' (fila IDEvaluacion=22) de la base de datos '"
                                       + path("Brumel.mdb") + "' no es un número entero.");
    }

    // Under another name in the result the column is still named as the
    // file has it; a value the statement computes is named as written.
    db->execute("INSERT INTO Evaluacion VALUES (100, 4294967298)");
    Recordset rs = db->execute("SELECT Valor AS Clave_, Valor + 1 FROM Evaluacion WHERE IDEvaluacion=100");
    try {
        rs.int32("Clave_");
        ADD_FAILURE() << "no overflow";
    } catch (const DbError& e) {
        EXPECT_EQ(e.description(), "Desbordamiento: el valor 4294967298 de la columna 'Valor' de la tabla 'Evaluacion' "
                                   "de la base de datos '" + path("Brumel.mdb")
                                       + "' no está entre -2147483648 y 2147483647, los números que el programa "
                                         "admite ahí.");
    }
    try {
        rs.int32(1);
        ADD_FAILURE() << "no overflow";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().startsWith("Desbordamiento: el valor 4294967299 de 'Valor + 1' leído de la base "
                                               "de datos '" + path("Brumel.mdb") + "'"))
            << e.what();
    }
}

} // namespace
} // namespace plat::db::test
