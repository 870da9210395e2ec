#pragma once
// Whether a commit that SQLite reports failed is in the database file all
// the same. With the rollback journal, a commit is done once the journal is
// removed; the sync of its folder that follows (synchronous=EXTRA) can still
// fail, and SQLite then reports an I/O error for data that is in the file. A
// failure before that point (the sync of the database file itself) has
// SQLite put back what the file held. The error alone does not tell the two
// apart; the file does.
//
// The database header's change counter (4 bytes, big-endian, at offset 24)
// moves with every commit that changes the file. It is read as the commit
// starts, under the write lock (no other connection can commit meanwhile),
// and nothing of the transaction is in the file yet: the connection never
// spills its cache into the file before it commits (cache_spill=OFF), so
// the counter read then is the one the transaction started from, however
// it began (deferred, immediate, or a statement that commits by itself).

#include <QtGlobal>

#include <optional>

struct sqlite3;
struct sqlite3_file;

namespace plat::db {

class CommitCheck {
public:
    // Watches the commits of db's main database, open from now on.
    explicit CommitCheck(sqlite3* db);
    ~CommitCheck();
    CommitCheck(const CommitCheck&) = delete;
    CommitCheck& operator=(const CommitCheck&) = delete;

    // Before a statement runs: no commit of it has started yet.
    void watch() { m_counter.reset(); }
    // The statement that ran since watch() started to commit changes of the
    // main database.
    bool committing() const { return m_counter.has_value(); }
    // After that statement failed with the transaction ended: lets SQLite
    // settle first (a fresh read plays back a journal left hot), then tells
    // whether the commit is in the file. A journal still left hot means it
    // is not (SQLite plays it back before anything reads the file);
    // otherwise it is when the change counter moved.
    bool landed();

private:
    static int onCommit(void* self);
    std::optional<quint32> readCounter() const;
    bool hotJournalLeft() const;

    sqlite3* m_db;
    sqlite3_file* m_file = nullptr;   // the main database file, as SQLite writes it
    std::optional<quint32> m_counter; // the change counter as the commit started
};

} // namespace plat::db
