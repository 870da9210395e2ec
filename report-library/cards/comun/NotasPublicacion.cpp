#include "NotasPublicacion.h"

#include "db/Database.h"

namespace informes {

NotasPublicacion NotasPublicacion::Leer(plat::db::Connection& conPublicacion)
{
    NotasPublicacion notas;
    plat::db::Recordset rs = conPublicacion.execute(
        QStringLiteral("SELECT IDNota, Descripcion, DescripcionCorta, Aprobado FROM Nota ORDER BY IDNota"));
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 id = rs.value(0).toLongLong();
        if (notas.m_notas.contains(id))
            continue;   // the first row of an id, as a look-up by id finds it
        notas.m_notas.insert(id, {rs.value(1).toString(), rs.value(2).toString(), rs.value(3).toLongLong() != 0});
    }
    return notas;
}

const NotaPublicacion* NotasPublicacion::Buscar(qint64 idNota) const
{
    const auto it = m_notas.constFind(idNota);
    return it == m_notas.constEnd() ? nullptr : &*it;
}

} // namespace informes
