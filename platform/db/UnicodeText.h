#pragma once
// Case rules for text inside SQLite that match the rest of the program:
// letters of every script fold, not just ASCII, so 'ÁNGEL' = 'ángel'.

struct sqlite3;

namespace plat::db {

// Replaces, on this connection only, the NOCASE collation and the UPPER and
// LOWER functions with versions that follow Qt's Unicode case rules, and
// adds the collation ESPANOL, the alphabetical order of Spanish names, for
// the lists that are sorted by name (no column or index declares it).
// Returns an SQLite result code.
int installUnicodeText(sqlite3* db);

} // namespace plat::db
