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
// A row the publication should hold but lacks (a pupil's evaluation row, a
// name, a subject's details, the grade of a code) and an id a pupil's
// collection already holds leave their item out and are counted: the sheet
// tells the teacher once that the publication is damaged.

#include "Coleccion.h"
#include "EleccionNotas.h"
#include "cAlumno.h"

namespace plat::db {
class Connection;
class Recordset;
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

private:
    bool CargarAlumno(cAlumno& alumno);
    plat::db::Recordset FilasPrincipales(const cAlumno& alumno);
    void CargarFila(cAlumno& alumno, const plat::db::Recordset& fila);
    void CargarValor(cAlumno& alumno, const plat::db::Recordset& fila);
    void CargarMateria(cAlumno& alumno, const plat::db::Recordset& fila, int especie);
    void LeerDetalles(cMateria& materia, int idMateriaDetalles);
    void LeerNotaExcepcional(cMateria& materia, const plat::db::Recordset& fila);
    void CargarObjetivos(cAlumno& alumno, int idMateria);
    void CargarObjetivo(cAlumno& alumno, const plat::db::Recordset& fila);
    // Whether a grade passes; a grade the publication lacks is damage.
    bool Aprueba(int32_t idNota);
    // Runs an item's load, counting the damage that leaves it out.
    template <class F>
    void Omitible(F&& cargar);

    plat::db::Connection& m_conexion;
    EleccionNotas m_eleccion;
    bool m_esTutor;
    Opciones m_opciones;
    int m_danadas = 0;
};

// Tells the teacher, with one message, that the publication is damaged and
// what could not be read is not shown.
void AvisarPublicacionDanada();

} // namespace brumel
