#pragma once
// Prepared statements kept by their text, so a statement run many times
// (an insert per row of an import) is compiled once per connection.

#include <QHashFunctions>
#include <QString>

#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace plat::db {

class StatementCache {
    struct Entry;

public:
    explicit StatementCache(sqlite3* db) : m_db(db) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A statement in use, ready to bind; its cache entry, if it has one,
    // is marked busy until the statement is given back.
    struct Held {
        sqlite3_stmt* statement;
        Entry* entry;
    };
    // Throws DbError when the text does not compile or holds more than one statement.
    Held take(const QString& sql);
    // Resets the statement: a kept one waits for the next use of its text,
    // any other is finalized.
    void giveBack(const Held& held);

private:
    struct Entry {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
        quint64 lastUse = 0;
    };
    sqlite3_stmt* prepare(const QString& sql);
    // Makes room for one more entry by finalizing the idle one used least
    // recently; false when every entry is in use.
    bool makeRoom();

    // Text built with literal values would fill the cache with one-off
    // statements: past this size, a new text takes the place of the one
    // used least recently, so the texts a loop runs stay compiled.
    static constexpr std::size_t Capacity = 64;
    sqlite3* m_db;
    quint64 m_uses = 0;
    // Qt hashes a text fastest with a seed that is not zero.
    struct TextHash {
        std::size_t operator()(const QString& text) const noexcept { return qHash(text, std::size_t(0x9e3779b9)); }
    };
    // Entries never move, so a statement in use finds its own again
    // without a second look-up of its text.
    std::unordered_map<QString, Entry, TextHash> m_entries;
};

// Holds a statement from the cache for one scope, and gives it back on exit.
class StatementLease {
public:
    StatementLease(StatementCache& cache, const QString& sql) : m_cache(cache), m_held(cache.take(sql)) {}
    ~StatementLease() { m_cache.giveBack(m_held); }
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    sqlite3_stmt* get() const { return m_held.statement; }

private:
    StatementCache& m_cache;
    const StatementCache::Held m_held;
};

} // namespace plat::db
