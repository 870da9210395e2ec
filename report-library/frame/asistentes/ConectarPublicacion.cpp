/*
 * Finds which publication file holds each evaluation of a section and opens conPublicacion on that
 * file. EvaluacionesSeccion reads the rows from the index. MapaEvaluaciones turns them into
 * entries from evaluation to file. ConectarPublicacion reopens the connection only when the file
 * changes.
 */
#include "ConectarPublicacion.h"
#include "cConfiguracion.h"
#include "denInformes.h"

#include "com/ComError.h"
#include "db/Database.h"
#include "system/ProgramFolder.h"
#include "system/Settings.h"

namespace informes {

plat::db::Recordset EvaluacionesSeccion(plat::db::Connection& conBrumel, const FiltroEvaluaciones& filtro)
{
    // Grouped by evaluation, the other columns come from the row of the
    // highest registration.
    QString sql = QStringLiteral(
        "SELECT Aux.IDNumEvaluacion, Aux.Evaluacion AS Descripcion, Aux.Evaluacion, Aux.OrdenEvaluacion, Aux.Final, "
        "Publicacion_Usuario.BD, MAX(Publicacion_Usuario.IDPublicacion_Usuario) AS IDPublicacion_Usuario "
        "FROM Aux INNER JOIN Publicacion_Usuario ON Aux.codPublicacionUsuario=Publicacion_Usuario.IDPublicacion_Usuario "
        "WHERE Publicacion_Usuario.codUsuario=? AND Aux.IDTipoEnsenanza=? AND Aux.IDCurso=? AND Aux.IDSeccion=?");
    // Values are appended in the order of the placeholders: user, teaching type, course, section,
    // and then Final when that filter is set.
    QVariantList valores{filtro.idUsuarioBrumel, filtro.idTipoEnsenanza, filtro.idCurso, filtro.idSeccion};
    if (filtro.final) {
        sql += QStringLiteral(" AND Aux.Final=?");
        valores << *filtro.final;
    }
    sql += QStringLiteral(" GROUP BY Aux.IDNumEvaluacion ORDER BY ");
    // Example: with ordinariasPrimero the order is "Aux.Final DESC, Aux.OrdenEvaluacion,
    // Aux.IDNumEvaluacion". IDNumEvaluacion breaks ties in the order.
    if (filtro.ordinariasPrimero)
        sql += QStringLiteral("Aux.Final DESC, ");
    sql += QStringLiteral("Aux.OrdenEvaluacion, Aux.IDNumEvaluacion");
    return conBrumel.execute(sql, valores);
}

void MapaEvaluaciones::Cargar(plat::db::Recordset& rs)
{
    m_rutas.clear();
    // Without that column every row counts as registration 0, so among rows for the same
    // evaluation the first one read is kept.
    const bool conRegistro = rs.fieldIndex(QStringLiteral("IDPublicacion_Usuario")) >= 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint32 id = rs.int32(QStringLiteral("IDNumEvaluacion"));
        const qint32 registro = conRegistro ? rs.int32(QStringLiteral("IDPublicacion_Usuario")) : 0;
        const auto it = m_rutas.constFind(id);
        // Example: rows (3, 10, "a.mdb") and (3, 12, "b.mdb") leave evaluation 3 on b.mdb
        // whichever row comes first. Rows with equal registrations keep the earlier one.
        if (it == m_rutas.constEnd() || registro > it->registro)
            m_rutas.insert(id, {registro, plat::sys::importedFileOf(objConfiguracion().RutaAplicacion(),
                                                                    rs.value(QStringLiteral("BD")).toString())});
    }
    // Rewinds so the caller can read the same rows again.
    rs.moveFirst();
}

QString MapaEvaluaciones::Ruta(qint32 idEvaluacion) const
{
    const auto it = m_rutas.constFind(idEvaluacion);
    if (it == m_rutas.constEnd())
        throw plat::com::ComError(plat::com::ErrInvalidCall, QStringLiteral("evaluación %1").arg(idEvaluacion));
    return it->ruta;
}

void ConectarPublicacion(plat::db::Connection& conPublicacion, const plat::db::Connection& conInformes,
                         const QString& ruta)
{
    // The file is compared as text, so the same file written another way counts as a different one
    // and is reopened.
    if (conPublicacion.isOpen() && conPublicacion.dataSource() == ruta)
        return;
    // Closing first lets the fields, data source and password be replaced. A failed open below
    // leaves the connection closed, so the next call tries again.
    conPublicacion.close();
    conPublicacion.setFields(conInformes.fields());
    conPublicacion.setDataSource(ruta);
    conPublicacion.setConnectionProperty(
        QStringLiteral("Jet OLEDB:Database Password"),
        plat::sys::Settings::value(QStringLiteral("Seguridad"), QStringLiteral("ContrasenaBaseDatos")));
    conPublicacion.open();
}

void ConectarPublicacion(const QString& ruta)
{
    const denInformes& entorno = denInformes::instancia();
    ConectarPublicacion(entorno.conPublicacion(), entorno.conInformes(), ruta);
}

} // namespace informes
