#pragma once
// Case rules for text inside SQLite that match the rest of the program:
// letters of every script fold, not just ASCII, so 'ÁNGEL' = 'ángel'.

struct sqlite3;

namespace plat::db {

// Adds, on this connection only, the collation NOCASE_UNICODE and the
// functions UPPER_UNICODE and LOWER_UNICODE, which follow Qt's Unicode case
// rules, and the collation ESPANOL, the alphabetical order of Spanish
// names, for the program's own statements to name where they compare or
// sort texts. SQLite's own NOCASE, UPPER and LOWER stay as they are: a
// file's columns and indexes declared with them keep their meaning.
// Returns an SQLite result code.
int installUnicodeText(sqlite3* db);

} // namespace plat::db
