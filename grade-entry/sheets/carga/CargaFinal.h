#pragma once
// Reads from the publication what a final-evaluation sheet grades: the
// course's settings and, for each pupil the teacher may grade (as
// LeerAlumnosSeccion gives them), the tutor's observation, the promotion
// decision and the subjects with their final grade, observation grade,
// support measure and exceptional grade. The section's tutor gets every
// subject of the pupil, another teacher those he teaches or co-teaches.

#include "Coleccion.h"
#include "EleccionNotas.h"
#include "LectorFilasPublicacion.h"
#include "PromocionFinal.h"
#include "cAlumno.h"

namespace plat::db {
class Connection;
}

namespace brumel {

// What the course decides in its final evaluations.
struct CursoFinal {
    ModoPromocion promocion = ModoPromocion::Ninguna;
    bool medidas = false; // support measures are recorded per subject (Curso.RE_AC)
};

CursoFinal LeerCursoFinal(plat::db::Connection& conexion, int idCurso);

class CargaFinal {
public:
    CargaFinal(plat::db::Connection& conexion, const EleccionNotas& eleccion, bool esTutor)
        : m_conexion(conexion), m_eleccion(eleccion), m_esTutor(esTutor)
    {
    }

    // Gives every pupil his observation, decision and subjects. A subject
    // of the values kind, or given in another section, is left out; a pupil
    // left without subjects stays. Damaged rows are left out and counted
    // as the ordinary sheet's are (LectorFilasPublicacion): a pupil without
    // his evaluation row leaves the sheet.
    void CargarNotas(Coleccion<cAlumno>& alumnos, const ReglasPromocion& reglas);

    // Items left out because of a damaged row.
    int FilasDanadas() const { return m_danadas; }

private:
    void CargarMateria(LectorFilasPublicacion& lector, cAlumno& alumno, const FilaMateria& fila) const;
    void LeerActa(cMateria& materia, const FilaLeida* acta) const;

    plat::db::Connection& m_conexion;
    EleccionNotas m_eleccion;
    bool m_esTutor;
    int m_danadas = 0;
};

} // namespace brumel
