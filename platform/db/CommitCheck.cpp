#include "CommitCheck.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace plat::db {

namespace {

constexpr int ChangeCounterOffset = 24;

} // namespace

CommitCheck::CommitCheck(sqlite3* db) : m_db(db)
{
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &m_file) != SQLITE_OK)
        m_file = nullptr;
    sqlite3_commit_hook(m_db, &CommitCheck::onCommit, this);
}

CommitCheck::~CommitCheck() { sqlite3_commit_hook(m_db, nullptr, nullptr); }

// Called as a transaction starts to commit, before anything of it is
// written into the file. A transaction that writes only temporary tables
// leaves the counter unread.
int CommitCheck::onCommit(void* self)
{
    auto* check = static_cast<CommitCheck*>(self);
    if (sqlite3_txn_state(check->m_db, "main") == SQLITE_TXN_WRITE)
        check->m_counter = check->readCounter();
    return 0;   // the commit goes on
}

std::optional<quint32> CommitCheck::readCounter() const
{
    if (!m_file || !m_file->pMethods)
        return std::nullopt;
    unsigned char bytes[4] = {};
    if (m_file->pMethods->xRead(m_file, bytes, int(sizeof bytes), ChangeCounterOffset) != SQLITE_OK)
        return std::nullopt;
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

// A journal SQLite would play back: there, and not empty.
bool CommitCheck::hotJournalLeft() const
{
    const char* journal = sqlite3_filename_journal(sqlite3_db_filename(m_db, "main"));
    if (!journal)
        return false;
    const QFileInfo file(QFile::decodeName(journal));
    return file.exists() && file.size() > 0;
}

bool CommitCheck::landed()
{
    if (!m_counter)
        return false;
    const bool settled = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Once a read has succeeded, a journal there is no hot one of this
    // commit: SQLite would have played it back.
    if (!settled && hotJournalLeft())
        return false;
    const std::optional<quint32> now = readCounter();
    return now && *now != *m_counter;
}

} // namespace plat::db
