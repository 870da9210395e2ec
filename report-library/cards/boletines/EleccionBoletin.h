#pragma once
// What the teacher chose in the report-card wizard, as the builder reads it.

#include "CondicionAlumnos.h"

#include <QString>

#include <optional>

namespace informes::boletines {

struct EleccionBoletin {
    qint32 tipoEnsenanza = 0;        // the teaching type's id
    QString nombreTipoEnsenanza;     // as the teaching-type list shows it
    std::optional<qint32> curso;
    std::optional<qint32> seccion;
    std::optional<qint32> evaluacion; // none: every evaluation of the kind
    bool finales = false;            // "Finales" chosen (else ordinary evaluations)
    bool recuperacion = false;       // "Recuperación": recovery marks on the grades
    bool soloSuspensos = false;      // "Recuperación solo suspensos": only failed subjects
    CondicionAlumnos alumnos;        // the pupils, from the pupil list
    std::optional<qint32> desdeAlumno; // the range's bounds, by pupil id; none for "Todos"
    std::optional<qint32> hastaAlumno;
    bool alfabetico = true;          // alphabetical order (else by number in the section)
};

} // namespace informes::boletines
