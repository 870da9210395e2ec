#pragma once
// Writes a sheet of pending subjects of an ordinary evaluation back into
// the publication: the five grades of every loaded pending subject's grade
// row (EvaluacionPte), changed or not. A subject given a grade is marked
// graded (Evaluado); one without keeps its mark as stored. A subject the
// sheet shows but never grades (Fct) keeps its row as stored, and values
// are never written. Nothing is inserted or deleted. Everything runs in one
// transaction: a statement that fails rolls back the whole save and the
// error reaches the caller, so the publication keeps what it held.

#include "Coleccion.h"
#include "cAlumno.h"

namespace plat::db {
class Connection;
}

namespace brumel {

void GuardarNotasPendientes(plat::db::Connection& conexion, const Coleccion<cAlumno>& alumnos, int idEvaluacion);

} // namespace brumel
