#pragma once
// What the teacher chose in the wizard of the report by subject, as the
// data builder and the report command read it.

#include <QtGlobal>

namespace informes::materias {

struct EleccionMaterias {
    qint32 tipoEnsenanza = 0;
    qint32 seccion = 0;
    qint32 evaluacion = 0;
    bool final = false;          // a final evaluation (else an ordinary one)
    bool soloSuspensos = false;  // "Recuperación solo suspensos"
    bool alfabetico = false;     // alphabetical order (else by number in the section)
    qint32 idPersonal = 0;       // the teacher the report names; 0 for none
};

} // namespace informes::materias
