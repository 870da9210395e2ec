#include "StatementCache.h"

#include "SqliteError.h"

#include <sqlite3.h>

namespace plat::db {

StatementCache::~StatementCache()
{
    for (const auto& [text, entry] : m_entries)
        sqlite3_finalize(entry.statement);
}

StatementCache::Held StatementCache::take(const QString& sql)
{
    const auto it = m_entries.find(sql);
    if (it != m_entries.end() && !it->second.busy) {
        it->second.busy = true;
        it->second.lastUse = ++m_uses;
        return {it->second.statement, &it->second};
    }
    sqlite3_stmt* statement = prepare(sql);
    // A text already in use (run again from inside its own run) gets a
    // statement of its own for the nested run.
    if (it != m_entries.end() || (m_entries.size() >= Capacity && !makeRoom()))
        return {statement, nullptr};
    Entry& kept = m_entries.try_emplace(sql, Entry{statement, true, ++m_uses}).first->second;
    return {statement, &kept};
}

bool StatementCache::makeRoom()
{
    auto oldest = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (!it->second.busy && (oldest == m_entries.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    if (oldest == m_entries.end())
        return false;
    sqlite3_finalize(oldest->second.statement);
    m_entries.erase(oldest);
    return true;
}

sqlite3_stmt* StatementCache::prepare(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, &tail);
    if (rc != SQLITE_OK)
        throw sqliteError(m_db, rc);
    if (!statement)
        throw DbError(SQLITE_MISUSE, QStringLiteral("El texto de la orden no contiene ninguna instrucción."));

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
                          QStringLiteral("El texto de la orden contiene más de una instrucción."));
        }
    }
    return statement;
}

void StatementCache::giveBack(const Held& held)
{
    // Every use binds all of the statement's values, so they need no
    // clearing here.
    sqlite3_reset(held.statement);
    if (held.entry)
        held.entry->busy = false;
    else
        sqlite3_finalize(held.statement);
}

} // namespace plat::db
