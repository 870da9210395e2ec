#pragma once
// A small ADO-like layer over SQLite: connections built from Jet-style
// connection strings and client-side recordsets that hold every row at once.

#include "system/files/SystemError.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace plat::db {

// A database error as the callers report it: "Error <number>: <description>".
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& description);
    int number() const { return m_number; }
    QString description() const { return m_description; }
    // The database file was removed or replaced while the connection held
    // it open (SQLite's SQLITE_READONLY_DBMOVED): the connection can no
    // longer write, and reopen() reaches the file now at its path.
    bool fileMoved() const;
    // A row the statement would write is there already: by its primary key
    // (SQLITE_CONSTRAINT_PRIMARYKEY), or by a rule of the table's own that
    // its values be unique (SQLITE_CONSTRAINT_UNIQUE).
    bool keyTaken() const;
    bool valueTaken() const;

private:
    int m_number;
    QString m_description;
};

// Error numbers raised by this layer itself (SQLite errors keep SQLite's codes).
enum ErrorNumber : int {
    ErrNotOpen = 3704,        // operation on a closed connection or recordset
    ErrFileNotFound = 3024,   // data source does not exist
    ErrNoCurrentRecord = 3021,
    ErrItemNotFound = 3265,   // field name not in the recordset
    ErrBadFilter = 3001,
    ErrAlreadyOpen = 3705,    // open, or a change of data source, on an open connection
    ErrFileExists = 3204,     // target of createDatabase or vacuumInto already exists
    ErrLeadsOutside = 3051,   // data source in the program folder reached through a link leading out of it
    ErrNotRegularFile = 3055, // data source, or a journal beside it, that is not a regular file
    ErrOverflow = 6,          // a number read does not fit the field of fixed width it is read into
    ErrTypeMismatch = 13,     // a value read as a whole number that is not one
};

// Where the values of a field were read: the database file, and the table
// and column they come from (both empty for a value the statement computes;
// name is then the field's name in the result), and whether that column is
// in its table's primary key; for one value, the key of its row
// ("IDEvaluacion=5") when the result holds it.
struct FieldOrigin {
    QString file;
    QString table;
    QString column;
    QString name;
    bool primaryKey = false;
    QString row;
};

// The key of a row of a result, for the field column: "IDEvaluacion=5",
// the values (in the order of origins) of the primary key columns of that
// field's table; empty when the result holds none of them.
QString rowKey(const std::vector<FieldOrigin>& origins, const std::vector<QVariant>& values, int column);

// A whole number read into a field of fixed width, taken only when it is
// exactly one: an integer, a real number without a fraction, or a text
// that is the number's own decimal form ("12"; not "12x", "12.0" or "012").
// Null reads as 0. Anything else (2.5, a text that is no number, bytes)
// fails with ErrTypeMismatch, and a number that does not fit the width is
// never cut to it: it fails with ErrOverflow; both name where it was read.
qint32 toInt32(const QVariant& value, const FieldOrigin& origin);
qint16 toInt16(const QVariant& value, const FieldOrigin& origin);
quint8 toByte(const QVariant& value, const FieldOrigin& origin);
// The same for a field that holds only the numbers from lowest to highest
// (a decision of three values): any other number is an overflow.
qint32 toInt32Between(const QVariant& value, const FieldOrigin& origin, qint32 lowest, qint32 highest);
// The overflow error of a number that is not between lowest and highest,
// "what" saying which number and where it was read.
DbError overflowError(const QString& what, qint64 lowest, qint64 highest);
// The type-mismatch error of a value read from origin that is not a whole
// number.
DbError typeMismatchError(const QVariant& value, const FieldOrigin& origin);
// convert (toInt32 and its kin) of value without naming where it was read;
// only a value that fails is converted again with origin(), its row
// included, which costs the building of the error's text.
template <class Convert, class Origin>
auto convertNamingFailure(Convert convert, const QVariant& value, Origin origin)
{
    try {
        return convert(value, {});
    } catch (const DbError&) {
        return convert(value, origin());
    }
}
// A value as SQL would write it: 2.5, 'texto', X'3132', Null.
QString describeValue(const QVariant& value);
// The error of a column that the rows read from source (a file; empty when
// not known) lack (ErrItemNotFound).
DbError fieldNotFound(const QString& name, const QString& source);

// "Key=Value;Key=Value;" parsed into ordered fields. Keys keep their spelling;
// look-ups ignore case. Values are never edited as text of the whole string.
class ConnectionString {
public:
    ConnectionString() = default;
    explicit ConnectionString(const QString& text);

