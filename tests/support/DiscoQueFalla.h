#pragma once
// A disk whose syncs fail on demand, for the tests of commits. While a
// guard lives, SQLite opens every database through a VFS of the tests' own
// over its default "unix" one, which does all that one does, but for the
// faults armed on one database:
//
// - CarpetaTrasElCommit: the journal's removal, which commits, is done, and
//   then the sync of its folder fails (SQLITE_IOERR_DIR_FSYNC): the commit
//   is in the file, and SQLite reports it failed.
// - DesbloqueoTrasElCommit: the write lock is let go after the commit, and
//   that is told failed (SQLITE_IOERR_UNLOCK): the commit is in the file.
// - ArchivoAntesDelCommit: the sync of the database file fails
//   (SQLITE_IOERR_FSYNC), before the journal goes: SQLite puts back what
//   the file held. Armed twice, the sync after that putting back fails too,
//   and the journal is left hot for the next read to play back.
//
// Each fails with errno EIO. A connection opened before the guard was made
// goes on without it; one still open after it goes on unharmed.

#include <QString>

namespace pruebas {

class DiscoQueFalla {
public:
    enum class Fallo { CarpetaTrasElCommit, DesbloqueoTrasElCommit, ArchivoAntesDelCommit };

    DiscoQueFalla();
    ~DiscoQueFalla();
    DiscoQueFalla(const DiscoQueFalla&) = delete;
    DiscoQueFalla& operator=(const DiscoQueFalla&) = delete;

    // The next times faults of that kind on the database at baseDatos (in
    // a folder that exists), replacing what was armed before.
    void Armar(Fallo fallo, const QString& baseDatos, int veces = 1);
    // The faults that have failed a sync since the guard was made.
    int Disparados() const;
};

} // namespace pruebas
