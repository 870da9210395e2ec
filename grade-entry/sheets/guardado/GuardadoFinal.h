#pragma once
// Writes a final-evaluation sheet back into the publication: every loaded
// subject's final grade, observation grade and support measure and, when
// the pupils' rows are to be written, each pupil's promotion decision and
// tutor observation. Everything loaded is rewritten, edited or not, in one
// transaction: a save that fails leaves the publication as it was.
//
// A subject loaded without its grade row (SinFila) is left out: its
// statement would find no row and change nothing, and its cells take no
// edit. Every other statement must change the one row it was read from: a
// row gone since the load, or held twice, fails the save.

#include "Coleccion.h"
#include "cAlumno.h"

namespace plat::db {
class Connection;
}

namespace brumel {

// The table of final grade rows a sheet writes and its column naming the
// pupil's subject row: the pupils' subjects, or their pending subjects.
struct ActaFinal {
    const char* tabla;
    const char* clave;
};
inline constexpr ActaFinal ActaMaterias{"EvaluacionActa", "CodAlumno_MateriaDetalles"};
inline constexpr ActaFinal ActaPendientes{"EvaluacionActaPte", "CodAlumnoPte_MatDet"};

// Errors reach the caller after the rollback.
void GuardarNotasFinales(plat::db::Connection& conexion, const Coleccion<cAlumno>& alumnos, int idEvaluacion,
                         bool escribirAlumnos, const ActaFinal& acta = ActaMaterias);

} // namespace brumel
