#pragma once
// What a save of an ordinary sheet reads of each grade row before writing
// it, as the sheet's load read it, with the publication's mark at that
// moment: the save takes them as its own reading while the mark stands.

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
};

} // namespace brumel
