#pragma once
// The pupils a grade sheet of a section offers, and the list the teacher
// moves through them with. The section's tutor gets every pupil of the
// section; another teacher those who take, in the chosen evaluation or in
// all, a subject he teaches or co-teaches, or, in a sheet of pending
// subjects, those who have a pending subject graded in the evaluation; a
// teacher without a staff record none.

#include "Coleccion.h"
#include "EleccionNotas.h"
#include "LectorFilasPublicacion.h"
#include "cAlumno.h"

#include <QHash>

class QComboBox;

namespace plat::db {
class Connection;
}

namespace brumel {

// Adds the pupils, in roll order, each with his id alone. A sheet of
// pending subjects gives the tables of their grade rows in the evaluation.
void LeerAlumnosSeccion(plat::db::Connection& conexion, const EleccionNotas& eleccion, bool esTutor,
                        Coleccion<cAlumno>& alumnos, const TablasFilas* pendientes = nullptr);

// How the list shows a pupil: his roll number, three blanks after a
// one-character number and one otherwise, then "surnames, name".
QString TextoAlumno(const QString& ordenSeccion, const QString& nombre);

// Each pupil's text as the sheets show it (TextoAlumno), by his id, read
// once for all the pupils; a pupil the publication lacks has none.
QHash<int, QString> LeerTextosAlumnos(plat::db::Connection& conexion, const Coleccion<cAlumno>& alumnos);

// Empties the list and gives it one entry per pupil, in the collection's
// order, with the pupil's id as entry data. Chooses no entry.
void LlenarListaAlumnos(plat::db::Connection& conexion, QComboBox& lista, const Coleccion<cAlumno>& alumnos);

} // namespace brumel
