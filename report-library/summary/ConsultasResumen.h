#pragma once
// The queries every summary builder shares: which sections were chosen,
// which evaluations the summary covers, and which sections really have
// grades in them. They read the publication through conPublicacion.

#include "EleccionResumen.h"

#include <QString>

namespace plat::db {
class Connection;
class Recordset;
}

namespace informes {

// The text of a query of the chosen sections' ids (one column, IDSeccion)
// of the teaching types tipos, narrowed by the chosen course and section
// and, with the recovery box ticked, to sections with follow-up. Runs nothing.
QString ConsultaSecciones(const EleccionResumen& eleccion, const ListaIds& tipos);

// The text of the query of the evaluations to summarise (IDNumEvaluacion,
// Descripcion, Orden, Final, Extraordinaria of NumEvaluacion): those of
// the chosen type, course and section, only the chosen one while a report
// is built. While a report is built with the recovery box ticked, the
// evaluations in which a pupil of the sections of tipos (the builder's
// types) failed a grade. Both forms in the same order. Runs nothing.
QString ConsultaEvaluaciones(const EleccionResumen& eleccion, const ListaIds& tipos);

// The sections of tipos, among the chosen ones, that have subjects of kind
// 1 or 4, pupils, and some grade other than 0 in the evaluations; empty
// when there is none. Errors reach the caller.
ListaIds SeccionesConDatos(plat::db::Connection& conPublicacion, const EleccionResumen& eleccion,
                           const ListaIds& tipos, const ListaIds& evaluaciones);

// The sections, with their teaching type (IDTipoEnsenanza, Nombre), course
// (CDescripcion) and name (IDSeccion, SDescripcion), in the order the
// summary prints them: by teaching type, course and name.
plat::db::Recordset SeccionesDelResumen(plat::db::Connection& conPublicacion, const ListaIds& secciones);

// Whether the pupil has a grade row of the subject in the evaluation, in
// Evaluacion or EvaluacionActa, whatever its grade: whether he takes it.
bool TomaMateria(plat::db::Connection& conPublicacion, qint32 alumno, qint32 materia, qint32 evaluacion);

} // namespace informes
