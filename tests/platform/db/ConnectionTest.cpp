/*
 * Tests Connection against real SQLite files in a temporary folder. It covers opening, closing and
 * state, and refusing missing files, files that are not databases, and paths that are not regular
 * files or that lead out of the program folder. Statements are run with bound values, and SQLite
 * errors are reported with their codes kept and Spanish text naming the file. Further tests show
 * that a file's schema runs no code, and cover transactions, VACUUM INTO, createDatabase,
 * tableNames, read-only statements and scripts. Helpers from DbTestSupport (makeDatabase,
 * openExisting, count, errorNumberOf, path) build files and catch the DbError number of a failing
 * call.
 */
#include "DbTestSupport.h"
#include "db/SqliteError.h"

#include "NombresRaros.h"

#include "system/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>

namespace plat::db::test {
namespace {

// Each test gets its own temporary folder; path(name) places a name inside it.
class ConnectionTest : public TempFolderTest {};

TEST_F(ConnectionTest, OpeningAMissingFileFailsAndCreatesNothing)
{
    // The second name sits in a folder that does not exist, so neither the file nor its folder may
    // be created by the failed open.
    for (const QString& name : {QString("Falta.mdb"), QString("NoFolder/Falta.mdb")}) {
        Connection connection(JetString);
        connection.setDataSource(path(name));
        EXPECT_EQ(errorNumberOf([&] { connection.open(); }), ErrFileNotFound) << name.toStdString();
        EXPECT_EQ(connection.state(), Connection::StateClosed);
        EXPECT_FALSE(QFileInfo::exists(path(name)));
    }
}

// SQLite opens the database, and a journal it finds beside it, by name, and
// would wait for ever on a named pipe there. The database and its journals
// (-journal, -wal, -shm) are opened only as regular files: anything else is
// refused before SQLite opens anything, by a Spanish message that names it,
// it stays as it was, and nothing is written. A link that stays in the
// program folder still leads to the database, with its journals beside the
// file it leads to.
TEST_F(ConnectionTest, ADatabaseOrAJournalThatIsNotARegularFileIsRefusedByName)
{
    // This test moves the program folder, so the refusal of links that lead outside it does not
    // get in the way of the link set up below.
    ASSERT_TRUE(QDir().mkpath(path("programa/datos")));
    plat::sys::setProgramFolder(path("programa"));
    // The destructor puts the program folder back even when an ASSERT returns early from the test.
    struct Restore {
        ~Restore() { plat::sys::setProgramFolder({}); }
    } restore;
    makeDatabase("programa/datos/Real.mdb", {"CREATE TABLE Nota (Id INTEGER)"})->close();
    // The link is relative, so it resolves inside programa to datos/Real.mdb; journals looked up
    // through it belong beside Real.mdb.
    ASSERT_TRUE(QFile::link("datos/Real.mdb", path("programa/Brumel.mdb")));
    // Reads the real database's bytes, or gives an empty array when it cannot be opened, so that
    // any write made by a failed open shows up as a change.
    const auto contenido = [this] {
        QFile f(path("programa/datos/Real.mdb"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = contenido();

    for (const QString& nombre : {QString("programa/Nueva.mdb"), QString("programa/datos/Real.mdb-journal"),
                                  QString("programa/datos/Real.mdb-wal"), QString("programa/datos/Real.mdb-shm")})
        for (const auto& clase : pruebas::NombresRaros()) {
            SCOPED_TRACE(testing::Message() << nombre.toStdString() << ": " << clase.nombre);
            const bool laBase = nombre.endsWith(".mdb");
            if (laBase && (clase.raro == pruebas::Raro::EnlaceRoto || clase.raro == pruebas::Raro::EnlaceAArchivo))
                continue;   // nothing there, or a file to open
            ASSERT_TRUE(pruebas::CrearRaro(clase.raro, path(nombre)));
            // The folder listing and the file kind of the odd entry are taken before the open and
            // compared after it. This proves the refusal created, removed and altered nothing.
            const QStringList carpeta = QDir(path("programa/datos")).entryList(QDir::AllEntries | QDir::System);
            const mode_t era = pruebas::ClaseDe(path(nombre));

            Connection connection(JetString);
            // A database case opens the odd entry directly. A journal case opens through the link,
            // so the journal checked is the one beside Real.mdb.
            connection.setDataSource(laBase ? path(nombre) : path("programa/Brumel.mdb"));
            try {
                connection.open();
                ADD_FAILURE() << "opened";
            } catch (const DbError& e) {
                // Every odd kind, whether pipe, folder or link, gives the same error number; only
                // the named path differs.
                EXPECT_EQ(e.number(), ErrNotRegularFile);
                // Where a link leads to a pipe or a folder, that one is named.
                const bool enlace = clase.raro == pruebas::Raro::EnlaceATuberia
                                 || clase.raro == pruebas::Raro::EnlaceACarpeta;
                // For journals the name stays as created. For a database that is a link to a pipe
                // or folder, the refusal names the link's target, at the name plus -destino.
                const QString nombrado = laBase && enlace ? path(nombre) + "-destino" : path(nombre);
                EXPECT_TRUE(e.description().startsWith("No se puede leer '" + nombrado + "': no es un archivo normal"))
                    << e.description().toStdString();
            }
            EXPECT_FALSE(connection.isOpen());
            EXPECT_EQ(pruebas::ClaseDe(path(nombre)), era);
            EXPECT_EQ(QDir(path("programa/datos")).entryList(QDir::AllEntries | QDir::System), carpeta);
            EXPECT_EQ(contenido(), antes);
            // Removes the odd entry before the next kind is made at the same path.
            pruebas::QuitarRaro(path(nombre));
        }
    // With nothing in the way, the link opens the database.
    EXPECT_EQ(count(*openExisting("programa/Brumel.mdb"), "Nota"), 0);
}

TEST_F(ConnectionTest, AFileThatIsNotADatabaseFailsAtOpen)
{
    const struct {
        const char* name;
        QByteArray content;
    } files[] = {
        {"text.mdb", "Provider=Microsoft.Jet.OLEDB.4.0\nnot a database at all\n"},
        {"empty.mdb", ""},
        {"noise.mdb", QByteArray(8192, '\x5a')},
    };
    for (const auto& f : files) {
        QFile file(path(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.content);
        file.close();

        Connection connection(JetString);
        connection.setDataSource(path(f.name));
        EXPECT_EQ(errorNumberOf([&] { connection.open(); }) & 0xff, SQLITE_NOTADB) << f.name;
        EXPECT_FALSE(connection.isOpen()) << f.name;
        EXPECT_EQ(QFileInfo(path(f.name)).size(), f.content.size()) << f.name;
    }
}

// A database of the program folder is opened only where it stays in the
// folder: reached through a link leading out of it (the folder it lies in,
// or the file itself) it is refused before SQLite reads or writes anything
// there, and the refusal names the link. Links that stay inside work, and
// a database elsewhere opens by its own path.
TEST_F(ConnectionTest, ADatabaseOfTheProgramFolderIsNeverOpenedThroughALinkLeadingOutOfIt)
{
    // fuera stands for a place outside the program folder. It holds a second PUB1.mdb whose bytes
    // must never change through a refused open.
    ASSERT_TRUE(QDir().mkpath(path("programa/datos")) && QDir().mkpath(path("fuera")));
    plat::sys::setProgramFolder(path("programa"));
    struct Restore {
        ~Restore() { plat::sys::setProgramFolder({}); }
    } restore;
    makeDatabase("fuera/PUB1.mdb", {"CREATE TABLE Nota (Id INTEGER)"})->close();
    makeDatabase("programa/datos/PUB1.mdb", {"CREATE TABLE Nota (Id INTEGER)"})->close();
    const auto bytes = [this](const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray fuera = bytes("fuera/PUB1.mdb");

    const struct {
        const char* name;
        std::function<void()> link;
        QString open;       // the database opened
        QString refusedBy;  // the link named by the refusal; empty when it opens
    } cases[] = {
        {"the folder leads elsewhere", [&] { QFile::link(path("fuera"), path("programa/BdImport")); },
         "programa/BdImport/PUB1.mdb", "programa/BdImport"},
        {"the folder leads nowhere", [&] { QFile::link(path("nada"), path("programa/BdImport")); },
         "programa/BdImport/PUB1.mdb", "programa/BdImport"},
        {"the file leads elsewhere",
         [&] {
             // Unlike the other cases this makes a real BdImport folder, with only the file inside
             // it being a link.
             QDir().mkpath(path("programa/BdImport"));
             QFile::link(path("fuera/PUB1.mdb"), path("programa/BdImport/PUB1.mdb"));
         },
         "programa/BdImport/PUB1.mdb", "programa/BdImport/PUB1.mdb"},
        {"the folder leads inside", [&] { QFile::link("datos", path("programa/BdImport")); },
         "programa/BdImport/PUB1.mdb", ""},
        {"a database elsewhere", [] {}, "fuera/PUB1.mdb", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, whether a link named BdImport or the real folder
        // made by the file case.
        QFile::remove(path("programa/BdImport"));
        QDir(path("programa/BdImport")).removeRecursively();
        c.link();
        Connection connection(JetString);
        connection.setDataSource(path(c.open));
        if (c.refusedBy.isEmpty()) {
            connection.open();
            connection.execute("INSERT INTO Nota VALUES (1)");
            connection.close();
            continue;
        }
        try {
            connection.open();
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), ErrLeadsOutside);
            // The refusal must name the link the path goes through, whether that is the folder or
            // the file, not the place it leads to.
            EXPECT_TRUE(e.description().contains("'" + path(c.refusedBy) + "'")) << e.description().toStdString();
        }
        EXPECT_FALSE(connection.isOpen());
        EXPECT_EQ(bytes("fuera/PUB1.mdb"), fuera);
        // Nothing such as a journal was created beside the outside database.
        EXPECT_EQ(QDir(path("fuera")).entryList(QDir::Files), QStringList{"PUB1.mdb"});
    }
    // Only the inside-folder case wrote to this file, so exactly one row is expected.
    EXPECT_EQ(count(*openExisting("programa/datos/PUB1.mdb"), "Nota"), 1);
}

TEST_F(ConnectionTest, OpenCloseAndStateFollowTheConnection)
{
    makeDatabase("Brumel.mdb")->close();
    Connection connection(JetString);
    // A connection that was never opened refuses to execute.
    EXPECT_EQ(errorNumberOf([&] { connection.execute("SELECT 1"); }), ErrNotOpen);

    connection.setDataSource(path("Brumel.mdb"));
    connection.open();
    EXPECT_EQ(connection.state(), Connection::StateOpen);
    EXPECT_EQ(connection.property("State").toInt(), Connection::StateOpen);
    EXPECT_EQ(errorNumberOf([&] { connection.open(); }), ErrAlreadyOpen);
    // The data source cannot change while open; the next line shows that the failed call left it
    // as it was.
    EXPECT_EQ(errorNumberOf([&] { connection.setDataSource(path("Otra.mdb")); }), ErrAlreadyOpen);
    EXPECT_EQ(connection.dataSource(), path("Brumel.mdb"));
    // The password is carried in the string though the file has none.
    EXPECT_EQ(connection.fields().password(), "zq7315kep");
    // setDataSource rewrote only the Data Source field of the connection string, so the rest of
    // the string reads exactly as given.
    EXPECT_EQ(connection.property("ConnectionString").toString(),
              QString(JetString).replace("C:\\x.mdb", path("Brumel.mdb")));

    connection.close();
    EXPECT_EQ(connection.state(), Connection::StateClosed);
    EXPECT_EQ(errorNumberOf([&] { connection.execute("SELECT 1"); }), ErrNotOpen);
    // A closed connection can be opened again with the same settings.
    connection.open();   // and again, after a close
    EXPECT_EQ(connection.execute("SELECT 1").value(0).toInt(), 1);
}

TEST_F(ConnectionTest, BoundValuesRoundTripWithTheirTypes)
{
    auto db = makeDatabase("Brumel.mdb", {"CREATE TABLE T (N INTEGER PRIMARY KEY, V)"});
    const struct {
        QVariant bound;
        QVariant read;
        const char* storedAs;
    } cases[] = {
        {QVariant(), QVariant(), "null"},
        {QVariant::fromValue(nullptr), QVariant(), "null"},
        {true, qint64(-1), "integer"},
        {false, qint64(0), "integer"},
        {42, qint64(42), "integer"},
        {qint64(1) << 40, qint64(1) << 40, "integer"},
        {2.5, 2.5, "real"},
        {QString("O'Brien"), QString("O'Brien"), "text"},
        {QString("Ángel Muñoz; 'x' \"y\""), QString("Ángel Muñoz; 'x' \"y\""), "text"},
        {QString(""), QString(""), "text"},
        {QByteArray("a\0b", 3), QByteArray("a\0b", 3), "blob"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each case gets its own row, with N equal to the case index, so each read below sees only
        // that case's value.
        db->execute("INSERT INTO T (N, V) VALUES (?, ?)", {qint64(i), cases[i].bound});
        Recordset rs = db->execute("SELECT V, typeof(V) FROM T WHERE N = ?", {qint64(i)});
        ASSERT_EQ(rs.recordCount(), 1);
        const QVariant read = rs.value(0);
        EXPECT_EQ(rs.value(1).toString(), cases[i].storedAs) << i;
        EXPECT_EQ(read.isNull(), cases[i].read.isNull()) << i;
        // Comparing type ids catches an integer read back as int or a text read back as bytes,
        // which QVariant equality alone could let pass.
        EXPECT_EQ(read.typeId(), cases[i].read.typeId()) << i;
        EXPECT_EQ(read, cases[i].read) << i;
    }
    // A value with a quote finds its row as a bound value.
    EXPECT_EQ(db->execute("SELECT N FROM T WHERE V = ?", {QString("O'Brien")}).value(0).toInt(), 7);
}

TEST_F(ConnectionTest, ErrorsKeepSqliteCodesAndMessages)
{
    auto db = makeDatabase("Brumel.mdb", {"CREATE TABLE Usuario (Id INTEGER PRIMARY KEY, Nombre TEXT UNIQUE)",
                                          "INSERT INTO Usuario VALUES (1, 'Ana')"});
    const struct {
        const char* sql;
        QVariantList params;
        int number;
        const char* inMessage;
    } cases[] = {
        {"SELECT * FROM Falta", {}, SQLITE_ERROR, "no tiene la tabla 'Falta'"},
        {"INSERT INTO Usuario VALUES (2, 'Ana')", {}, SQLITE_CONSTRAINT_UNIQUE,
         "ya hay una fila con el mismo valor en 'Usuario.Nombre'"},
        {"INSERT INTO Usuario VALUES (1, 'Eva')", {}, SQLITE_CONSTRAINT_PRIMARYKEY,
         "ya hay una fila con la misma clave en 'Usuario.Id'"},
        {"SELECT * FROM Usuario WHERE Id = ?", {}, SQLITE_RANGE, "espera 1 y se le han dado 0"},
        {"SELECT * FROM Usuario WHERE Id = ?", {1, 2}, SQLITE_RANGE, "espera 1 y se le han dado 2"},
        {"INSERT INTO Usuario VALUES (3, 'Eva'); INSERT INTO Usuario VALUES (4, 'Luz')", {}, SQLITE_MISUSE,
         "más de una instrucción"},
        {"  -- nothing\n", {}, SQLITE_MISUSE, "ninguna instrucción"},
    };
    for (const auto& c : cases) {
        try {
            db->execute(c.sql, c.params);
            ADD_FAILURE() << "no error from " << c.sql;
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
            EXPECT_TRUE(e.description().contains(c.inMessage)) << e.what();
        }
    }
    // No failing case inserted a row, not even the first INSERT of the two-statement text.
    EXPECT_EQ(count(*db, "Usuario"), 1);
    // The connection stays usable after every failure.
    db->execute("INSERT INTO Usuario VALUES (2, 'Eva')");
    EXPECT_EQ(count(*db, "Usuario"), 2);
}

// What a damaged or unexpected file holds reaches the teacher in Spanish,
// naming the file, with SQLite's number kept.
TEST_F(ConnectionTest, WhatAFileHoldsIsDescribedInSpanishNamingTheFile)
{
    // The schema gives each kind of failure something to trip over: two CHECK rules (one named,
    // one not), a NOT NULL column, a STRICT table, a generated column and a view.
    auto db = makeDatabase("Pub.mdb", {"CREATE TABLE Evaluacion (Id INTEGER PRIMARY KEY, CodNota INTEGER NOT NULL "
                                       "CHECK (CodNota >= 0), Marca INTEGER, CONSTRAINT sin_marca CHECK (Marca <> 5))",
                                       "CREATE TABLE Estricta (Id INTEGER) STRICT",
                                       "CREATE TABLE Calculada (Id INTEGER, Doble INTEGER AS (Id * 2))",
                                       "CREATE VIEW Vista AS SELECT Id FROM Evaluacion",
                                       "INSERT INTO Evaluacion VALUES (1, 0, 0)"});
    const QString file = path("Pub.mdb");
    const struct {
        const char* sql;
        int number;
        QString text;
    } cases[] = {
        {"SELECT * FROM Falta", SQLITE_ERROR, "La base de datos '" + file + "' no tiene la tabla 'Falta'."},
        {"SELECT CodNotaR FROM Evaluacion", SQLITE_ERROR,
         "La base de datos '" + file + "' no tiene la columna 'CodNotaR'."},
        {"INSERT INTO Evaluacion (Id, CodNotaR) VALUES (2, 0)", SQLITE_ERROR,
         "La tabla 'Evaluacion' de la base de datos '" + file + "' no tiene la columna 'CodNotaR'."},
        {"INSERT INTO Evaluacion VALUES (2, 0, 0, -1)", SQLITE_ERROR,
         "La tabla 'Evaluacion' de la base de datos '" + file
             + "' tiene 3 columnas, que no son las que el programa escribe."},
        {"SELECT * FROM Vista", SQLITE_ERROR,
         "La base de datos '" + file + "' contiene la vista 'Vista', y el programa no lee vistas."},
        {"UPDATE Evaluacion SET CodNota=-1", SQLITE_CONSTRAINT_CHECK,
         "La base de datos '" + file + "' no admite el cambio: no cumple la condición 'CodNota >= 0'."},
        {"UPDATE Evaluacion SET Marca=5", SQLITE_CONSTRAINT_CHECK,
         "La base de datos '" + file + "' no admite el cambio: no cumple la condición 'sin_marca'."},
        {"UPDATE Evaluacion SET CodNota=NULL", SQLITE_CONSTRAINT_NOTNULL,
         "La base de datos '" + file + "' no admite el cambio: la columna 'Evaluacion.CodNota' no puede quedar vacía."},
        {"INSERT INTO Estricta VALUES ('x')", SQLITE_CONSTRAINT_DATATYPE,
         "La base de datos '" + file + "' no admite el cambio: la columna 'Estricta.Id' no admite ese tipo de valor."},
        {"UPDATE Calculada SET Doble=1", SQLITE_ERROR,
         "La columna 'Doble' de la base de datos '" + file
             + "' se calcula a partir de otras (es una columna generada), y el programa no puede escribir en ella."},
        {"SELEC 1", SQLITE_ERROR,
         "La base de datos '" + file + "' no admite la instrucción (near \"SELEC\": syntax error)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            db->execute(c.sql);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.description(), c.text);
        }
    }

    // A field the rows lack, and no row where one is read.
    plat::db::Recordset rs = db->execute("SELECT Id FROM Evaluacion WHERE Id=0");
    try {
        // The unknown name is reported as ErrItemNotFound even though there is also no current
        // row, so the name lookup comes before the row check.
        rs.value("CodNotaR");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), ErrItemNotFound);
        EXPECT_EQ(e.description(),
                  "La columna 'CodNotaR' no está entre los datos leídos de la base de datos '" + file + "'.");
    }
    try {
        rs.value("Id");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), ErrNoCurrentRecord);
        EXPECT_EQ(e.description(), "No hay ningún registro actual en los datos leídos de la base de datos '" + file + "'.");
    }
    db->close();

    // A file whose pages were overwritten reads as damaged.
    {
        // The block ends big's lifetime before its file is overwritten. 400 rows of 60 characters
        // put about 24000 bytes of text in the table, reaching past the overwritten range.
        auto big = makeDatabase("Rota.mdb", {"CREATE TABLE Alumno (Id INTEGER PRIMARY KEY, Nombre TEXT)"});
        for (int i = 0; i < 400; ++i)
            big->execute("INSERT INTO Alumno VALUES (?, ?)", {i, QString(60, QChar('a' + i % 26))});
    }
    QFile rota(path("Rota.mdb"));
    ASSERT_TRUE(rota.open(QIODevice::ReadWrite));
    // Overwrites 12288 bytes from offset 8192 with filler, leaving the start of the file intact so
    // the damage shows only when rows are read.
    rota.seek(4096 * 2);
    rota.write(QByteArray(4096 * 3, '\x5a'));
    rota.close();
    try {
        // COUNT(Nombre) reads every row and so reaches the overwritten pages; the error may come
        // from the query rather than the open.
        openExisting("Rota.mdb")->execute("SELECT COUNT(Nombre) FROM Alumno");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        // The low byte is masked off because SQLite may report an extended variant of
        // SQLITE_CORRUPT.
        EXPECT_EQ(e.number() & 0xff, SQLITE_CORRUPT);
        EXPECT_EQ(e.description(), "La base de datos '" + path("Rota.mdb") + "' está dañada.");
    }
    // An empty file is not a database.
    QFile vacio(path("Vacia.mdb"));
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    try {
        openExisting("Vacia.mdb");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), SQLITE_NOTADB);
        EXPECT_EQ(e.description(), "El archivo '" + path("Vacia.mdb") + "' no es una base de datos o está dañado.");
    }
    // A header whose schema format SQLite does not know (bytes 44 to 47)
    // makes a file it cannot read, not a statement it refuses.
    makeDatabase("Formato5.mdb", {"CREATE TABLE Alumno (Id INTEGER PRIMARY KEY)"});
    QFile formato(path("Formato5.mdb"));
    ASSERT_TRUE(formato.open(QIODevice::ReadWrite));
    formato.seek(44);
    // Writes 5 as a big-endian 32-bit value into bytes 44 to 47; SQLite reads only schema formats
    // 1 to 4.
    formato.write(QByteArray("\x00\x00\x00\x05", 4));
    formato.close();
    try {
        openExisting("Formato5.mdb");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), SQLITE_ERROR);
        EXPECT_EQ(e.description(), "La base de datos '" + path("Formato5.mdb")
                                       + "' tiene un formato que el motor de bases de datos no sabe leer "
                                         "(unsupported file format).");
    }
}

