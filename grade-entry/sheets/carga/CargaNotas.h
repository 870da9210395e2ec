#pragma once
// Reads from the publication the grade model of an ordinary-evaluation
// sheet. For each pupil: his absences, lateness and tutor observation; his
// subjects with their grades, exceptional grade and objectives; his values.
// The section's tutor gets every subject row of the pupil, another teacher
// only the rows of the subjects he teaches or co-teaches.
//
// What is loaded: a value row (subject-row kind 3) becomes a cValor; a
// graded subject (kind 1) a cMateria with its grades, unless it is given in
// another section or has no grade row in the evaluation; a row of any other
// kind a cMateria flagged Fct, without grades. Objectives are read from the
// rows of the chosen evaluation only.
//
// In recovery entry only what is being recovered stays: a value that fails
// and is in recovery, a subject that fails, or one that passes but is in
// recovery with objectives in recovery (states 2 and 3), and only such
// objectives.
//
// The rows are read once for all the pupils (LectorFilasPublicacion). A row
// the publication should hold but lacks (a pupil's evaluation row, a name,
// a subject's details or kind, the grade of a code) and an id a pupil's
// collection already holds leave their item out and are counted: the sheet
// tells the teacher once that the publication is damaged.

#include "Coleccion.h"
#include "EleccionNotas.h"
#include "EstadosLeidos.h"
#include "LectorFilasPublicacion.h"
#include "cAlumno.h"

namespace plat::db {
class Connection;
}

namespace brumel {

class CargaNotas {
public:
    struct Opciones {
        // A pupil left without subjects and values stays in the tutor's
        // sheet by pupil; the sheets by subject drop every such pupil.
        bool tutorConservaVacios = true;
    };

    CargaNotas(plat::db::Connection& conexion, const EleccionNotas& eleccion, bool esTutor, Opciones opciones)
        : m_conexion(conexion), m_eleccion(eleccion), m_esTutor(esTutor), m_opciones(opciones)
    {
    }
    CargaNotas(plat::db::Connection& conexion, const EleccionNotas& eleccion, bool esTutor)
        : CargaNotas(conexion, eleccion, esTutor, Opciones{})
    {
    }

    // Completes every pupil of the collection, which holds the pupils with
    // their ids alone, and drops those the teacher has nothing to grade for
    // and those whose evaluation row is missing. Database errors reach the
    // caller.
    void CargarNotas(Coleccion<cAlumno>& alumnos);

    // Items left out because of a damaged row.
    int FilasDanadas() const { return m_danadas; }
    // The stored states of the grade rows of the items loaded, for the save.
    const EstadosLeidos& Estados() const { return m_estados; }

private:
    bool CargarAlumno(cAlumno& alumno);
    void CargarValor(cAlumno& alumno, const FilaMateria& fila);
    void CargarMateria(cAlumno& alumno, const FilaMateria& fila);
    void CargarObjetivos(const cAlumno& alumno, cMateria& materia);
    void CargarObjetivo(cMateria& materia, const FilaObjetivo& fila);
    // Whether a grade passes; a grade the publication lacks is damage.
    bool Aprueba(int32_t idNota);
    // Whether each grade of the publication passes (Nota.Aprobado; none
    // when empty), by its id.
    const QHash<int, std::optional<bool>>& Aprobados();
    void AnotarEstados(const Coleccion<cAlumno>& alumnos);

    plat::db::Connection& m_conexion;
    EleccionNotas m_eleccion;
    bool m_esTutor;
    Opciones m_opciones;
    LectorFilasPublicacion* m_lector = nullptr; // while CargarNotas runs
    int m_danadas = 0;
    EstadosLeidos m_estados;
    std::optional<QHash<int, std::optional<bool>>> m_aprobados; // read once per load
};

} // namespace brumel
