/*
 * Reads up to 15 subjects from the recordset's current row into one heading row and pads with
 * empty names once the rows run out. Ids are recorded only for subjects actually read.
 */
#include "ValoresMaterias.h"

#include "db/Database.h"

namespace informes {

FilaMaterias ValoresMaterias(qint32 bloque, plat::db::Recordset& rs)
{
    FilaMaterias fila;
    fila.valores << bloque;
    for (int s = 1; s <= MateriasPorBloque; ++s) {
        // For example, 7 remaining rows give 7 names, 8 empty texts and 7 ids.
        if (rs.eof()) {
            fila.valores << QString();
            continue;
        }
        fila.ids << Id(rs, QStringLiteral("CODMATERIADETALLES"));
        QString nombre;
        if (Id(rs, QStringLiteral("CODESPECIFICARTIPOMATERIA")) == 4) {
            nombre = rs.value(QStringLiteral("NOMBRE")).toString();
        } else {
            nombre = rs.value(QStringLiteral("ABREVIATURA")).toString();
            if (nombre.isEmpty())
                nombre = rs.value(QStringLiteral("DESCRIPCIONCORTA")).toString();
        }
        fila.valores << nombre;
        rs.moveNext();
    }
    return fila;
}

} // namespace informes
