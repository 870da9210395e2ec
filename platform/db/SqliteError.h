#pragma once
// The errors of SQLite as this layer raises them: SQLite's own code, and a
// description a user can act on for the failures that come from the disk or
// the file rather than from the statement.

#include "db/Database.h"

struct sqlite3;

namespace plat::db {

// The connection's last error under code rc, described for file (by
// default the connection's database file).
DbError sqliteError(sqlite3* db, int rc, const QString& file = {});

// The Spanish description of SQLite's error rc, whose message (empty when it
// says nothing but the code's generic words) names what failed, for file.
QString describeSqliteError(int rc, const QString& message, const QString& file);

// The description of a full disk, a read-only file or folder, a missing file
// or a locked database, naming file; empty for any other code.
QString describeFileFailure(int rc, const QString& file);

// "No se encuentra el archivo '<file>'.": a database that does not exist.
QString fileNotFoundText(const QString& file);

} // namespace plat::db
