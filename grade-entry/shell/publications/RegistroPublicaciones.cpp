/*
 * Reads and edits the publication register of the program database, and lists the rows of an
 * opened publication. Register queries go through Publicacion_Usuario joined to Usuario and
 * Centro, and the AUX table holds each registration's section index. Publication queries build
 * their rows from sections and evaluations, and add pending-subject rows only when the publication
 * has the Alumnopte_MatDet table. Registered file names are compared by their name part alone,
 * under the case rule chosen at build time.
 */
#include "RegistroPublicaciones.h"
#include "ValoresLeidos.h"

#include "db/Database.h"
#include "db/GuardaTransaccion.h"
#include "system/EventThrottle.h"
#include "system/ProgramFolder.h"

namespace brumel {

namespace {

// One row per section and evaluation pair, with the Personal row whose CodUsuario is the single
// parameter. Without such a row the result is empty.
const QString ParteNormal = QStringLiteral(
    "SELECT 'Normal' AS Tipo, TipoEnsenanza.Nombre, Curso.IDCurso, Curso.Descripcion, Seccion.Descripcion, "
    "Seccion.IDSeccion, NumEvaluacion.IDNumEvaluacion, NumEvaluacion.Descripcion, Personal.IDPersonal "
    "FROM TipoEnsenanza, Curso, Seccion, Seccion_NumEvaluacion, NumEvaluacion, Personal "
    "WHERE Seccion.codCurso=Curso.IDCurso AND Curso.codTipoEnsenanza=TipoEnsenanza.IDTipoEnsenanza "
    "AND Seccion.IDSeccion=Seccion_NumEvaluacion.codSeccion "
    "AND Seccion_NumEvaluacion.codNumEvaluacion=NumEvaluacion.IDNumEvaluacion AND Personal.CodUsuario=?");

// The sections and evaluations of the pupils with pending-subject grade rows
// in the given table (EvaluacionPte or EvaluacionActaPte).
QString partePendiente(const QString& tabla)
{
    // %1 is substituted in three places. The scalar subquery puts IDPersonal on every row and
    // brings one more parameter, so the nine columns line up with ParteNormal's for UNION.
    return QStringLiteral(
               "SELECT 'Pendiente' AS Tipo, TipoEnsenanza.Nombre, Curso.IDCurso, Curso.Descripcion, "
               "Seccion.Descripcion, Seccion.IDSeccion, NumEvaluacion.IDNumEvaluacion, NumEvaluacion.Descripcion, "
               "(SELECT Personal.IDPersonal FROM Personal WHERE Personal.CodUsuario=?) AS IDPersonal "
               "FROM Tipoensenanza INNER JOIN (Curso INNER JOIN (Seccion INNER JOIN (Alumno INNER JOIN "
               "(Alumnopte_MatDet INNER JOIN (%1 INNER JOIN NumEvaluacion "
               "ON %1.codNumEvaluacion=NumEvaluacion.idNumEvaluacion) "
               "ON Alumnopte_MatDet.idAlumnopte_MatDet=%1.codAlumnopte_MatDet) "
               "ON Alumno.idalumno=Alumnopte_MatDet.codalumno) ON Seccion.idseccion=Alumno.codseccion) "
               "ON seccion.codcurso=curso.IDcurso) ON curso.codTipoensenanza=Tipoensenanza.idTipoensenanza")
        .arg(tabla);
}

bool tienePendientes(plat::db::Connection& publicacion)
{
    // A publication without pending subjects lacks the table: the probe
    // failing is the answer, not an error.
    try {
        // Any DbError is taken as the table being absent.
        publicacion.execute(QStringLiteral("SELECT * FROM Alumnopte_MatDet"));
        return true;
    } catch (const plat::db::DbError&) {
        return false;
    }
}

// Windows and macOS builds match "Notas.mdb" with "NOTAS.MDB"; other builds need the exact case.
constexpr Qt::CaseSensitivity MayusculasDelSistema =
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

} // namespace

// A registration is listed only when the local user and centre also carry the given central codes.
plat::db::Recordset PublicacionesDelUsuario(plat::db::Connection& programa, int idCentro, int idUsuario,
                                            int idUsuarioOriginal, int idCentroOriginal)
{
    return programa.execute(
        QStringLiteral("SELECT Evaluacion, Fecha, Bd, Exportada, CodPublicacionOriginal, IdPublicacion_Usuario, Bd "
                       "FROM Publicacion_Usuario INNER JOIN (Usuario INNER JOIN Centro "
                       "ON Usuario.codcentro=Centro.IDcentro) ON Publicacion_Usuario.codUsuario=Usuario.IDusuario "
                       "WHERE IDCentro=? AND IDUsuario=? AND CodUsuarioOriginal=? AND CodCentroOriginal=?"),
        {idCentro, idUsuario, idUsuarioOriginal, idCentroOriginal});
}

plat::db::Recordset FilasDePublicacion(plat::db::Connection& publicacion, int idUsuarioOriginal)
{
    // Without pending subjects the statement has one parameter; with them it has three, one for
    // each part in order. UNION also drops duplicate rows.
    if (!tienePendientes(publicacion))
        return publicacion.execute(ParteNormal, {idUsuarioOriginal});
    return publicacion.execute(ParteNormal + QStringLiteral(" UNION ") + partePendiente(QStringLiteral("EvaluacionPte"))
                                   + QStringLiteral(" UNION ") + partePendiente(QStringLiteral("EvaluacionActaPte")),
                               {idUsuarioOriginal, idUsuarioOriginal, idUsuarioOriginal});
}

plat::db::Recordset FilasNormalesDePublicacion(plat::db::Connection& publicacion)
{
    return publicacion.execute(QStringLiteral(
        "SELECT 'Normal' AS Tipo, TipoEnsenanza.Nombre, Curso.Descripcion, Curso.IDCurso, Seccion.Descripcion, "
        "Seccion.IDSeccion, NumEvaluacion.IDNumEvaluacion, NumEvaluacion.Descripcion "
        "FROM TipoEnsenanza, Curso, Seccion, Seccion_NumEvaluacion, NumEvaluacion "
        "WHERE Seccion.codCurso=Curso.IDCurso AND Curso.codTipoEnsenanza=TipoEnsenanza.IDTipoEnsenanza "
        "AND Seccion.IDSeccion=Seccion_NumEvaluacion.codSeccion "
        "AND Seccion_NumEvaluacion.codNumEvaluacion=NumEvaluacion.IDNumEvaluacion"));
}

QString RutaPublicacion(const QString& bdRegistrada)
{
    return plat::sys::importedFileOf(plat::sys::programFolder(), bdRegistrada);
}

bool ArchivoRegistrado(plat::db::Connection& programa, const QString& nombreArchivo)
{
    plat::db::Recordset rs = programa.execute(QStringLiteral("SELECT BD FROM Publicacion_Usuario"));
    plat::sys::EventThrottle eventos;
    // Every registration is scanned, and the throttle keeps events flowing during a long list.
    for (; !rs.eof(); rs.moveNext()) {
        eventos.processEvents();
        // Only the name part of each registered path is compared, so "C:/a/x.mdb" matches "x.mdb"
        // whatever its folder.
        if (plat::sys::fileNameOf(TextoLeido(rs.value(0))).compare(nombreArchivo, MayusculasDelSistema) == 0)
            return true;
    }
    return false;
}

QStringList ArchivosSinExportar(plat::db::Connection& programa, int codPublicacion, int codCentro)
{
    // Only unexported copies are listed, at any local centre bound to the central centre code.
    plat::db::Recordset rs = programa.execute(
        QStringLiteral("SELECT BD FROM Publicacion_Usuario WHERE CodPublicacionOriginal=? AND Exportada=0 "
                       "AND CodCentro IN (SELECT IdCentro FROM Centro WHERE CodCentroOriginal=?)"),
        {codPublicacion, codCentro});
    QStringList archivos;
    // Only the file names are returned, not the folders.
    for (; !rs.eof(); rs.moveNext())
        archivos << plat::sys::fileNameOf(TextoLeido(rs.value(0)));
    return archivos;
}

bool ExisteIndiceSecciones(plat::db::Connection& programa)
{
    for (const QString& tabla : programa.tableNames())
        if (tabla.toUpper() == QLatin1String("AUX"))
            return true;
    return false;
}

void EliminarRegistroPublicacion(plat::db::Connection& programa, int idPublicacion)
{
    // This is checked before the guard, so without an AUX table only the register row is deleted.
    const bool hayIndice = ExisteIndiceSecciones(programa);
    // Both deletes run under one guard, and Confirmar is reached only after both statements have
    // run.
    plat::db::GuardaTransaccion transaccion(programa);
    programa.execute(QStringLiteral("DELETE FROM Publicacion_Usuario WHERE IdPublicacion_Usuario=?"), {idPublicacion});
    if (hayIndice)
        programa.execute(QStringLiteral("DELETE FROM AUX WHERE codPublicacionUsuario=?"), {idPublicacion});
    transaccion.Confirmar();
}

} // namespace brumel
