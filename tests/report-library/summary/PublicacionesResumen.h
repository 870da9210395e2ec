#pragma once
// Changes to the demo publication that the summary's tests make: grades,
// pupils, subjects and teaching types beyond the demo data. Ids follow the
// demo's scheme (fixtures/Ids.h): a pupil's subject row is pupil * 100 +
// slot, its grade rows that * 10 + evaluation.

#include <QString>

#include <functional>

namespace plat::db {
class Connection;
}

namespace pruebas {

using Enmienda = std::function<void(plat::db::Connection&)>;

// Several changes, one after another.
Enmienda Juntas(std::initializer_list<Enmienda> enmiendas);

// The grade, attitude and recovery grade of a pupil's subject row (by
// slot) in an ordinary evaluation.
void PonerNota(plat::db::Connection& db, int alumno, int slot, int evaluacion, int nota, int actitud = 0,
               int recuperacion = 0);
// The grade of a pupil's subject row in a final evaluation.
void PonerNotaFinal(plat::db::Connection& db, int alumno, int slot, int evaluacion, int nota);
// Renames a subject (its central id) as its pupils' rows name it, in every section.
void RenombrarMateria(plat::db::Connection& db, int materia, const QString& nombre);
// Takes a pupil out of the publication with all his rows.
void QuitarAlumno(plat::db::Connection& db, int alumno);
// Takes a subject row (by slot) of a pupil out, with its grade rows.
void QuitarFila(plat::db::Connection& db, int alumno, int slot);

// A new pupil of a section of 2º ESO with the section's two subjects
// (slots of fixtures::ids) and their grade rows, all without grade, in
// every evaluation of the section.
void NuevoAlumno(plat::db::Connection& db, int id, const QString& nombre, const QString& apellido1,
                 const QString& apellido2, int seccion, int orden);

// Subjects of kind 1 added to a section (after its own two) and taken by
// every pupil of it, without grade: slots 31 onwards, MateriaDetalles
// 100 + 10 * section + n, named "Materia nn" from nn = 3.
void NuevasMaterias(plat::db::Connection& db, int seccion, int cuantas);

// The two ESO courses become infant or primary education (type 2).
void EsoComoPrimaria(plat::db::Connection& db);

// A teaching type with id 0 (all the teacher's types), listed first, with
// a course and a section of its own in the first evaluation.
void TodasLasEnsenanzas(plat::db::Connection& db);

// Bachillerato (fixtures' option) with three pupils and two subjects in
// 1º Bachillerato A, graded in the first evaluation: a failed grade
// recovered, one not recovered, passes.
void BachilleratoConNotas(plat::db::Connection& db);
inline constexpr int mdHistoria = 60;
inline constexpr int mdFilosofia = 61;

} // namespace pruebas
