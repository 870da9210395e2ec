#include "db/Database.h"
#include "SqliteError.h"

#include <QFile>
#include <QFileInfo>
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
    return DbError(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
}

} // namespace plat::db
