#include "CommitCheck.h"
#include "RecordsetData.h"
#include "SqliteError.h"
#include "StatementCache.h"
#include "UnicodeText.h"

#include "system/ProgramFolder.h"
#include "system/files/Folder.h"
#include "system/files/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace plat::db {

namespace {

// Another connection (the report library's, a second program) may hold the
// file for a moment; wait for it rather than fail at once.
constexpr int BusyTimeoutMs = 5000;

// Jet stores Yes as -1 and No as 0.
int bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    // The common kinds are read as what they hold, without a conversion.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toBool() ? -1 : 0);
    case QMetaType::Int:
        return sqlite3_bind_int(statement, index, *static_cast<const int*>(value.constData()));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, *static_cast<const qlonglong*>(value.constData()));
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

// A database file may come from outside (a publication on a removable
// medium): it is data, never code. Its triggers do not fire and its views
// cannot be read, its schema (CHECK, DEFAULT, generated columns) may call only
// harmless functions, and no statement can write the file's structure
// directly. Every commit lasts: the rollback journal's removal, which commits,
// is followed by a sync of its folder. A transaction writes nothing into the
// file before it commits (its cache is never spilled there), so that the
// file tells whether a commit reported failed is in it (CommitCheck). Set
// before anything else runs.
int makeDefensive(sqlite3* db)
{
    const std::pair<int, int> settings[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
    };
    for (const auto& [option, value] : settings) {
        int now = -1;
        if (const int rc = sqlite3_db_config(db, option, value, &now); rc != SQLITE_OK)
            return rc;
        if (now != value)
            return SQLITE_ERROR;
    }
    return sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; PRAGMA cache_spill=OFF", nullptr,
                        nullptr, nullptr);
}

// The files SQLite keeps beside a database: its rollback journal, and a
// write-ahead log with its index.
const char* const Journals[] = {"-journal", "-wal", "-shm"};

// SQLite opens the database, and its journals where they are there, by
// their names, and waits on a named pipe for ever. The database (where a
// link that stays in the program folder leads) and the journals SQLite
// would use beside it are looked at first: each must be a regular file, or
// not be there. SQLite keeps a journal beside the file a link leads to.
void refuseWhatIsNotAFile(const QFileInfo& file)
{
    const QString real = file.canonicalFilePath();
    if (const plat::sys::FileError error = plat::sys::checkRegularName(real))
        throw DbError(ErrNotRegularFile, error.message);
    for (const char* companion : Journals)
        if (const plat::sys::FileError error = plat::sys::checkRegularName(real + QLatin1String(companion)))
            throw DbError(ErrNotRegularFile, QStringLiteral("%1 La base de datos '%2' no se abre mientras esté ahí.")
                                                 .arg(error.message, file.absoluteFilePath()));
}

// A statement that only reads may read tables and call functions; anything
// else (writing, attaching a file, changing a setting) is refused as it compiles.
int readOnlyAuthorizer(void*, int action, const char*, const char*, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

} // namespace

Connection::Connection(const QString& connectionString, QObject* parent)
    : QObject(parent)
    , m_fields(connectionString)
    , m_busyTimeout(BusyTimeoutMs)
{
}

Connection::~Connection() { close(); }

QString Connection::connectionString() const { return m_fields.toString(); }

void Connection::setConnectionString(const QString& text)
{
    requireClosed();
    m_fields = ConnectionString(text);
}

void Connection::setFields(const ConnectionString& fields)
{
    requireClosed();
    m_fields = fields;
}

void Connection::setConnectionProperty(const QString& name, const QString& value)
{
    requireClosed();
    m_fields.setValue(name, value);
}

void Connection::setDataSource(const QString& path)
{
    setConnectionProperty(QStringLiteral("Data Source"), path);
}

void Connection::requireOpen() const
{
    if (!m_db)
        throw DbError(ErrNotOpen, QStringLiteral("La operación no se permite con la conexión cerrada."));
}

void Connection::requireClosed() const
{
    if (m_db)
        throw DbError(ErrAlreadyOpen, QStringLiteral("La operación no se permite con la conexión abierta."));
}

void Connection::fail(int rc) const { throw sqliteError(m_db, rc); }

