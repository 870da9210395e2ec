/*
 * Builds the SQL text that the evaluation-summary builders run on the publication, and runs the
 * queries that narrow sections and test enrolment. ConsultaSecciones yields a query text that
 * ConsultaEvaluaciones and SeccionesConDatos embed as a subquery. ConsultaEvaluaciones has two
 * forms: one over the evaluations configured for the chosen sections, and one, for recovery while
 * a report is built, over evaluations with a failed grade. SeccionesConDatos narrows the chosen
 * sections in three queries, each fed the previous one's ids, and returns an empty list as soon as
 * a step finds nothing.
 */
#include "ConsultasResumen.h"

#include "db/Database.h"

#include <QStringList>

namespace informes {

namespace {

// Yes/no conditions write the report database's true, -1.
const QString Verdadero = QStringLiteral("-1");

QString CondicionTipos(const ListaIds& tipos)
{
    if (tipos.isEmpty())
        return QStringLiteral("0=1");   // no teaching type: no section
    // More than one type becomes an IN list of TextoIds's text.
    if (tipos.size() > 1)
        return QStringLiteral("codTipoEnsenanza IN(") + TextoIds(tipos) + u')';
    // A single type is compared directly; e.g. {3} gives "codTipoEnsenanza =3".
    return QStringLiteral("codTipoEnsenanza =") + QString::number(tipos.first());
}

QString Anadir(QString sql, const QStringList& condiciones)
{
    // Each condition is joined with " AND "; an empty list returns sql unchanged.
    for (const QString& c : condiciones)
        sql += QStringLiteral(" AND ") + c;
    return sql;
}

const QString OrdenEvaluaciones =
    QStringLiteral("ORDER BY NumEvaluacion.Final Desc,NumEvaluacion.Extraordinaria Desc, NumEvaluacion.Orden");

// The recovery form over one grade table (Evaluacion or EvaluacionActa).
QString EvaluacionesConSuspensos(const QString& tabla, const QString& secciones, const QString& evaluacion)
{
    // %1 is the grade table, used in several joins, and %2 is ConsultaSecciones's whole text, so
    // the section filter runs as a subquery; evaluacion is appended after the WHERE and starts
    // with " AND " or is empty.
    return QStringLiteral(
               "SELECT DISTINCT NumEvaluacion.IDNumEvaluacion, NumEvaluacion.Descripcion, "
               "NumEvaluacion.Orden, NumEvaluacion.Final,NumEvaluacion.Extraordinaria FROM Seccion INNER JOIN (Curso "
               "INNER JOIN (Alumno INNER JOIN ((Alumno_MateriaDetalles INNER JOIN MateriaDetalles ON "
               "Alumno_MateriaDetalles.codMateriaDetalles=MateriaDetalles.IDMateriaDetalles) "
               "INNER JOIN ((%1 INNER JOIN NumEvaluacion ON %1.codNumEvaluacion=NumEvaluacion.IDNumEvaluacion) "
               "LEFT JOIN Nota ON %1.codNota=Nota.IDNota) ON "
               "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=%1.codAlumno_MateriaDetalles) "
               "ON Alumno.IDAlumno=Alumno_MateriaDetalles.codAlumno) ON Curso.IDCurso=Alumno.codCurso) "
               "ON Seccion.IDSeccion=Alumno.codSeccion WHERE Alumno.codSeccion IN(%2) AND Nota.Aprobado=0")
               .arg(tabla, secciones)
        + evaluacion;
}

// Reads the column's ids with IdsDe and gives them as TextoIds text for an IN list.
QString Lista(plat::db::Recordset& rs, const QString& columna) { return TextoIds(IdsDe(rs, columna)); }

} // namespace

QString ConsultaSecciones(const EleccionResumen& eleccion, const ListaIds& tipos)
{
    // The type condition always comes first; e.g. tipos {2}, course 5 and the recovery box ticked
    // give "... WHERE Seccion.codCurso=Curso.IDCurso  AND codTipoEnsenanza =2 AND codCurso=5 AND
    // Seguimiento=-1".
    QStringList condiciones{CondicionTipos(tipos)};
    if (eleccion.curso)
        condiciones << QStringLiteral("codCurso=") + QString::number(*eleccion.curso);
    if (eleccion.seccion)
        condiciones << QStringLiteral("IDSeccion=") + QString::number(*eleccion.seccion);
    if (eleccion.recuperacion)
        condiciones << QStringLiteral("Seguimiento=") + Verdadero;
    return Anadir(QStringLiteral("SELECT Seccion.IDSeccion FROM Seccion, Curso WHERE Seccion.codCurso=Curso.IDCurso "),
                  condiciones);
}

QString ConsultaEvaluaciones(const EleccionResumen& eleccion, const ListaIds& tipos)
{
    if (eleccion.recuperacion && eleccion.generando) {
        // The filter keeps a trailing space and lands after Nota.Aprobado=0 in both halves.
        const QString evaluacion = eleccion.evaluacion
                                       ? QStringLiteral(" AND NumEvaluacion.IDNumEvaluacion=")
                                             + QString::number(*eleccion.evaluacion) + u' '
                                       : QString();
        const QString secciones = ConsultaSecciones(eleccion, tipos);
        // Failures are sought in both grade tables, joined by UNION, before the shared ordering.
        return EvaluacionesConSuspensos(QStringLiteral("Evaluacion"), secciones, evaluacion) + QStringLiteral("  UNION ")
            + EvaluacionesConSuspensos(QStringLiteral("EvaluacionActa"), secciones, evaluacion) + u' '
            + OrdenEvaluaciones;
    }

    QStringList condiciones;
    // A type of 0 or less sets no type filter; tipos plays no part in this form.
    if (eleccion.tipo && *eleccion.tipo > 0)
        condiciones << QStringLiteral("Curso.codTipoEnsenanza=") + QString::number(*eleccion.tipo);
    if (eleccion.curso)
        condiciones << QStringLiteral("Seccion.codCurso=") + QString::number(*eleccion.curso);
    if (eleccion.seccion)
        condiciones << QStringLiteral("Seccion.IDSeccion=") + QString::number(*eleccion.seccion);
    // The chosen evaluation narrows the list only while a report is built; otherwise every
    // evaluation of the matching sections is listed.
    if (eleccion.evaluacion && eleccion.generando)
        condiciones << QStringLiteral("NumEvaluacion.IDNumEvaluacion=") + QString::number(*eleccion.evaluacion);
    if (eleccion.recuperacion)
        condiciones << QStringLiteral("Seguimiento=") + Verdadero;
    const QString s = Anadir(
        QStringLiteral("SELECT NumEvaluacion.IDNumEvaluacion, NumEvaluacion.Descripcion, "
                       "NumEvaluacion.Orden, NumEvaluacion.Final,NumEvaluacion.Extraordinaria "
                       "FROM NumEvaluacion, Seccion_NumEvaluacion, Seccion, Curso "
                       "WHERE NumEvaluacion.IDNumEvaluacion=Seccion_NumEvaluacion.codNumEvaluacion "
                       "AND Seccion_NumEvaluacion.codSeccion=Seccion.IDSeccion "
                       "AND Seccion.codCurso=Curso.IDCurso "),
        condiciones);
    return s + QStringLiteral(" UNION ") + s + u' ' + OrdenEvaluaciones;
}

ListaIds SeccionesConDatos(plat::db::Connection& con, const EleccionResumen& eleccion, const ListaIds& tipos,
                           const ListaIds& evaluaciones)
{
    // Without types or evaluations no section can qualify, so no query is run.
    if (tipos.isEmpty() || evaluaciones.isEmpty())
        return {};
    plat::db::Recordset rs = con.execute(ConsultaSecciones(eleccion, tipos));
    // A count of 0 or below ends the search with an empty list.
    if (rs.recordCount() <= 0)
        return {};
    const QString elegidas = Lista(rs, QStringLiteral("IDSeccion"));

    // The sections with subjects of kinds 1 or 4, pupils and evaluations:
    // each section is asked once whether it has a pupil and an evaluation,
    // rather than joining every pupil with every subject and evaluation.
    rs = con.execute(QStringLiteral(
        "SELECT codSeccion FROM (SELECT DISTINCT Seccion_MateriaDetalles.codSeccion FROM "
        "Materia, MateriaDetalles, Seccion_MateriaDetalles, TipoMateria "
        "WHERE Materia.IDMateria= MateriaDetalles.codMateria "
        "AND MateriaDetalles.IDMateriaDetalles=Seccion_MateriaDetalles.codMateriaDetalles "
        "AND MateriaDetalles.codTipoMateria=TipoMateria.IDTipoMateria "
        "AND TipoMateria.codEspecificarTipoMateria IN (1,4) "
        "AND Seccion_MateriaDetalles.codSeccion IN (%1)) AS ConMaterias "
        "WHERE EXISTS (SELECT 1 FROM Seccion_Alumno, Alumno WHERE Seccion_Alumno.codSeccion=ConMaterias.codSeccion "
        "AND Seccion_Alumno.codAlumno=Alumno.IDAlumno) "
        "AND EXISTS (SELECT 1 FROM Seccion_NumEvaluacion WHERE Seccion_NumEvaluacion.codSeccion=ConMaterias.codSeccion) "
        "ORDER BY codSeccion").arg(elegidas));
    // No chosen section has the needed subjects, pupils and evaluations, so the result is empty.
    if (rs.recordCount() <= 0)
        return {};
    const QString conMaterias = Lista(rs, QStringLiteral("codSeccion"));

    // Each section is asked once whether it has a grade at all: the first
    // one found answers, rather than every grade of the section.
    const QString conNota = QStringLiteral(
        "EXISTS (SELECT 1 FROM Seccion_Alumno, Alumno_MateriaDetalles, %1 WHERE Seccion_Alumno.codSeccion=IDSeccion "
        "AND Seccion_Alumno.codAlumno=Alumno_MateriaDetalles.codAlumno "
        "AND Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=%1.codAlumno_MateriaDetalles "
        "AND %1.codNumEvaluacion IN (%2) AND %1.codNota<>0)");
    // conNota is filled once per grade table before insertion, so the outer arg, which replaces %1
    // to %3 in one pass, meets no markers of its own; a grade counts when codNota is not 0 in one
    // of the listed evaluations.
    const QString e = TextoIds(evaluaciones);
    // Starts from the sections of conMaterias that have a pupil row and keeps those with a grade
    // in Evaluacion or in EvaluacionActa.
    rs = con.execute(QStringLiteral("WITH Secciones AS MATERIALIZED (SELECT DISTINCT codSeccion AS IDSeccion FROM "
                                    "Seccion_Alumno WHERE codSeccion IN(%1)) SELECT IDSeccion FROM Secciones WHERE %2 "
                                    "OR %3 ORDER BY IDSeccion")
                         .arg(conMaterias, conNota.arg(QStringLiteral("Evaluacion"), e),
                              conNota.arg(QStringLiteral("EvaluacionActa"), e)));
    // The ids come back in ascending order, as ORDER BY IDSeccion gives them.
    return IdsDe(rs, QStringLiteral("IDSeccion"));
}

plat::db::Recordset SeccionesDelResumen(plat::db::Connection& con, const ListaIds& secciones)
{
    // The two Descripcion columns are aliased CDescripcion and SDescripcion so the summary can
    // read both by name.
    return con.execute(
        QStringLiteral("SELECT TipoEnsenanza.IDTipoEnsenanza, TipoEnsenanza.Nombre,CURSO.Descripcion AS CDescripcion, "
                       "Seccion.IDSeccion, Seccion.Descripcion AS SDescripcion FROM Seccion INNER JOIN (Curso INNER "
                       "JOIN TipoEnsenanza ON Curso.codTipoEnsenanza=TipoEnsenanza.IDTipoEnsenanza) ON "
                       "Seccion.codCurso=Curso.IDCurso WHERE Seccion.IDSeccion IN(%1) "
                       "ORDER BY TipoEnsenanza.Orden, Curso.Orden, Seccion.Descripcion")
            .arg(TextoIds(secciones)));
}

bool TomaMateria(plat::db::Connection& con, qint32 alumno, qint32 materia, qint32 evaluacion)
{
    // Each half of the UNION has its own three placeholders, so alumno, materia and evaluacion are
    // passed twice in that order; codnota's value is never read.
    plat::db::Recordset rs = con.execute(
        QStringLiteral(
            "SELECT codnota FROM Evaluacion INNER JOIN Alumno_MateriaDetalles ON "
            "Evaluacion.CodAlumno_MateriaDetalles=Alumno_MateriaDetalles.idAlumno_MateriaDetalles "
            "WHERE Alumno_MateriaDetalles.CODALUMNO=? AND Alumno_MateriaDetalles.CODMATERIADETALLES=? "
            "AND evaluacion.CODNUMEVALUACION=? union "
            "SELECT codnota FROM Evaluacionacta INNER JOIN Alumno_MateriaDetalles ON "
            "Evaluacionacta.CodAlumno_MateriaDetalles=Alumno_MateriaDetalles.idAlumno_MateriaDetalles "
            "WHERE Alumno_MateriaDetalles.CODALUMNO=? AND Alumno_MateriaDetalles.CODMATERIADETALLES=? "
            "AND evaluacionacta.CODNUMEVALUACION=?"),
        {alumno, materia, evaluacion, alumno, materia, evaluacion});
    // A result at eof from the start means neither table has a row.
    return !rs.eof();
}

} // namespace informes
