/*
 * Rewrites a final sheet in one transaction: each pupil's Alumno_NumEvaluacion row when
 * escribirAlumnos is set, then the acta row of each subject that has one, and confirms only after
 * the whole loop.
 */
#include "GuardadoFinal.h"

#include "FilaActualizada.h"

#include "db/GuardaTransaccion.h"

#include "db/Database.h"

namespace brumel {

void GuardarNotasFinales(plat::db::Connection& conexion, const Coleccion<cAlumno>& alumnos, int idEvaluacion,
                         bool escribirAlumnos, const ActaFinal& acta)
{
    // ABORT whatever the tables' definitions say: a clash fails the save,
    // never deletes nor skips a row (as the ordinary save's statements).
    const QString actualizarActa =
        QStringLiteral(
            "UPDATE OR ABORT %1 SET CodNota=?, CodNotaObservacion=?, RE_AC_DIV=? WHERE CodNumEvaluacion=? AND %2=?")
            .arg(QLatin1String(acta.tabla), QLatin1String(acta.clave));

    // The guard must outlive every statement: an error thrown by ActualizarFila leaves before
    // Confirmar, and what the loop wrote is undone.
    plat::db::GuardaTransaccion transaccion(conexion);
    for (const cAlumno& alumno : alumnos) {
        if (escribirAlumnos)
            ActualizarFila(conexion,
                           QStringLiteral("UPDATE OR ABORT Alumno_NumEvaluacion SET Promocion=? ,CodNotaObservacion=? "
                                          "WHERE CodAlumno=? AND CodNumEvaluacion=?"),
                           {int(alumno.Promocion), alumno.Observacion, alumno.IDAlumno, idEvaluacion});
        // For a pending-subject sheet the acta is ActaPendientes, so the statement targets
        // EvaluacionActaPte by CodAlumnoPte_MatDet; the key bound last is still the subject's
        // Alumno_MateriaDetalles.
        for (const cMateria& materia : alumno.Materias())
            if (!materia.SinFila)
                ActualizarFila(conexion, actualizarActa,
                               {materia.Nota, materia.Observacion, int(materia.REACDIV), idEvaluacion,
                                materia.Alumno_MateriaDetalles});
    }
    // Reached only once every statement has changed its row.
    transaccion.Confirmar();
}

} // namespace brumel