void Connection::open()
{
    requireClosed();
    const QString source = dataSource();
    const QFileInfo file(source);
    // A database of the program folder (its own, a report database, an
    // imported publication) is opened only where it stays in that folder:
    // SQLite follows links, and every change it makes, journal included,
    // would land where a link planted there leads.
    if (const QString link = plat::sys::linkLeadingOutside(plat::sys::programFolder(), file.absoluteFilePath());
        !source.isEmpty() && !link.isEmpty())
        throw DbError(ErrLeadsOutside,
                      QStringLiteral("No se puede abrir la base de datos '%1': '%2' es un enlace simbólico que lleva "
                                     "fuera de la carpeta del programa, o a ninguna parte, y el programa no escribe a "
                                     "través de él.")
                          .arg(file.absoluteFilePath(), link));
    if (source.isEmpty() || !file.exists())
        throw DbError(ErrFileNotFound, fileNotFoundText(source));
    refuseWhatIsNotAFile(file);
    // SQLite takes an empty file for an empty database; here it is a damaged one.
    if (file.size() == 0)
        throw sqliteError(nullptr, SQLITE_NOTADB, file.absoluteFilePath());

    // The absolute path never starts with "file:", so it is never read as a URI.
    // Without SQLITE_OPEN_CREATE, a file removed meanwhile is not made anew.
    // A connection serves the one thread that made it, so SQLite need not
    // lock it around every call of every statement (its multi-thread mode).
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file.absoluteFilePath()).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, m_busyTimeout);
        rc = makeDefensive(db);
    }
    if (rc == SQLITE_OK)
        rc = installUnicodeText(db);
    // SQLite reads the file lazily; reading the schema now makes a file
    // that is not a database fail here rather than at the first query.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const DbError error = sqliteError(db, db ? sqlite3_extended_errcode(db) : rc, file.absoluteFilePath());
        sqlite3_close_v2(db);
        throw error;
    }
    m_db = db;
    m_file = file.absoluteFilePath();
    m_statements = std::make_unique<StatementCache>(m_db);
    m_commits = std::make_unique<CommitCheck>(m_db);
    m_unconfirmed = {};
}

void Connection::close()
{
    if (!m_db)
        return;
    m_statements.reset();   // finalized first, or the close would be deferred
    m_commits.reset();
    sqlite3_close_v2(m_db);  // an open transaction is rolled back
    m_db = nullptr;
}

Recordset Connection::execute(const QString& sql, const QVariantList& params)
{
    return run(sql, params, false);
}

Recordset Connection::executeReadOnly(const QString& sql, const QVariantList& params)
{
    return run(sql, params, true);
}

void Connection::executeScript(const QString& sql)
{
    requireOpen();
    const QByteArray text = sql.toUtf8();
    const char* rest = text.constData();
    const char* const end = rest + text.size();
    while (rest < end) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, rest, int(end - rest), &statement, &rest) != SQLITE_OK)
            fail(sqlite3_extended_errcode(m_db));
        if (!statement)
            continue;   // blanks or a comment
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> held(statement, sqlite3_finalize);
        m_commits->watch();
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE)
            failUnlessLanded(statement, rc);
    }
}

Recordset Connection::run(const QString& sql, const QVariantList& params, bool readOnly)
{
    requireOpen();
    // Made only when thrown: building an error costs more than running a
    // short statement.
    const auto notReading = [] {
        return DbError(SQLITE_READONLY, QStringLiteral("Aquí solo se admite una instrucción que lea datos."));
    };
    std::optional<StatementLease> lease;
    if (readOnly) {
        sqlite3_set_authorizer(m_db, readOnlyAuthorizer, nullptr);
        try {
            lease.emplace(*m_statements, sql);
        } catch (const DbError& e) {
            sqlite3_set_authorizer(m_db, nullptr, nullptr);
            if (e.number() == SQLITE_AUTH)
                throw notReading();
            throw;
        }
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
    } else {
        lease.emplace(*m_statements, sql);
    }
    sqlite3_stmt* statement = lease->get();
    if (readOnly && (!sqlite3_stmt_readonly(statement) || sqlite3_column_count(statement) == 0))
        throw notReading();

    const int expected = sqlite3_bind_parameter_count(statement);
    if (params.size() != expected)
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("Número de valores incorrecto: la instrucción espera %1 y se le han dado %2.")
                          .arg(expected)
                          .arg(params.size()));
    for (int i = 0; i < expected; ++i)
        if (int rc = bindValue(statement, i + 1, params[i]); rc != SQLITE_OK)
            fail(rc);

    m_commits->watch();
    int rc = sqlite3_step(statement);
    // Column names are read after the first step: a cached statement is
    // compiled again there if the schema changed since.
    const bool returnsRows = sqlite3_column_count(statement) > 0;
    std::shared_ptr<Recordset::Data> data;
    if (returnsRows) {
        data = std::make_shared<Recordset::Data>();
        data->source = m_file;
        data->describeColumns(statement);
    }
    while (rc == SQLITE_ROW) {
        data->appendRow(statement);
        rc = sqlite3_step(statement);
    }
    if (rc != SQLITE_DONE)
        failUnlessLanded(statement, rc);

    Recordset result;
    if (returnsRows)
        result.attach(std::move(data));
    return result;
}

