#pragma once
// Values read from a database, converted before they reach another
// statement or a window: ids, codes and orders as whole numbers, names as text.

#include "db/Database.h"

#include <QString>
#include <QVariant>

namespace brumel {

// A whole number, read exactly as the database layer reads one
// (plat::db::toInt32), except that Null is no number either: a value that
// is not a whole number raises error 13, a number beyond 32 bits error 6,
// both naming where it was read.
int EnteroLeido(const QVariant& valor, const plat::db::FieldOrigin& origen = {});
// The field of rs's current row.
int EnteroLeido(const plat::db::Recordset& rs, const QString& campo);

// The text of a value; Null gives "".
QString TextoLeido(const QVariant& valor);

// A yes/no field of rs's current row, read as a whole number (-1 or 0 as a
// rule): any but 0 is yes, Null is no; a value that is no whole number, or
// one beyond 32 bits, fails naming where it was read.
bool SiNoLeido(const plat::db::Recordset& rs, const QString& campo);

} // namespace brumel
