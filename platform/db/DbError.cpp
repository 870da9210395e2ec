#include "db/Database.h"
#include "SqliteError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace plat::db {

namespace {

// What the file system tells of a database file that could not be opened or
// written; empty when it tells nothing wrong.
QString fileProblem(const QString& file)
{
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("No se encuentra la carpeta '%1'.").arg(folder.filePath());
    if (!info.exists())
        return fileNotFoundText(file);
    if (!info.isReadable())
        return {};
    // Every change writes a journal beside the database.
    if (!folder.isWritable())
        return QStringLiteral("La carpeta '%1' es de solo lectura: no se puede modificar '%2'.")
            .arg(folder.filePath(), file);
    if (!info.isWritable())
        return QStringLiteral("El archivo '%1' es de solo lectura: no se puede modificar.").arg(file);
    return {};
}

// SQLite's own words for what a file holds, matched by its stable messages,
// each with the description a user reads in its place: %1 is the file, %2
// and %3 what the message names. The codes compare by their primary code
// unless extended is set.
struct Content {
    int code;
    bool extended;
    const char* pattern;
    const char* text;
};

const Content ContentFailures[] = {
    {SQLITE_CORRUPT, false, "", "La base de datos '%1' está dañada."},
    {SQLITE_NOTADB, false, "", "El archivo '%1' no es una base de datos o está dañado."},
    {SQLITE_ERROR, false, "^no such table: (.+)$", "La base de datos '%1' no tiene la tabla '%2'."},
    {SQLITE_ERROR, false, "^no such column: (.+)$", "La base de datos '%1' no tiene la columna '%2'."},
    {SQLITE_ERROR, false, "^table (.+) has no column named (.+)$",
     "La tabla '%2' de la base de datos '%1' no tiene la columna '%3'."},
    {SQLITE_ERROR, false, "^table (.+) has (\\d+) columns but \\d+ values were supplied$",
     "La tabla '%2' de la base de datos '%1' tiene %3 columnas, que no son las que el programa escribe."},
    {SQLITE_ERROR, false, "^access to view \"(.+)\" prohibited$",
     "La base de datos '%1' contiene la vista '%2', y el programa no lee vistas."},
    {SQLITE_ERROR, false, "^unsafe use of virtual table \"(.+)\"$",
     "La base de datos '%1' usa la tabla virtual '%2' en su estructura, y el programa no lo admite."},
    {SQLITE_ERROR, false, "^unsafe use of (.+)\\(\\)$",
     "La base de datos '%1' usa la función %2 en su estructura, y el programa no lo admite."},
    {SQLITE_ERROR, false, "^no such module: (.+)$",
     "La base de datos '%1' contiene una tabla virtual del tipo '%2', y el programa no lo admite."},
    {SQLITE_CONSTRAINT_CHECK, true, "^CHECK constraint failed: (.+)$",
     "La base de datos '%1' no admite el cambio: no cumple la condición '%2'."},
    {SQLITE_CONSTRAINT_NOTNULL, true, "^NOT NULL constraint failed: (.+)$",
     "La base de datos '%1' no admite el cambio: la columna '%2' no puede quedar vacía."},
    {SQLITE_CONSTRAINT_PRIMARYKEY, true, "^UNIQUE constraint failed: (.+)$",
     "La base de datos '%1' no admite el cambio: ya hay una fila con la misma clave en '%2'."},
    {SQLITE_CONSTRAINT_UNIQUE, true, "^UNIQUE constraint failed: (.+)$",
     "La base de datos '%1' no admite el cambio: ya hay una fila con el mismo valor en '%2'."},
    {SQLITE_CONSTRAINT_FOREIGNKEY, true, "",
     "La base de datos '%1' no admite el cambio: una fila haría referencia a otra que no existe."},
    {SQLITE_CONSTRAINT_DATATYPE, true, "^cannot store (.+) value in (.+) column (.+)$",
     "La base de datos '%1' no admite el cambio: la columna '%4' no admite ese tipo de valor."},
};

// text with each %n replaced by names[n - 1] in one pass, so that a name
// that holds "%2" itself stays as it is.
QString fill(const QString& text, const QStringList& names)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int n = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == u'%' && n >= 1 && n <= names.size()) {
            out += names[n - 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The Spanish description of what SQLite said of the file's content; empty
// for any other message. A trigger's own message (one the program raised
// itself) is kept as it is.
QString describeContent(int rc, const QString& message, const QString& file)
{
    for (const Content& c : ContentFailures) {
        if (c.extended ? rc != c.code : (rc & 0xff) != c.code)
            continue;
        QStringList names{file};
        if (*c.pattern) {
            const QRegularExpressionMatch match = QRegularExpression(QString::fromLatin1(c.pattern)).match(message);
            if (!match.hasMatch())
                continue;
            names << match.capturedTexts().mid(1);
        }
        return fill(QString::fromUtf8(c.text), names);
    }
    if ((rc & 0xff) == SQLITE_CONSTRAINT && rc != SQLITE_CONSTRAINT_TRIGGER)
        return QStringLiteral("La base de datos '%1' no admite el cambio (%2).").arg(file, message);
    return {};
}

} // namespace

DbError::DbError(int number, const QString& description)
    : std::runtime_error(QStringLiteral("Error %1: %2").arg(number).arg(description).toStdString())
    , m_number(number)
    , m_description(description)
{
}

QString fileNotFoundText(const QString& file)
{
    return QStringLiteral("No se encuentra el archivo '%1'.").arg(file);
}

QString describeFileFailure(int rc, const QString& file)
{
    if (file.isEmpty())
        return {};
    // Extended codes carry their primary code in the low byte.
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("El disco está lleno: no se puede escribir en '%1'.").arg(file);
    case SQLITE_READONLY: {
        const QString problem = fileProblem(file);
        return !problem.isEmpty()
            ? problem
            : QStringLiteral("La base de datos '%1' está abierta solo para lectura: no se puede modificar.")
                  .arg(file);
    }
    case SQLITE_CANTOPEN: {
        const QString problem = fileProblem(file);
        return !problem.isEmpty() ? problem : QStringLiteral("No se puede abrir la base de datos '%1'.").arg(file);
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("La base de datos '%1' está bloqueada: otro programa o ventana la está usando. "
                              "Inténtelo de nuevo más tarde.")
            .arg(file);
    default:
        return {};
    }
}

DbError sqliteError(sqlite3* db, int rc, const QString& file)
{
    QString path = file;
    if (path.isEmpty() && db)
        if (const char* name = sqlite3_db_filename(db, "main"))
            path = QFile::decodeName(name);
    const QString described = describeFileFailure(rc, path);
    if (!described.isEmpty())
        return DbError(rc, described);
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString content = describeContent(rc, message, path);
    return DbError(rc, content.isEmpty() ? message : content);
}

} // namespace plat::db