void Connection::failUnlessLanded(sqlite3_stmt* statement, int rc)
{
    const DbError error = sqliteError(m_db, rc);
    // A commit that fails ends its transaction; one left open (a lock not
    // had) committed nothing.
    if (!m_commits->committing() || inTransaction())
        throw error;
    sqlite3_reset(statement);   // the statement holds nothing while the file is read
    if (!m_commits->landed())
        throw error;
    // SQLite keeps no error number of the sync that failed: it was the
    // disk's, an input or output error.
    if (!m_unconfirmed)
        m_unconfirmed = plat::sys::unconfirmedError(m_file, EIO);
}

plat::sys::FileError Connection::takeUnconfirmedCommit() { return std::exchange(m_unconfirmed, {}); }

void Connection::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, m_busyTimeout);
}

int Connection::rowsAffected() const
{
    requireOpen();
    return sqlite3_changes(m_db);
}

qint64 Connection::lastInsertId() const
{
    requireOpen();
    return sqlite3_last_insert_rowid(m_db);
}

void Connection::begin(Transaction kind)
{
    execute(kind == Transaction::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}
void Connection::commit() { execute(QStringLiteral("COMMIT")); }
void Connection::rollback() { execute(QStringLiteral("ROLLBACK")); }

bool Connection::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

QStringList Connection::tableNames()
{
    Recordset tables = execute(QStringLiteral(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY rowid"));
    QStringList names;
    for (; !tables.eof(); tables.moveNext())
        names << tables.value(0).toString();
    return names;
}

void Connection::vacuumInto(const QString& path)
{
    requireOpen();
    const QString target = QFileInfo(path).absoluteFilePath();
    if (QFileInfo::exists(target))
        throw DbError(ErrFileExists, QStringLiteral("El archivo '%1' ya existe.").arg(path));
    try {
        execute(QStringLiteral("VACUUM INTO ?"), {target});
    } catch (const DbError& e) {
        QFile::remove(target);   // no partial copy is left behind
        if ((e.number() & 0xff) != SQLITE_FULL)
            throw;
        // The disk that filled up is the copy's.
        throw DbError(e.number(), describeFileFailure(e.number(), target));
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

void Connection::createDatabase(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (file.exists())
            throw DbError(ErrFileExists, QStringLiteral("El archivo '%1' ya existe.").arg(path));
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("No se puede crear '%1': %2").arg(path, file.errorString()));
    }
    file.close();

    // Setting the user version writes the header, so the file is a real,
    // empty database and not an empty file; it is opened as every file is.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), &db,
                             SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = makeDefensive(db);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const DbError error = sqliteError(db, db ? sqlite3_extended_errcode(db) : rc, QFileInfo(path).absoluteFilePath());
        sqlite3_close_v2(db);
        QFile::remove(path);
        throw error;
    }
    sqlite3_close_v2(db);
}

void Connection::removeJournals(const QString& path)
{
    const QFileInfo file(path);
    plat::sys::FileError error;
    const plat::sys::Folder folder = plat::sys::Folder::open(file.absolutePath(), &error);
    for (const char* companion : Journals) {
        const QString name = file.fileName() + QLatin1String(companion);
        if (const auto entry = folder.isOpen() ? folder.entry(name) : std::nullopt;
            entry && entry->kind == plat::sys::Folder::Kind::File)
            error = folder.remove(name);
        if (error)
            throw DbError(SQLITE_CANTOPEN, error.message);
    }
}

} // namespace plat::db
