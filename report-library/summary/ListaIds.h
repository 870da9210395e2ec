#pragma once
// Lists of ids as the summary's statements take them. Ids are read from
// the databases as integers and written back into statements as digits,
// so no text of a database ever becomes part of a statement.

#include "db/Database.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace informes {

using ListaIds = QList<qint32>;

// An id read from a field as every number is (plat::db::toInt32): Null is
// 0, a field that is not a whole number is error 13, one beyond 32 bits an
// overflow (error 6), both naming where it was read.
qint32 Id(const QVariant& valor, const plat::db::FieldOrigin& origen = {});
// The field of rs's current row, naming its row too.
qint32 Id(const plat::db::Recordset& rs, const QString& columna);
qint32 Id(const plat::db::Recordset& rs, int columna);

// "4,7,9". Callers never put an empty list into a statement: nothing can be
// found in it, and they stop before.
QString TextoIds(const ListaIds& ids);

// The ids of a column of every row of rs, in order, without repeats; rs is
// left on its first row.
ListaIds IdsDe(plat::db::Recordset& rs, const QString& columna);

// A list with the ids of b that a lacks appended.
ListaIds Union(ListaIds a, const ListaIds& b);

} // namespace informes