    QString toString() const;
    QStringList keys() const;
    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QString& value); // appends when absent

    QString provider() const { return value("Provider"); }
    QString dataSource() const { return value("Data Source"); }
    // "Jet OLEDB:Database Password" or, failing that, "Password".
    QString password() const;

private:
    std::vector<std::pair<QString, QString>> m_fields;
};

class CommitCheck;
class Recordset;
class StatementCache;

// A connection to one database file. Opening a path that does not exist
// fails and creates nothing.
class Connection : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ConnectionString READ connectionString WRITE setConnectionString)
    Q_PROPERTY(int State READ state)
public:
    enum State { StateClosed = 0, StateOpen = 1 };

    explicit Connection(const QString& connectionString = {}, QObject* parent = nullptr);
    ~Connection() override;

    // The fields can change only while the connection is closed (ErrAlreadyOpen otherwise).
    QString connectionString() const;
    void setConnectionString(const QString& text);
    const ConnectionString& fields() const { return m_fields; }
    // Takes the fields of another connection as they are, without going through text.
    void setFields(const ConnectionString& fields);
    // The connection's properties in order, as the caller may walk them.
    QStringList propertyNames() const { return m_fields.keys(); }
    QString connectionProperty(const QString& name) const { return m_fields.value(name); }
    void setConnectionProperty(const QString& name, const QString& value);

    void setDataSource(const QString& path);
    QString dataSource() const { return m_fields.dataSource(); }

    // Throws DbError: ErrFileNotFound for a missing file, SQLite's code for a
    // file that is not a database. The password is not used: files are plain SQLite.
    // Every file is opened as data from outside: its own triggers never
    // fire, its views cannot be read, the functions its schema calls must be
    // harmless ones, and its structure cannot be written directly. Every
    // commit is durable (rollback journal, synchronous=EXTRA).
    void open();
    void close();   // rolls back an open transaction
    bool isOpen() const { return m_db != nullptr; }
    int state() const { return isOpen() ? StateOpen : StateClosed; }

    // Runs one statement. Values are bound to '?' placeholders in order: a null
    // QVariant as Null, bool as -1/0. A statement that returns rows gives them
    // all in an open recordset; any other gives a closed one. Errors throw
    // DbError with SQLite's extended result code and message.
    //
    // A commit (COMMIT, or a statement that commits by itself) that SQLite
    // reports failed is looked for in the file first: one whose data is
    // there (only the sync of the folder after the journal's removal
    // failed) is done, and the statement returns as done; the connection
    // keeps, until taken, that the disk did not confirm it
    // (takeUnconfirmedCommit). One that is not there throws, as any failure.
    Recordset execute(const QString& sql, const QVariantList& params = {});
    // As execute, for a statement that only reads: one that would change the
    // database (or attach another file) is refused with SQLITE_READONLY.
    Recordset executeReadOnly(const QString& sql, const QVariantList& params = {});
    // Runs every statement of a script in order (a schema and its rows); the
    // first failure throws, leaving the statements before it done. Commits
    // as execute.
    void executeScript(const QString& sql);

    // How long a statement waits for another connection's lock before it
    // fails with SQLITE_BUSY (5 seconds unless set).
    void setBusyTimeout(int milliseconds);

    // Rows changed by the last INSERT, UPDATE or DELETE. SQLite counts none
    // for a statement that committed by itself and whose commit was found
    // in the file after a failure: a caller that counts rows runs its
    // statement in a transaction.
    int rowsAffected() const;
    qint64 lastInsertId() const;

    // A deferred transaction takes the write lock at its first write; an
    // immediate one takes it at once, so another connection that wants to
    // write waits (up to the busy timeout) from the start, never half way.
    enum class Transaction { Deferred, Immediate };
    void begin(Transaction kind = Transaction::Deferred);
    void commit();
    void rollback();
    bool inTransaction() const;

    // A commit of this connection whose data is in the file, but which the
    // disk did not confirm: the message of the file service for a file in
    // place but unconfirmed ("'<file>' ya está escrito en su sitio, pero el
    // disco no ha confirmado que quede guardado: <cause>."), for the
    // operation that made it to tell once. Taking it empties it; it is empty
    // when every commit since the last take (or the open) was confirmed.
    plat::sys::FileError takeUnconfirmedCommit();
    bool hasUnconfirmedCommit() const { return m_unconfirmed.failed(); }

    // User tables of the database, in the order the schema lists them.
    QStringList tableNames();
    // Writes a compacted copy of the open database to path (which must not exist).
    void vacuumInto(const QString& path);

    // Creates an empty database file at path; fails if it already exists.
    static void createDatabase(const QString& path);
    // Removes the journals that a database at path left beside it when the
    // program writing it was stopped, before another database takes its
    // name: SQLite would play the old file's journal back into the new one.
    // Only regular files go, by their names (a link is never followed);
    // anything else there is left for open() to refuse. Throws DbError when
    // one cannot be removed.
    static void removeJournals(const QString& path);

