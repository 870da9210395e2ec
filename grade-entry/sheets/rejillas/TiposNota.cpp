#include "TiposNota.h"

#include "BdPublicacion.h"
#include "ColumnasNota.h"

#include "db/Database.h"

namespace brumel {

std::optional<QString> LeerNombreTipoMateria(plat::db::Connection& conexion, int idTipoEnsenanza)
{
    return PrimerTexto(conexion.execute(QStringLiteral("SELECT Nombre FROM TipoMateria WHERE CodEspecificarTipoMateria=1 "
                                                      "AND CodSistemaCalificacion IN (SELECT IDSistemaCalificacion "
                                                      "FROM SistemaCalificacion WHERE CodTipoEnsenanza=?)"),
                                       {idTipoEnsenanza}),
                       QStringLiteral("Nombre"));
}

std::vector<TipoNotaColumna> LeerTiposNotaColumnas(plat::db::Connection& conexion, int idTipoEnsenanza)
{
    plat::db::Recordset rs = conexion.execute(
        QStringLiteral("SELECT DISTINCT Nombre, Orden FROM TipoNota WHERE Abreviatura=-1 AND CodTipoMateria IN (SELECT "
                       "IDTipoMateria FROM TipoMateria WHERE CodSistemaCalificacion IN (SELECT IDSistemaCalificacion "
                       "FROM Sistemacalificacion WHERE CodTipoEnsenanza=?)) ORDER BY Orden"),
        {idTipoEnsenanza});
    std::vector<TipoNotaColumna> tipos;
    for (; !rs.eof(); rs.moveNext()) {
        const int orden = rs.int32(QStringLiteral("Orden"));
        if (orden < PrimeraColumnaNota || orden > UltimaColumnaNota)
            continue; // no grid has a column for it
        tipos.push_back({orden, rs.value(QStringLiteral("Nombre")).toString()});
    }
    return tipos;
}

} // namespace brumel
