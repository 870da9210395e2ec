/*
 * Keeps one width per column in a vector and copies widths between it and the grid, bounded by
 * both the vector's size and the grid's current column count.
 */
#include "AnchosRejilla.h"

#include "grid/GradeGrid.h"

namespace brumel {

// A negative last column still keeps column 0: -3 gives a size of 1.
void AnchosRejilla::Dimensionar(int ultimaColumna) { m_anchos.resize(std::size_t(std::max(ultimaColumna, 0) + 1)); }

void AnchosRejilla::Guardar(bool forzar)
{
    if (!forzar && m_estado.Cargando)
        return;
    for (std::size_t c = 0; c < m_anchos.size() && int(c) < m_rejilla.cols(); ++c)
        m_anchos[c] = m_rejilla.colWidth(int(c));
}

void AnchosRejilla::Restaurar()
{
    if (m_estado.Cargando)
        return;
    for (std::size_t c = 0; c < m_anchos.size() && int(c) < m_rejilla.cols(); ++c)
        m_rejilla.setColWidth(int(c), m_anchos[c]);
}

} // namespace brumel