// Every result code of SQLite, and every kind of constraint, has its own
// description in Spanish that names the file: none reaches the teacher in
// SQLite's generic English words.
TEST(DbErrorTest, EverySqliteErrorHasASpanishDescriptionNamingTheFile)
{
    const QString file = "/datos/BdImport/PUB1.mdb";
    std::vector<int> codes;
    // Collects every primary result code from SQLITE_ERROR through SQLITE_WARNING.
    for (int code = SQLITE_ERROR; code <= SQLITE_WARNING; ++code)
        codes.push_back(code);
    for (int kind = 1; kind <= 12; ++kind)   // SQLITE_CONSTRAINT_CHECK to SQLITE_CONSTRAINT_DATATYPE
        codes.push_back(SQLITE_CONSTRAINT | (kind << 8));
    QStringList descriptions;
    for (int code : codes) {
        SCOPED_TRACE(code);
        const QString text = describeSqliteError(code, {}, file);
        EXPECT_TRUE(text.contains("'" + file + "'")) << text.toStdString();
        // SQLite's own English text for the code must not appear anywhere in the Spanish
        // description.
        EXPECT_FALSE(text.contains(QString::fromUtf8(sqlite3_errstr(code)), Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_FALSE(text.startsWith("Error desconocido")) << text.toStdString();
        descriptions << text;
    }
    // Each kind of constraint says what kind of rule it is.
    for (int kind = 2; kind <= 12; ++kind)
        EXPECT_NE(descriptions[SQLITE_WARNING - 1 + kind - 1], descriptions[SQLITE_WARNING - 1 + kind - 2]);
    // Even a code SQLite does not define still gets a description that names the file.
    EXPECT_TRUE(describeSqliteError(9999, {}, file).contains(file));
}

// A file is data, never code: what its schema holds runs nothing, whichever
// connection opens it, and every commit reaches the disk with its folder.
TEST_F(ConnectionTest, AFileCarriesNoCodeOfItsOwn)
{
    // The trigger would change the other row and log a line, the recursive view never ends if
    // read, and WAL mode is left set in the file.
    makeDatabase("Pub.mdb", {"CREATE TABLE Evaluacion (Id INTEGER PRIMARY KEY, CodNota INTEGER)",
                             "CREATE TABLE Registro (Texto TEXT)",
                             "INSERT INTO Evaluacion VALUES (1, 5)", "INSERT INTO Evaluacion VALUES (2, 0)",
                             "CREATE TRIGGER cambia AFTER UPDATE ON Evaluacion BEGIN "
                             "UPDATE Evaluacion SET CodNota=9 WHERE Id<>NEW.Id; "
                             "INSERT INTO Registro VALUES ('disparado'); END",
                             "CREATE VIEW Eterna AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) "
                             "SELECT x FROM n",
                             "PRAGMA journal_mode=WAL"})
        ->close();
    auto db = openExisting("Pub.mdb");
    db->execute("UPDATE Evaluacion SET CodNota=7 WHERE Id=1");
    // Had the trigger fired, row 2 would hold 9 and Registro would have a row.
    EXPECT_EQ(db->execute("SELECT CodNota FROM Evaluacion WHERE Id=2").value(0).toInt(), 0) << "no trigger fired";
    EXPECT_EQ(count(*db, "Registro"), 0);
    // The view is refused with SQLITE_ERROR instead of being run, so its endless recursion never
    // starts.
    EXPECT_EQ(errorNumberOf([&] { db->execute("SELECT x FROM Eterna LIMIT 1"); }), SQLITE_ERROR)
        << "the view is not read";
    // The file's structure cannot be written as plain rows.
    db->execute("PRAGMA writable_schema=ON");
    // Even with writable_schema on, editing sqlite_schema directly fails.
    EXPECT_NE(errorNumberOf([&] { db->execute("UPDATE sqlite_schema SET sql='' WHERE name='Evaluacion'"); }), 0);
    // The rollback journal, synced with its folder at every commit, even on a
    // file that came in another journal mode; it cannot be switched off.
    db->execute("PRAGMA journal_mode=OFF");
    // Turning the journal off is ignored, and the mode reads delete although the file was last in
    // WAL mode.
    EXPECT_EQ(db->execute("PRAGMA journal_mode").value(0).toString(), "delete");
    EXPECT_EQ(db->execute("PRAGMA synchronous").value(0).toInt(), 3) << "EXTRA";
    // Temporary objects of the connection itself still work.
    db->execute("CREATE TEMP VIEW Propia AS SELECT Id FROM Evaluacion");
    // The connection refuses the file's own views, but a temporary view it creates itself is read
    // normally.
    EXPECT_EQ(count(*db, "Propia"), 2);
}

TEST_F(ConnectionTest, ReportsRowsAffectedAndLastInsertId)
{
    auto db = makeDatabase("Brumel.mdb", {"CREATE TABLE Centro (IdCentro INTEGER PRIMARY KEY, Nombre TEXT)"});
    db->execute("INSERT INTO Centro (IdCentro, Nombre) VALUES (41, 'A')");
    db->execute("INSERT INTO Centro (Nombre) VALUES ('B')");
    // After the explicit key 41, the next automatic key is 42.
    EXPECT_EQ(db->lastInsertId(), 42);
    db->execute("INSERT INTO Centro (Nombre) VALUES ('C')");
    db->execute("UPDATE Centro SET Nombre = 'x' WHERE IdCentro > ?", {41});
    // Rows 42 and 43 match IdCentro > 41, so two rows are affected.
    EXPECT_EQ(db->rowsAffected(), 2);
    db->execute("DELETE FROM Centro WHERE IdCentro = 99");
    EXPECT_EQ(db->rowsAffected(), 0);
}

TEST_F(ConnectionTest, RollbackLeavesNothingAndCommitKeeps)
{
    auto db = makeDatabase("Brumel.mdb", {"CREATE TABLE Nota (Id INTEGER, Valor INTEGER)"});
    EXPECT_FALSE(db->inTransaction());
    db->begin();
    EXPECT_TRUE(db->inTransaction());
    db->execute("INSERT INTO Nota VALUES (1, 5)");
    db->execute("INSERT INTO Nota VALUES (2, 6)");
    db->rollback();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(*db, "Nota"), 0);

    db->begin();
    db->execute("INSERT INTO Nota VALUES (1, 5)");
    db->commit();
    EXPECT_FALSE(db->inTransaction());
    db->close();
    EXPECT_EQ(count(*openExisting("Brumel.mdb"), "Nota"), 1);

    // Closing in the middle of a transaction loses its changes.
    db->open();
    db->begin();
    db->execute("INSERT INTO Nota VALUES (2, 6)");
    // Closing with the transaction still open discards its insert, so the count stays at the one
    // committed row.
    db->close();
    EXPECT_EQ(count(*openExisting("Brumel.mdb"), "Nota"), 1);
}

TEST_F(ConnectionTest, VacuumIntoWritesAnOpenableCopyAndNeverOverwrites)
{
    auto db = makeDatabase("Brumel.mdb", {"CREATE TABLE Centro (Id INTEGER, Nombre TEXT COLLATE NOCASE)"});
    for (int i = 1; i <= 50; ++i)
        db->execute("INSERT INTO Centro VALUES (?, ?)", {i, QString("Centro %1").arg(i)});
    // Rows 1 to 10 remain, and the copy should hold only these.
    db->execute("DELETE FROM Centro WHERE Id > 10");

    db->vacuumInto(path("Copia.mdb"));
    auto copy = openExisting("Copia.mdb");
    EXPECT_EQ(copy->tableNames(), QStringList{"Centro"});
    // The remaining ids 1 to 10 sum to 55.
    EXPECT_EQ(copy->execute("SELECT SUM(Id) FROM Centro").value(0).toInt(), 55);
    // The NOCASE collation is carried into the copy, so the upper-case text matches 'Centro 7'.
    EXPECT_EQ(copy->execute("SELECT Id FROM Centro WHERE Nombre = 'CENTRO 7'").value(0).toInt(), 7);

    QFile other(path("Otra.mdb"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep me");
    other.close();
    // An existing target is refused whether it is a database or any other file, and its size shows
    // it was not touched.
    for (const QString& target : {path("Copia.mdb"), path("Otra.mdb")}) {
        const qint64 size = QFileInfo(target).size();
        EXPECT_EQ(errorNumberOf([&] { db->vacuumInto(target); }), ErrFileExists);
        EXPECT_EQ(QFileInfo(target).size(), size);
    }
    // A failing copy leaves no file behind.
    EXPECT_NE(errorNumberOf([&] { db->vacuumInto(path("NoFolder/Copia.mdb")); }), 0);
    EXPECT_FALSE(QFileInfo::exists(path("NoFolder/Copia.mdb")));
}

TEST_F(ConnectionTest, CreateDatabaseMakesAnEmptyDatabaseOnlyWhereNoneIs)
{
    Connection::createDatabase(path("Nueva.mdb"));
    EXPECT_GT(QFileInfo(path("Nueva.mdb")).size(), 0);
    // A new database lists no tables.
    EXPECT_TRUE(openExisting("Nueva.mdb")->tableNames().isEmpty());

    makeDatabase("Brumel.mdb", {"CREATE TABLE Centro (Id INTEGER)"})->close();
    // createDatabase refuses a path where a database already is, and the next line shows the
    // existing tables survive.
    EXPECT_EQ(errorNumberOf([&] { Connection::createDatabase(path("Brumel.mdb")); }), ErrFileExists);
    EXPECT_EQ(openExisting("Brumel.mdb")->tableNames(), QStringList{"Centro"});
}

TEST_F(ConnectionTest, TableNamesListsUserTablesInSchemaOrder)
{
    auto db = makeDatabase("Brumel.mdb", {"CREATE TABLE Configuracion (Version TEXT)",
                                          "CREATE TABLE Usuario (Id INTEGER PRIMARY KEY AUTOINCREMENT)",
                                          "CREATE INDEX IxUsuario ON Usuario (Id)",
                                          "CREATE VIEW Vista AS SELECT * FROM Usuario",
                                          "CREATE TABLE [Aux] (codPublicacionUsuario INTEGER, Final BIT)",
                                          "INSERT INTO Usuario DEFAULT VALUES"});
    // The index, the view and the sqlite_sequence table that AUTOINCREMENT creates are all left
    // out. The bracketed name comes back as plain Aux, in creation order.
    EXPECT_EQ(db->tableNames(), (QStringList{"Configuracion", "Usuario", "Aux"}));
}

TEST_F(ConnectionTest, ReusedStatementsSeeNewValuesAndSchemaChanges)
{
    auto db = makeDatabase("Brumel.mdb", {"CREATE TABLE P (Id INTEGER, Nombre TEXT)",
                                          "INSERT INTO P VALUES (1, 'Ana')", "INSERT INTO P VALUES (2, 'Eva')"});
    const QString byId = "SELECT Nombre FROM P WHERE Id = ?";
    // The same text with new bound values must give each value's own row, and no row for an id
    // that is absent.
    EXPECT_EQ(db->execute(byId, {1}).value(0).toString(), "Ana");
    EXPECT_EQ(db->execute(byId, {2}).value(0).toString(), "Eva");
    EXPECT_EQ(db->execute(byId, {3}).recordCount(), 0);

    EXPECT_EQ(db->execute("SELECT * FROM P").fieldCount(), 2);
    // After the table gains a column, SELECT * must show three fields, not the two it had before.
    db->execute("ALTER TABLE P ADD COLUMN Curso INTEGER");
    Recordset wider = db->execute("SELECT * FROM P");
    EXPECT_EQ(wider.fieldCount(), 3);
    EXPECT_EQ(wider.fieldName(2), "Curso");
    EXPECT_TRUE(wider.value("Curso").isNull());
}

// More texts than a connection keeps compiled, each run in turn twice, and
// a kept statement whose run failed: every run answers for its own text and
// values.
TEST_F(ConnectionTest, EveryTextRunsRightWhetherItsStatementIsKeptOrNot)
{
    auto db = makeDatabase("Brumel.mdb", {"CREATE TABLE P (Id INTEGER PRIMARY KEY)"});
    // 100 distinct texts run in two rounds, each with its own bound value, so every result must be
    // i + vuelta whether the statement was kept or compiled again.
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(db->execute(QString("SELECT %1 + ?").arg(i), {vuelta}).value(0).toInt(), i + vuelta);

    const QString insert = "INSERT INTO P VALUES (?)";
    db->execute(insert, {1});
    // The second insert of key 1 fails on the primary key. The same text then runs again with 2
    // and must succeed.
    EXPECT_EQ(errorNumberOf([&] { db->execute(insert, {1}); }) & 0xff, SQLITE_CONSTRAINT);
    db->execute(insert, {2});
    EXPECT_EQ(count(*db, "P"), 2);
}

} // namespace
} // namespace plat::db::test

namespace plat::db::test {
namespace {

TEST_F(ConnectionTest, AReadOnlyStatementCannotChangeTheDatabase)
{
    auto db = makeDatabase("Report.mdb", {"CREATE TABLE Nodo (Id INTEGER)", "INSERT INTO Nodo VALUES (1)"});
    const struct {
        QString sql;
        int error;
    } cases[] = {
        {"SELECT Id FROM Nodo", 0},
        {"WITH n AS (SELECT Id FROM Nodo) SELECT * FROM n", 0},
        {"SELECT upper(Nombre) FROM (SELECT 'a' AS Nombre)", 0},
        {"DELETE FROM Nodo", SQLITE_READONLY},
        {"INSERT INTO Nodo SELECT Id FROM Nodo", SQLITE_READONLY},
        {"DROP TABLE Nodo", SQLITE_READONLY},
        {QString("ATTACH DATABASE '%1' AS otra").arg(path("otra.db")), SQLITE_READONLY},
        {"PRAGMA user_version = 7", SQLITE_READONLY},
        {"SELECT Id FROM Nodo; DELETE FROM Nodo", SQLITE_MISUSE},
    };
    // errorNumberOf yields 0 when the call throws nothing, as the first three cases expect.
    for (const auto& c : cases)
        EXPECT_EQ(errorNumberOf([&] { db->executeReadOnly(c.sql); }), c.error) << c.sql.toStdString();
    EXPECT_EQ(db->execute("PRAGMA user_version").value(0).toInt(), 0);
    EXPECT_EQ(count(*db, "Nodo"), 1);
    EXPECT_FALSE(QFileInfo::exists(path("otra.db")));
}

TEST_F(ConnectionTest, AScriptRunsInOrderAndStopsAtItsFirstError)
{
    auto db = makeDatabase("Report.mdb");
    // The semicolons inside the comment and inside the string literal do not split the script into
    // statements.
    db->executeScript("CREATE TABLE Nodo (Id INTEGER, Nombre TEXT);\n"
                      "-- a comment; with a semicolon\n"
                      "INSERT INTO Nodo VALUES (1, 'uno; dos');\n");
    EXPECT_EQ(db->execute("SELECT Nombre FROM Nodo").value(0).toString(), "uno; dos");

    EXPECT_NE(errorNumberOf([&] {
        db->executeScript("INSERT INTO Nodo VALUES (2, 'b'); INSERT INTO Falta VALUES (1); "
                          "INSERT INTO Nodo VALUES (3, 'c');");
    }),
              0);
    // The first insert is kept and the insert after the failure never runs, so the table holds its
    // earlier row plus one.
    EXPECT_EQ(count(*db, "Nodo"), 2);
}

} // namespace
} // namespace plat::db::test
