#include "TiposNota.h"

#include "BdPublicacion.h"
#include "ColumnasNota.h"

#include "db/Database.h"

#include <algorithm>

namespace brumel {

namespace {

// Two texts as a NOCASE column compares them: ASCII letters without regard
// to case, every other character as it is.
bool MismoTexto(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y && !(x < 128 && y < 128 && QChar::toLower(x) == QChar::toLower(y)))
            return false;
    }
    return true;
}

} // namespace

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
    // Every row with its key, so that an order that is no number names its
    // row; each name and order is then taken once, at its first row, as
    // DISTINCT would give them.
    plat::db::Recordset rs = conexion.execute(
        QStringLiteral("SELECT IDTipoNota, Nombre, Orden FROM TipoNota WHERE Abreviatura=-1 AND CodTipoMateria IN "
                       "(SELECT IDTipoMateria FROM TipoMateria WHERE CodSistemaCalificacion IN (SELECT "
                       "IDSistemaCalificacion FROM Sistemacalificacion WHERE CodTipoEnsenanza=?)) ORDER BY Orden"),
        {idTipoEnsenanza});
    std::vector<TipoNotaColumna> tipos;
    for (; !rs.eof(); rs.moveNext()) {
        const int orden = rs.int32(QStringLiteral("Orden"));
        if (orden < PrimeraColumnaNota || orden > UltimaColumnaNota)
            continue; // no grid has a column for it
        const TipoNotaColumna tipo{orden, rs.value(QStringLiteral("Nombre")).toString()};
        const auto igual = [&](const TipoNotaColumna& otro) {
            return otro.columna == tipo.columna && MismoTexto(otro.nombre, tipo.nombre);
        };
        if (std::none_of(tipos.begin(), tipos.end(), igual))
            tipos.push_back(tipo);
    }
    return tipos;
}

} // namespace brumel
