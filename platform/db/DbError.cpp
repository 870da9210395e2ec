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

// The Spanish description of every SQLite error. %1 is the database file;
// a row with a pattern takes SQLite's message apart to name what it names
// (%2, %3, ...), and the first row that matches the code and the message
// wins. The codes compare by their primary code unless extended is set.
// Every primary code and every kind of constraint has a row without a
// pattern, so no error reaches a teacher in SQLite's English alone: where
// SQLite's message names something of its own (%2 on such a row), it
// follows the description for whoever has to look into it.
struct Description {
    int code;
    bool extended;
    const char* pattern;
    const char* text;
};

const Description Descriptions[] = {
    // What a file holds that the statement does not find or may not use.
    {SQLITE_ERROR, false, "^no such table: (.+)$", "La base de datos '%1' no tiene la tabla '%2'."},
    {SQLITE_ERROR, false, "^no such column: (.+)$", "La base de datos '%1' no tiene la columna '%2'."},
    {SQLITE_ERROR, false, "^table (.+) has no column named (.+)$",
     "La tabla '%2' de la base de datos '%1' no tiene la columna '%3'."},
    {SQLITE_ERROR, false, "^table (.+) has (\\d+) columns but \\d+ values were supplied$",
     "La tabla '%2' de la base de datos '%1' tiene %3 columnas, que no son las que el programa escribe."},
    {SQLITE_ERROR, false, "^cannot (?:UPDATE|INSERT into) generated column \"(.+)\"$",
     "La columna '%2' de la base de datos '%1' se calcula a partir de otras (es una columna generada), y el "
     "programa no puede escribir en ella."},
    {SQLITE_ERROR, false, "^access to view \"(.+)\" prohibited$",
     "La base de datos '%1' contiene la vista '%2', y el programa no lee vistas."},
    {SQLITE_ERROR, false, "^unsafe use of virtual table \"(.+)\"$",
     "La base de datos '%1' usa la tabla virtual '%2' en su estructura, y el programa no lo admite."},
    {SQLITE_ERROR, false, "^unsafe use of (.+)\\(\\)$",
     "La base de datos '%1' usa la función %2 en su estructura, y el programa no lo admite."},
    {SQLITE_ERROR, false, "^no such module: (.+)$",
     "La base de datos '%1' contiene una tabla virtual del tipo '%2', y el programa no lo admite."},
    // A header SQLite cannot use (a schema format newer than it knows) is
    // the file's, not a statement's.
    {SQLITE_ERROR, false, "^unsupported file format$",
     "La base de datos '%1' tiene un formato que el motor de bases de datos no sabe leer (unsupported file "
     "format)."},
    {SQLITE_ERROR, false, "^(.+)$", "La base de datos '%1' no admite la instrucción (%2)."},
    {SQLITE_ERROR, false, "", "La base de datos '%1' no admite la instrucción."},

    // The rules of the file's tables that a change breaks.
    {SQLITE_CONSTRAINT_CHECK, true, "^CHECK constraint failed: (.+)$",
     "La base de datos '%1' no admite el cambio: no cumple la condición '%2'."},
    {SQLITE_CONSTRAINT_CHECK, true, "", "La base de datos '%1' no admite el cambio: no cumple una condición de la tabla."},
    {SQLITE_CONSTRAINT_NOTNULL, true, "^NOT NULL constraint failed: (.+)$",
     "La base de datos '%1' no admite el cambio: la columna '%2' no puede quedar vacía."},
    {SQLITE_CONSTRAINT_NOTNULL, true, "", "La base de datos '%1' no admite el cambio: una columna no puede quedar vacía."},
    {SQLITE_CONSTRAINT_PRIMARYKEY, true, "^UNIQUE constraint failed: (.+)$",
     "La base de datos '%1' no admite el cambio: ya hay una fila con la misma clave en '%2'."},
    {SQLITE_CONSTRAINT_PRIMARYKEY, true, "", "La base de datos '%1' no admite el cambio: ya hay una fila con la misma clave."},
    {SQLITE_CONSTRAINT_UNIQUE, true, "^UNIQUE constraint failed: (.+)$",
     "La base de datos '%1' no admite el cambio: ya hay una fila con el mismo valor en '%2'."},
    {SQLITE_CONSTRAINT_UNIQUE, true, "", "La base de datos '%1' no admite el cambio: ya hay una fila con el mismo valor."},
    {SQLITE_CONSTRAINT_ROWID, true, "", "La base de datos '%1' no admite el cambio: ya hay una fila con el mismo número de fila."},
    {SQLITE_CONSTRAINT_FOREIGNKEY, true, "",
     "La base de datos '%1' no admite el cambio: una fila haría referencia a otra que no existe."},
    {SQLITE_CONSTRAINT_DATATYPE, true, "^cannot store (.+) value in (.+) column (.+)$",
     "La base de datos '%1' no admite el cambio: la columna '%4' no admite ese tipo de valor."},
    {SQLITE_CONSTRAINT_DATATYPE, true, "", "La base de datos '%1' no admite el cambio: una columna no admite ese tipo de valor."},
    {SQLITE_CONSTRAINT_TRIGGER, true, "^(.+)$", "La base de datos '%1' no admite el cambio: lo impide una regla suya (%2)."},
    {SQLITE_CONSTRAINT_TRIGGER, true, "", "La base de datos '%1' no admite el cambio: lo impide una regla suya."},
    {SQLITE_CONSTRAINT_FUNCTION, true, "",
     "La base de datos '%1' no admite el cambio: una función de la base de datos lo ha rechazado."},
    {SQLITE_CONSTRAINT_VTAB, true, "", "La base de datos '%1' no admite el cambio: una tabla virtual lo ha rechazado."},
    {SQLITE_CONSTRAINT_COMMITHOOK, true, "", "La base de datos '%1' no admite el cambio: no se ha podido confirmar."},
    {SQLITE_CONSTRAINT_PINNED, true, "",
     "La base de datos '%1' no admite el cambio: una fila que se está leyendo no se puede modificar."},
    {SQLITE_CONSTRAINT, false, "", "La base de datos '%1' no admite el cambio: no cumple una de sus reglas."},

    // The file, the disk and the engine.
    {SQLITE_INTERNAL, false, "", "Error interno del motor de bases de datos al usar '%1'."},
    {SQLITE_PERM, false, "", "No hay permiso para usar la base de datos '%1' de ese modo."},
    {SQLITE_ABORT, false, "", "Se ha interrumpido una operación sobre la base de datos '%1'."},
    {SQLITE_BUSY, false, "",
     "La base de datos '%1' está bloqueada: otro programa o ventana la está usando. Inténtelo de nuevo más tarde."},
    {SQLITE_LOCKED, false, "",
     "La base de datos '%1' está bloqueada: otro programa o ventana la está usando. Inténtelo de nuevo más tarde."},
    {SQLITE_NOMEM, false, "", "No hay memoria suficiente para usar la base de datos '%1'."},
    {SQLITE_READONLY, false, "", "La base de datos '%1' está abierta solo para lectura: no se puede modificar."},
    {SQLITE_INTERRUPT, false, "", "Se ha interrumpido una operación sobre la base de datos '%1'."},
    {SQLITE_IOERR, false, "", "No se ha podido leer o escribir en el disco la base de datos '%1'."},
    {SQLITE_CORRUPT, false, "", "La base de datos '%1' está dañada."},
    {SQLITE_NOTFOUND, false, "", "El motor de bases de datos no reconoce una operación pedida sobre '%1'."},
    {SQLITE_FULL, false, "", "El disco está lleno: no se puede escribir en '%1'."},
    {SQLITE_CANTOPEN, false, "", "No se puede abrir la base de datos '%1'."},
    {SQLITE_PROTOCOL, false, "", "Otro programa ha impedido bloquear la base de datos '%1'. Inténtelo de nuevo más tarde."},
    {SQLITE_EMPTY, false, "", "La base de datos '%1' está vacía."},
    {SQLITE_SCHEMA, false, "", "La estructura de la base de datos '%1' ha cambiado mientras se usaba."},
    {SQLITE_TOOBIG, false, "", "Un texto o un valor es demasiado grande para la base de datos '%1'."},
    {SQLITE_MISMATCH, false, "", "La base de datos '%1' no admite el cambio: un valor no es del tipo de su columna."},
    {SQLITE_MISUSE, false, "", "El programa ha usado la base de datos '%1' de un modo no admitido."},
    {SQLITE_NOLFS, false, "", "El sistema no admite un archivo tan grande como la base de datos '%1'."},
    {SQLITE_AUTH, false, "", "No se permite esa operación sobre la base de datos '%1'."},
    {SQLITE_FORMAT, false, "", "El formato de la base de datos '%1' no es el esperado."},
    {SQLITE_RANGE, false, "", "Una instrucción sobre la base de datos '%1' lleva un valor fuera de lugar."},
    {SQLITE_NOTADB, false, "", "El archivo '%1' no es una base de datos o está dañado."},
    {SQLITE_NOTICE, false, "", "Aviso del motor de bases de datos sobre '%1'."},
    {SQLITE_WARNING, false, "", "Advertencia del motor de bases de datos sobre '%1'."},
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

} // namespace

QString describeSqliteError(int rc, const QString& message, const QString& file)
{
    for (const Description& c : Descriptions) {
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
    // Not an error code of SQLite's: its number alone.
    return QStringLiteral("Error desconocido del motor de bases de datos al usar '%1'.").arg(file);
}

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
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
        if (const QString problem = fileProblem(file); !problem.isEmpty())
            return problem;
        [[fallthrough]];
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return describeSqliteError(rc, {}, file);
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
    // SQLite's generic words for a code tell nothing its description does not.
    QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    if (message == QString::fromUtf8(sqlite3_errstr(rc)))
        message.clear();
    return DbError(rc, describeSqliteError(rc, message, path));
}

} // namespace plat::db
