#pragma once
// What the summary wizard's controls hold while a report is built: the
// choices its queries and builders read. The wizard makes one from its
// controls for every build.

#include "ListaIds.h"

#include <optional>

namespace informes {

struct EleccionResumen {
    // The chosen entry of each list, by its id; none when nothing is chosen.
    std::optional<qint32> tipo, curso, seccion, evaluacion;
    bool primeraEvaluacion = false;  // the list's first evaluation is the chosen one
    bool recuperacion = false;       // "Recuperación con solo alumnos suspensos"
    bool marcar = false;             // "Marcar las materias no evaluables"
    bool soloMaterias = false;       // "Sacar las materias y notas de actitud (formato ESO)"
    bool alfabetico = false;         // "Orden Alfabético" rather than the roll number
    bool generando = false;          // a report is being built
    ListaIds tiposInfPri;            // the teacher's teaching types 1 and 2 (infant, primary)
    ListaIds tiposResto;             // the teacher's other teaching types
    bool objetivos = false;          // teaching type 3 is graded by objectives
};

} // namespace informes
