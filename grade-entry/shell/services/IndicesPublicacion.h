#pragma once
// Lookup indexes on the keys the grade sheets read a publication's rows by:
// a grade row by its pupil-subject row and evaluation, a pupil's subject
// rows, a subject's names and details, a pupil's evaluation row; and the
// subjects taken under an area, which the summary matrix looks up. The
// central system makes publications without them, so every lookup would
// scan a whole table. They belong to the working copy only: an import makes
// them, opening a copy that lacks them makes them, and an export drops them
// before it compacts the copy, so the file it hands back carries the
// publication's own schema alone (and is not made larger by them).
//
// The file's own indexes are the file's, whatever their names: an index is
// the program's only when it has one of the program's names and the very
// statement the program makes it with. Where the file already holds a
// table or index under an index's name, the index takes another name
// (IX_Brumel_Evaluacion_2 and so on), or the copy goes without it.

#include <QString>
#include <QStringList>

namespace plat::db {
class Connection;
}
namespace plat::sys {
struct FileError;
}

namespace brumel {

// The statements that make the indexes, one per index, under their first names.
QStringList SentenciasIndicesConsulta();

// Whether an index of a copy (its name and its statement as sqlite_schema
// holds them) is one of the program's lookup indexes, as this version or an
// earlier one made it.
bool EsIndiceConsulta(const QString& nombre, const QString& sentencia);

// Makes, in one transaction, every index the publication lacks; a table or
// column the publication does not have gets none, nor does an index whose
// every name the file already uses. Database errors
// reach the caller.
void CrearIndicesConsulta(plat::db::Connection& publicacion);

// The same when a publication is opened for grade entry, where the indexes
// only make the sheets faster: a copy that cannot take them (a read-only
// file, one another program holds) is used as it is.
void CrearIndicesAlAbrir(plat::db::Connection& publicacion);

// Opens the database of the connection string and drops the indexes that
// EsIndiceConsulta finds the program's, and no other, so that a compacted
// copy made next carries the publication's own schema alone. Database
// errors reach the caller; what the disk did not confirm of the commit is
// returned (nothing when it did).
plat::sys::FileError QuitarIndicesConsulta(const QString& cadenaConexion);

} // namespace brumel
