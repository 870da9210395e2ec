#pragma once
// Prepared statements kept by their text, so a statement run many times
// (an insert per row of an import) is compiled once per connection.

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace plat::db {

class StatementCache {
public:
    explicit StatementCache(sqlite3* db) : m_db(db) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A statement ready to bind, taken out of the cache while in use.
    // Throws DbError when the text does not compile or holds more than one statement.
    sqlite3_stmt* take(const QString& sql);
    // Resets the statement and keeps it for the next use of the same text.
    void giveBack(const QString& sql, sqlite3_stmt* statement);

private:
    // Text built with literal values would fill the cache with one-off
    // statements; past this size, statements are simply finalized.
    static constexpr qsizetype Capacity = 64;
    sqlite3* m_db;
    QHash<QString, sqlite3_stmt*> m_idle;
};

// Holds a statement from the cache for one scope, and gives it back on exit.
class StatementLease {
public:
    StatementLease(StatementCache& cache, const QString& sql)
        : m_cache(cache), m_sql(sql), m_statement(cache.take(sql)) {}
    ~StatementLease() { m_cache.giveBack(m_sql, m_statement); }
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    sqlite3_stmt* get() const { return m_statement; }

private:
    StatementCache& m_cache;
    const QString m_sql;
    sqlite3_stmt* m_statement;
};

} // namespace plat::db
