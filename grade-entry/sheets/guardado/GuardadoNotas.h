#pragma once
// Writes an ordinary-evaluation sheet back into the publication: for every
// loaded pupil his absences, lateness and tutor observation, and the grades
// of each of his values, subjects and objectives, changed or not, moving
// each grade row's recovery state as it goes, and carrying into the next
// evaluation the objectives that stay failed in a section that accumulates
// them.
//
// Recovery state of a grade row (Evaluacion.Recuperacion), 0 to 3:
//   recovery entry, recovery grade given          -> 3
//   recovery entry, no recovery grade             -> unchanged
//   ordinary entry, passing grade, state 0        -> 0
//   ordinary entry, passing grade, other state    -> 1
//   ordinary entry, failing grade, state 1        -> 2
//   ordinary entry, failing grade, other state    -> unchanged
//   ordinary entry, no grade                      -> unchanged
// A grade passes when its Nota row says Aprobado; an objective passes or
// fails with its subject's grade (a subject without grade fails). An empty
// stored state counts as not 0 for a passing grade and as 1 for a failing
// one. In ordinary entry every recovery grade is kept as stored; in
// recovery entry only recovery grades are written.
//
// An objective that has a recovery grade that passes is never carried.
//
// Everything runs in one transaction: a statement that fails rolls back the
// whole save and the error reaches the caller, so the publication keeps
// what it held. The stored states and recovery grades the rules look at
// are read for all the rows at once as the save starts, and Aprobado once
// per grade, or all of them, with the section's AcumularObjetivos, are taken
// as the sheet's load read them while nothing has been written to the
// publication since. No statement of the save changes what they read. A
// subject whose grades the sheet never loads (Fct) keeps its grade row as
// stored; its objectives are written. The pupils' values are written unless
// the sheet says otherwise (a teacher who never sees them), and then no
// value of any pupil is.

#include "Coleccion.h"
#include "EleccionNotas.h"
#include "EstadosLeidos.h"
#include "cAlumno.h"

#include <QHash>
#include <QVariantList>
#include <array>
#include <optional>

namespace plat::db {
class Connection;
}

namespace brumel {

class AcumulacionObjetivos;

class GuardadoNotas {
public:
    GuardadoNotas(plat::db::Connection& conexion, const EleccionNotas& eleccion, const EstadosLeidos* leidos = nullptr,
                  bool escribirValores = true)
        : m_conexion(conexion), m_eleccion(eleccion), m_leidos(leidos), m_escribirValores(escribirValores)
    {
    }

    void Guardar(const Coleccion<cAlumno>& alumnos);

private:
    enum class Aprobacion { Aprueba, Suspende, Desconocida };

    void EscribirAlumno(const cAlumno& alumno);
    void EscribirValor(const cValor& valor);
    void EscribirMateria(const cMateria& materia);
    void EscribirObjetivo(const cAlumno& alumno, const cMateria& materia, const cObjetivo& objetivo,
                          AcumulacionObjetivos& acumulacion);
    // The ordinary-entry statement of a subject or objective whose state
    // follows a grade that passes or not.
    void EscribirNotas(const CodigosNota& notas, int clave, bool aprueba, std::optional<int> estado);
    void EscribirRecuperacion(const CodigosNota& notas, int clave);
    // The values of a statement of the ordinary (G) or recovery (R)
    // grades: the five grades, the evaluation and the row's key.
    const QVariantList& ValoresG(const CodigosNota& n, int clave);
    const QVariantList& ValoresR(const CodigosNota& n, int clave);
    const QVariantList& Valores(const std::array<int32_t, 5>& notas, int clave);

    // Aprobado of a grade; Desconocida when empty or the grade is missing.
    Aprobacion Calificacion(int32_t idNota);
    // The stored recovery state; none when empty or the row is missing.
    std::optional<int> EstadoGuardado(int clave) const;
    int NotaRGuardada(int clave) const;
    bool Acumula();
    // Reads the state and recovery grade of every grade row the save writes.
    void LeerFilasGuardadas(const Coleccion<cAlumno>& alumnos);

    plat::db::Connection& m_conexion;
    EleccionNotas m_eleccion;
    const EstadosLeidos* m_leidos;
    bool m_escribirValores;
    std::optional<bool> m_acumula;
    QHash<int, EstadoFila> m_guardadas;
    QHash<int32_t, Aprobacion> m_calificaciones;
    // The values of the grade statements: one list for all of them, rather
    // than one made and freed per row.
    QVariantList m_valores;
};

} // namespace brumel
