#include "StatementCache.h"

#include "SqliteError.h"

#include <sqlite3.h>

namespace plat::db {

StatementCache::~StatementCache()
{
    for (sqlite3_stmt* statement : std::as_const(m_idle))
        sqlite3_finalize(statement);
}

sqlite3_stmt* StatementCache::take(const QString& sql)
{
    if (auto it = m_idle.find(sql); it != m_idle.end()) {
        sqlite3_stmt* statement = it.value();
        m_idle.erase(it);
        return statement;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, &tail);
    if (rc != SQLITE_OK)
        throw sqliteError(m_db, rc);
    if (!statement)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The command text holds no statement."));

    // Only one statement runs per call; text after it must be blank or comments,
    // or part of the command would be silently dropped.
    const char* end = text.constData() + text.size();
    if (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &next, nullptr);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next) {
            sqlite3_finalize(statement);
            throw DbError(SQLITE_MISUSE,
                          QStringLiteral("The command text holds more than one statement."));
        }
    }
    return statement;
}

void StatementCache::giveBack(const QString& sql, sqlite3_stmt* statement)
{
    // Every use binds all of the statement's values, so they need no
    // clearing here.
    sqlite3_reset(statement);
    // One look-up of the text: a statement run in a loop comes back here
    // every time.
    if (m_idle.size() < Capacity) {
        sqlite3_stmt*& idle = m_idle[sql];
        if (!idle) {
            idle = statement;
            return;
        }
    }
    sqlite3_finalize(statement);
}

} // namespace plat::db
