/*
 * Helpers for a publication database. They open a connection using the shared publication
 * connection string and a given path, then create its indices. They read one column of a result,
 * and they look up a user's staff record by user code, passing each id as a bound parameter.
 */
#include "BdPublicacion.h"

#include "IndicesPublicacion.h"
#include "cIFunciones.h"
#include "denBrumel.h"

#include "db/Database.h"

namespace brumel {

// An empty result gives nullopt; otherwise the named column of the current row is returned as
// text.
std::optional<QString> PrimerTexto(plat::db::Recordset&& resultado, const QString& columna)
{
    if (resultado.recordCount() == 0)
        return std::nullopt;
    return resultado.value(columna).toString();
}

void AbrirPublicacion(plat::db::Connection& conexion, const QString& ruta)
{
    conexion.setConnectionString(denBrumel::instancia().conPublicacion().connectionString());
    cIFunciones().EstablecerRutaConexion(conexion, ruta);
    conexion.open();
    CrearIndicesAlAbrir(conexion);
}

int IDPersonalDeUsuario(plat::db::Connection& conexion, int idUsuarioOriginal)
{
    plat::db::Recordset rs =
        conexion.execute(QStringLiteral("SELECT IDPersonal FROM Personal WHERE CodUsuario=?"), {idUsuarioOriginal});
    // 0 means no staff record has this user code.
    return rs.recordCount() > 0 ? rs.int32(QStringLiteral("IDPersonal")) : 0;
}

bool EsTutor(plat::db::Connection& conexion, int idUsuarioOriginal, int idSeccion)
{
    plat::db::Recordset rs = conexion.execute(
        QStringLiteral("SELECT IDPersonal FROM Personal WHERE CodUsuario=? AND IDPersonal IN "
                       "(SELECT CodTutor FROM Seccion WHERE IDSeccion=?)"),
        {idUsuarioOriginal, idSeccion});
    // True only when the user's staff record is the one named as tutor of that section.
    return rs.recordCount() > 0;
}

} // namespace brumel
