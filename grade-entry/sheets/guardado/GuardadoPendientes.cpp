/*
 * Updates, in one transaction, the EvaluacionPte row of each loaded pending subject except Fct
 * ones. Each row is keyed by the evaluation and the pupil's pending-subject row. For each subject
 * the code picks between a statement that also sets Evaluado and one that leaves it alone.
 */
#include "GuardadoPendientes.h"

#include "FilaActualizada.h"

#include "db/GuardaTransaccion.h"

#include "db/Database.h"

namespace brumel {

void GuardarNotasPendientes(plat::db::Connection& conexion, const Coleccion<cAlumno>& alumnos, int idEvaluacion)
{
    // ABORT whatever the table's definition says, as the ordinary save's statements.
    const QString notas = QStringLiteral("CodNota=?,CodNotaActitud=?, CodNotaObservacion=?,CodNotaConcepto=?,"
                                         "CodNotaProcedimiento=? WHERE CodNumEvaluacion=? AND CodAlumnoPte_MatDet=?");
    const QString conNota = QStringLiteral("UPDATE OR ABORT EvaluacionPte SET Evaluado=-1,") + notas;
    const QString sinNota = QStringLiteral("UPDATE OR ABORT EvaluacionPte SET ") + notas;

    plat::db::GuardaTransaccion transaccion(conexion);
    for (const cAlumno& alumno : alumnos)
        for (const cMateria& m : alumno.Materias()) {
            if (m.Fct)
                continue;
            // A positive grade picks the statement that sets Evaluado to -1. Zero or a negative
            // grade writes the five grades and leaves Evaluado as stored.
            ActualizarFila(conexion, m.Nota > 0 ? conNota : sinNota, {m.Nota, m.Actitud, m.Observacion, m.Concepto,
                                                              m.Procedimiento, idEvaluacion,
                                                              m.Alumno_MateriaDetalles});
        }
    // The commit comes only after every row is written, so a failing ActualizarFila leaves this
    // function before it and lets the guard undo the writes.
    transaccion.Confirmar();
}

} // namespace brumel
