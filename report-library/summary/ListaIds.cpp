#include "ListaIds.h"

#include "com/ComError.h"
#include "db/Database.h"

#include <QSet>
#include <cmath>
#include <limits>

namespace informes {

qint32 Id(const QVariant& valor)
{
    if (valor.isNull())
        return 0;
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    if (!ok || std::trunc(numero) != numero || numero < std::numeric_limits<qint32>::min()
        || numero > std::numeric_limits<qint32>::max())
        throw plat::com::ComError(plat::com::ErrTypeMismatch, valor.toString());
    return qint32(numero);
}

QString TextoIds(const ListaIds& ids)
{
    QStringList textos;
    textos.reserve(ids.size());
    for (qint32 id : ids)
        textos << QString::number(id);
    return textos.join(u',');
}

ListaIds IdsDe(plat::db::Recordset& rs, const QString& columna)
{
    ListaIds ids;
    QSet<qint32> vistos;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint32 id = Id(rs.value(columna));
        if (!vistos.contains(id)) {
            vistos.insert(id);
            ids << id;
        }
    }
    rs.moveFirst();
    return ids;
}

ListaIds Union(ListaIds a, const ListaIds& b)
{
    for (qint32 id : b)
        if (!a.contains(id))
            a << id;
    return a;
}

} // namespace informes
