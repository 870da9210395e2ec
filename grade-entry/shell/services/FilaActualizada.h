#pragma once
// The one way the program changes a row of a publication: an UPDATE by the
// row's key that must change that row and no other. A key that finds no
// row (a key stored so that the statement's number does not meet it), or
// finds two (a row the central system wrote twice), would make a save
// report success with the grade written nowhere, or over a row the teacher
// never saw: both fail, and the caller's transaction is rolled back.

#include <QString>
#include <QVariantList>

namespace plat::db {
class Connection;
}

namespace brumel {

// Runs "UPDATE … <Tabla> SET … WHERE <Clave>=? AND …", the key's values
// last among the values. It must change exactly one row; a statement
// without a WHERE clause is meant for every row of its table, which must
// then have one at least. Otherwise it raises error 3021 (no row) or 3022
// (several) naming the file, the table and the key. Outside a transaction
// the statement runs in one of its own, so that such a change is taken
// back, and the rows it changed are counted however its commit ends.
void ActualizarFila(plat::db::Connection& conexion, const QString& sentencia, const QVariantList& valores);

} // namespace brumel
