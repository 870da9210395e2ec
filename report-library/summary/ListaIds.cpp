/*
 * Reads ids from recordsets and joins or merges id lists, keeping first-seen order and dropping
 * duplicates.
 */
#include "ListaIds.h"

#include "db/Database.h"

#include <QSet>

namespace informes {

qint32 Id(const QVariant& valor, const plat::db::FieldOrigin& origen) { return plat::db::toInt32(valor, origen); }

qint32 Id(const plat::db::Recordset& rs, int columna) { return rs.int32(columna); }

qint32 Id(const plat::db::Recordset& rs, const QString& columna) { return Id(rs, rs.requireField(columna)); }

QString TextoIds(const ListaIds& ids)
{
    QStringList textos;
    textos.reserve(ids.size());
    for (qint32 id : ids)
        textos << QString::number(id);
    // For example, 4, 7 and 9 give "4,7,9"; an empty list gives an empty string.
    return textos.join(u',');
}

ListaIds IdsDe(plat::db::Recordset& rs, const QString& columna)
{
    ListaIds ids;
    QSet<qint32> vistos;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint32 id = Id(rs, columna);
        if (!vistos.contains(id)) {
            vistos.insert(id);
            ids << id;
        }
    }
    // The recordset is left on its first row so the caller can read it again.
    rs.moveFirst();
    return ids;
}

ListaIds Union(ListaIds a, const ListaIds& b)
{
    // a keeps its order, and each id of b not yet present goes at the end once.
    for (qint32 id : b)
        if (!a.contains(id))
            a << id;
    return a;
}

} // namespace informes
