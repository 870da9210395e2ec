#pragma once
// What a save of an ordinary sheet reads before writing, as the sheet's
// load read it, with the publication's mark at that moment: the save takes
// them as its own reading while the mark stands. Read at the load, a value
// that is no number keeps the sheet from opening rather than failing the
// save of the teacher's edits.

#include "MarcaPublicacion.h"

#include <QHash>
#include <optional>

namespace brumel {

struct EstadoFila {
    std::optional<int> recuperacion; // the recovery state; none when empty
    int notaR = 0;                   // the recovery grade
};

struct EstadosLeidos {
    MarcaPublicacion marca;
    QHash<int, EstadoFila> filas; // by the grade row's key
    // Whether each grade of the publication passes (Nota.Aprobado, none
    // when empty), by its id...
    QHash<int, std::optional<bool>> aprobados;
    // ...and whether the section carries failed objectives forward.
    bool acumula = false;
};

} // namespace brumel
