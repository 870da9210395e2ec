#pragma once
// The column widths a grade grid keeps: stored once while the sheet loads,
// put back whenever a cell is entered, the grid loses the focus or another
// entry is shown, so a width the teacher dragged, or a column widened to
// its widest grade, falls back unless an edit stored the widths in between.

#include "EstadoHoja.h"

#include <vector>

namespace plat::grid {
class GradeGrid;
}

namespace brumel {

class AnchosRejilla {
public:
    AnchosRejilla(plat::grid::GradeGrid& rejilla, const EstadoHoja& estado) : m_rejilla(rejilla), m_estado(estado) {}

    // Keeps widths for columns 0 to the last one given, keeping those kept.
    void Dimensionar(int ultimaColumna);
    int Columnas() const { return int(m_anchos.size()); }

    // Stores the grid's widths; while the sheet loads only when forced.
    void Guardar(bool forzar);
    // Puts the stored widths back, except while the sheet loads. Columns
    // beyond the stored ones are left alone.
    void Restaurar();

private:
    plat::grid::GradeGrid& m_rejilla;
    const EstadoHoja& m_estado;
    std::vector<int> m_anchos; // twips
};

} // namespace brumel
