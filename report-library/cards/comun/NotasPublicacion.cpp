/*
 * Reads a publication's Nota rows once into a hash by id, either all of them or only those of one
 * teaching type's grading systems, and answers look-ups from that hash by pointer.
 */
#include "NotasPublicacion.h"

#include "db/Database.h"

namespace informes {

NotasPublicacion NotasPublicacion::Leer(plat::db::Connection& conPublicacion)
{
    return LeerFilas(conPublicacion.execute(
        QStringLiteral("SELECT IDNota, Descripcion, DescripcionCorta, Aprobado FROM Nota ORDER BY IDNota")));
}

NotasPublicacion NotasPublicacion::LeerTipoEnsenanza(plat::db::Connection& conPublicacion, qint32 tipoEnsenanza)
{
    return LeerFilas(conPublicacion.execute(
        QStringLiteral("SELECT Nota.IDNota, Nota.Descripcion, Nota.DescripcionCorta, Nota.Aprobado FROM Nota, "
                       "SistemaCalificacion, TipoNota, TipoEnsenanza, TipoMateria WHERE "
                       "Nota.codSistemaCalificacion=SistemaCalificacion.IDSistemaCalificacion AND "
                       "SistemaCalificacion.codTipoEnsenanza=TipoEnsenanza.IDTipoEnsenanza AND "
                       "Nota.codTipoNota=TipoNota.IDTipoNota AND TipoNota.codTipoMateria=TipoMateria.IDTipoMateria AND "
                       "TipoMateria.codEspecificarTipoMateria IN(1,2,4) AND SistemaCalificacion.codTipoEnsenanza=? "
                       "ORDER BY Nota.IDNota"),
        {tipoEnsenanza}));
}

NotasPublicacion NotasPublicacion::LeerFilas(plat::db::Recordset rs)
{
    NotasPublicacion notas;
    // An empty result gives an empty set, for which every Buscar returns null.
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 id = rs.int32(0);
        if (notas.m_notas.contains(id))
            continue;   // the first row of an id, as a look-up by id finds it
        // Columns are read by position, as both queries select them. A Null description becomes
        // empty text, and any nonzero Aprobado counts as passing.
        notas.m_notas.insert(id, {rs.value(1).toString(), rs.value(2).toString(), rs.int32(3) != 0});
    }
    return notas;
}

const NotaPublicacion* NotasPublicacion::Buscar(qint32 idNota) const
{
    const auto it = m_notas.constFind(idNota);
    // The pointer points into the hash, so it stays valid only while this object lives and is not
    // changed.
    return it == m_notas.constEnd() ? nullptr : &*it;
}

} // namespace informes
