#pragma once
// Reads from the publication the grade model of a sheet of pending
// subjects: for each pupil, the subjects he still has from earlier courses
// that have a grade row in the chosen evaluation, in his order (Orden).
// Every user with a staff record, and the section's tutor, gets every
// pending subject of the pupil, whoever teaches it.
//
// A pending subject is keyed by its MateriaDetalles row (the subject as it
// was taught in an earlier course), so one subject pending from two courses
// is two subjects, each named with its own course in parentheses. What its
// grade row gives:
//   - ordinary evaluation (EvaluacionPte): a subject (kind 1) its five
//     grades; a row of another kind is shown but not graded (Fct), and gets
//     no grades; a value (kind 3) becomes one of the pupil's values, with
//     its grade and attitude, unless the sheet takes no values;
//   - final evaluation (EvaluacionActaPte): every subject its final grade,
//     observation grade and support measure, whatever its kind (a subject
//     of another kind is flagged Fct and graded with the final grades);
//     values are not taken.
//
// Rows the sheets leave out go silently: values a sheet does not take, a
// subject with no central subject id in an ordinary evaluation, pupils
// left without subjects when the sheet drops them. A row the publication
// cannot complete (no MateriaDetalles row or kind, no name for the subject,
// a second row of one pupil for one MateriaDetalles) is left out and
// counted, so that the sheet tells the teacher once.

#include "Coleccion.h"
#include "EleccionNotas.h"
#include "LectorFilasPublicacion.h"
#include "cAlumno.h"

namespace plat::db {
class Connection;
}

namespace brumel {

// What a sheet of pending subjects takes of them.
struct OpcionesPendientes {
    // The grade table of the evaluation: FilasPendientes (ordinary) or
    // FilasPendientesFinales (final).
    TablasFilas tablas;
    // Value rows become the pupils' values; else they are skipped.
    bool valores;
    // Every subject is named with its course; else only those of kind 1.
    bool cursoEnTodas;
    // A pupil left without subjects and values stays (with an empty grid);
    // else he leaves the sheet.
    bool conservaVacios;
};
// The sheet of an ordinary evaluation and that of a final one.
inline constexpr OpcionesPendientes PendientesOrdinarias{FilasPendientes, true, false, false};
inline constexpr OpcionesPendientes PendientesFinales{FilasPendientesFinales, false, true, true};

class CargaPendientes {
public:
    CargaPendientes(plat::db::Connection& conexion, const EleccionNotas& eleccion, bool esTutor,
                    const OpcionesPendientes& opciones)
        : m_conexion(conexion), m_eleccion(eleccion), m_esTutor(esTutor), m_opciones(opciones)
    {
    }

    // Completes every pupil of the collection, which holds the pupils with
    // their ids alone. Database errors reach the caller.
    void CargarNotas(Coleccion<cAlumno>& alumnos);

    // Items left out because of a damaged row.
    int FilasDanadas() const { return m_danadas; }

private:
    bool Final() const;
    void CargarValor(cAlumno& alumno, const FilaMateria& fila);
    void CargarMateria(cAlumno& alumno, const FilaMateria& fila);

    plat::db::Connection& m_conexion;
    EleccionNotas m_eleccion;
    bool m_esTutor;
    OpcionesPendientes m_opciones;
    LectorFilasPublicacion* m_lector = nullptr; // while CargarNotas runs
    int m_danadas = 0;
};

// The pupils a sheet of pending subjects offers the teacher (as
// LeerAlumnosSeccion gives them), each with his pending subjects; the items
// left out because of a damaged row.
int LeerPendientes(plat::db::Connection& conexion, const EleccionNotas& eleccion, bool esTutor,
                   const OpcionesPendientes& opciones, Coleccion<cAlumno>& alumnos);

} // namespace brumel
