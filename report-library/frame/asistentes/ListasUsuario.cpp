/*
 * Reads the user's teaching types, courses and sections from Aux. Only rows whose
 * codPublicacionUsuario is one of his registrations in Publicacion_Usuario are kept, and courses
 * and sections are narrowed by the choices above them.
 */
#include "ListasUsuario.h"

#include "db/Database.h"

namespace informes {

plat::db::Recordset TiposEnsenanzaUsuario(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel)
{
    // Before the first import the program database has no index of
    // publications: the user has none.
    if (!conBrumel.tableNames().contains(QStringLiteral("Aux"), Qt::CaseInsensitive))
        return conBrumel.execute(
            QStringLiteral("SELECT 0 AS IDTipoEnsenanza, '' AS Nombre, 0 AS OrdenTipoEnsenanza WHERE 0"));
    return conBrumel.execute(
        QStringLiteral("SELECT DISTINCT IDTipoEnsenanza, TipoEnsenanza AS Nombre, OrdenTipoEnsenanza FROM Aux WHERE "
                       "codPublicacionUsuario IN (SELECT IDPublicacion_Usuario FROM Publicacion_Usuario WHERE "
                       "codUsuario=?) ORDER BY OrdenTipoEnsenanza"),
        {idUsuarioBrumel});
}

plat::db::Recordset CursosUsuario(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel, qint32 idTipoEnsenanza)
{
    // The parameters follow the order of the placeholders: user, then teaching type. The order
    // columns are selected so that the DISTINCT rows carry what ORDER BY sorts by.
    return conBrumel.execute(
        QStringLiteral("SELECT DISTINCT IDCurso, Curso AS Descripcion, OrdenTipoEnsenanza, OrdenCurso FROM Aux WHERE "
                       "codPublicacionUsuario IN (SELECT IDPublicacion_Usuario FROM Publicacion_Usuario WHERE "
                       "codUsuario=?) AND IDTipoEnsenanza=? ORDER BY OrdenTipoEnsenanza, OrdenCurso"),
        {idUsuarioBrumel, idTipoEnsenanza});
}

plat::db::Recordset SeccionesUsuario(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel, qint32 idTipoEnsenanza,
                                     qint32 idCurso)
{
    // Here Aux is also joined to Publicacion_Usuario. Within equal type and course orders,
    // sections come out by name under the NOCASE_UNICODE collation.
    return conBrumel.execute(
        QStringLiteral("SELECT DISTINCT IDSeccion, Seccion AS Descripcion, OrdenTipoEnsenanza, OrdenCurso FROM Aux, "
                       "Publicacion_Usuario WHERE codPublicacionUsuario IN (SELECT IDPublicacion_Usuario FROM "
                       "Publicacion_Usuario WHERE codUsuario=?) AND IDTipoEnsenanza=? AND IDCurso=? AND "
                       "Aux.codPublicacionUsuario=Publicacion_Usuario.IDPublicacion_Usuario "
                       "ORDER BY OrdenTipoEnsenanza, OrdenCurso, Seccion COLLATE NOCASE_UNICODE"),
        {idUsuarioBrumel, idTipoEnsenanza, idCurso});
}

} // namespace informes
