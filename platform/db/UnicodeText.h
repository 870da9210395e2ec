#pragma once
// Case rules for text inside SQLite that match the rest of the program:
// letters of every script fold, not just ASCII, so 'ÁNGEL' = 'ángel'.

struct sqlite3;

namespace plat::db {

// Replaces, on this connection only, the NOCASE collation and the UPPER and
// LOWER functions with versions that follow Qt's Unicode case rules.
// Returns an SQLite result code.
int installUnicodeText(sqlite3* db);

} // namespace plat::db
