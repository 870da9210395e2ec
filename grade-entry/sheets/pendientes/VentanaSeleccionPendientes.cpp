/*
 * Fills the selection lists of the pending sheets with queries limited to pupils who have rows in
 * AlumnoPte_MatDet. These give the courses of a teaching kind, the sections of a course, and the
 * evaluations in which the section's pupils have pending grade rows.
 */
#include "VentanaSeleccionPendientes.h"

namespace brumel {

plat::db::Recordset VentanaSeleccionPendientes::LeerCursos(int idTipoEnsenanza)
{
    // DISTINCT is needed because the joins give one row per pending subject; courses come out in
    // Curso.Orden.
    return conNotas().execute(
        QStringLiteral("SELECT DISTINCT Curso.Descripcion, IDCurso, Curso.Orden FROM Curso INNER JOIN (Seccion INNER "
                       "JOIN (Alumno INNER JOIN AlumnoPte_MatDet ON Alumno.IDAlumno=AlumnoPte_MatDet.CodAlumno) ON "
                       "Alumno.CodSeccion=Seccion.IDSeccion) ON Curso.IDCurso=Seccion.CodCurso WHERE "
                       "CodTipoEnsenanza=? ORDER BY Curso.Orden"),
        {idTipoEnsenanza});
}

plat::db::Recordset VentanaSeleccionPendientes::LeerSecciones(int idCurso)
{
    // Sections are sorted by name through the NOCASE_UNICODE collation, so letter case does not
    // split the order.
    return conNotas().execute(
        QStringLiteral("SELECT DISTINCT Seccion.Descripcion, IDSeccion FROM Seccion INNER JOIN (Alumno INNER JOIN "
                       "AlumnoPte_MatDet ON Alumno.IDAlumno=AlumnoPte_MatDet.CodAlumno) ON "
                       "Alumno.CodSeccion=Seccion.IDSeccion WHERE Seccion.CodCurso=? ORDER BY Seccion.Descripcion COLLATE NOCASE_UNICODE"),
        {idCurso});
}

// Final evaluations after ordinary ones, extraordinary after the rest, each
// group in its order in time.
plat::db::Recordset VentanaSeleccionPendientes::LeerEvaluaciones(int idSeccion)
{
    // %1 takes the table name: EvaluacionPte for ordinary rows and EvaluacionActaPte for final
    // ones.
    const QString graduadas = QStringLiteral(
        "SELECT %1.CodNumEvaluacion FROM Alumno INNER JOIN (AlumnoPte_MatDet INNER JOIN %1 ON "
        "AlumnoPte_MatDet.IDAlumnoPte_MatDet=%1.CodAlumnoPte_MatDet) ON Alumno.IDAlumno=AlumnoPte_MatDet.CodAlumno "
        "WHERE Alumno.CodSeccion=?");
    // UNION drops repeated evaluations. The section id is bound twice, once for each subquery's
    // placeholder.
    return conNotas().execute(
        QStringLiteral("SELECT IDNumEvaluacion, Descripcion FROM NumEvaluacion WHERE IDNumEvaluacion IN (")
            + graduadas.arg(QStringLiteral("EvaluacionPte")) + QStringLiteral(" UNION ")
            + graduadas.arg(QStringLiteral("EvaluacionActaPte"))
            + QStringLiteral(") ORDER BY Final DESC, Extraordinaria DESC, Orden"),
        {idSeccion, idSeccion});
}

} // namespace brumel