private:
    void requireOpen() const;
    void requireClosed() const;
    [[noreturn]] void fail(int rc) const;   // throws the connection's last SQLite error
    Recordset run(const QString& sql, const QVariantList& params, bool readOnly);
    // After statement failed with rc: returns when what failed was its
    // commit and the commit is in the file; throws the failure otherwise.
    void failUnlessLanded(sqlite3_stmt* statement, int rc);
    ConnectionString m_fields;
    sqlite3* m_db = nullptr;
    QString m_file;   // the absolute path of the open file

    std::unique_ptr<StatementCache> m_statements;
    std::unique_ptr<CommitCheck> m_commits;
    plat::sys::FileError m_unconfirmed;
    int m_busyTimeout;
};

// A client-side recordset: every row is read when the statement runs, so the
// row count is exact at once. Positions are 1-based; eof() and bof() are true
// when the current position lies past the last or before the first row.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&);
    Recordset& operator=(const Recordset&);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    bool isOpen() const;
    void close();

    int recordCount() const;
    bool eof() const;
    bool bof() const;
    void moveFirst();      // on no rows these two leave eof and bof true
    void moveLast();
    void moveNext();       // ErrNoCurrentRecord when already at eof
    void movePrevious();   // ErrNoCurrentRecord when already at bof
    int absolutePosition() const;          // 1-based; 0 when eof or bof
    void setAbsolutePosition(int position);

    int fieldCount() const;
    QString fieldName(int index) const;     // the plain column name
    int fieldIndex(const QString& name) const; // -1 when absent; "Table.Column" accepted
    // Value of the current row; a Null field gives a null QVariant.
    QVariant value(int index) const;
    QVariant value(const QString& name) const; // throws ErrItemNotFound
    QVariant operator[](const QString& name) const { return value(name); }
    int requireField(const QString& name) const;   // its index; ErrItemNotFound when absent
    // Where the field's values come from.
    FieldOrigin fieldOrigin(int index) const;
    // Where the field's value in the current row comes from: its origin
    // and the row's key, the values of the primary key columns of the
    // field's table that the result holds.
    FieldOrigin valueOrigin(int index) const;
    // The field of the current row as a whole number of fixed width
    // (toInt32 and its kin): a value that is no whole number, or one that
    // does not fit, fails naming its row, never rounds or wraps.
    qint32 int32(int index) const;
    qint32 int32(const QString& name) const { return int32(requireField(name)); }
    // The same, keeping Null apart: none for a Null field.
    std::optional<qint32> int32OrNull(int index) const;
    std::optional<qint32> int32OrNull(const QString& name) const { return int32OrNull(requireField(name)); }
    qint16 int16(const QString& name) const;
    quint8 byte(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }

    // "COL=v AND COL=v ..." (=, <>, <, >, <=, >=; numbers or 'text' with a
    // quote doubled inside); text compares without regard to case and a Null
    // field matches nothing. An empty filter shows every row again. The count
    // follows the filter and the first row becomes current. A filter that
    // cannot be read throws ErrBadFilter and leaves the previous one in place.
    void setFilter(const QString& filter);
    QString filter() const;

private:
    struct Data;
    void attach(std::shared_ptr<const Data> data);
    void requireOpen() const;
    void requireCurrent() const;
    void showAllRows();
    std::shared_ptr<const Data> d;
    std::vector<int> m_rows;     // rows of d that pass the filter
    int m_pos = 0;               // 0-based into m_rows; -1 = bof, size = eof
    QString m_filter;
    bool m_open = false;
    friend class Connection;
};

// Opens an open connection again on the file now at its data source, after
// that file was removed and put back (DbError::fileMoved). While no
// database can be opened there, the error is raised and the connection
// keeps the file it holds.
void reopen(Connection& connection);

// Named connections of a program, created closed with their design-time strings.
class DataEnvironment : public QObject {
    Q_OBJECT
public:
    explicit DataEnvironment(QObject* parent = nullptr);
    // Names compare without regard to case; adding a name twice throws std::invalid_argument.
    Connection* addConnection(const QString& name, const QString& connectionString);
    Connection* connection(const QString& name) const; // nullptr when unknown
    QStringList connectionNames() const;
    void closeAll();

private:
    // The connections are the environment's Connection children, in the
    // order they were added; a deleted connection leaves the list by itself.
    QList<Connection*> connections() const;
};

} // namespace plat::db
