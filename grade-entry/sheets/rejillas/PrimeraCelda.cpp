/*
 * Puts the current cell on the first data row, in the first shown grade column, or else the key
 * column.
 */
#include "PrimeraCelda.h"

#include "grid/GradeGrid.h"

namespace brumel {

void MostrarPrimeraCelda(plat::grid::GradeGrid& rejilla, int primera, int ultima, int columnaClave)
{
    // Row 0 is the heading, so fewer than two rows means no data.
    if (rejilla.rows() < 2)
        return;
    rejilla.setTopRow(1);
    int columna = columnaClave;
    for (int c = primera; c <= ultima; ++c)
        if (rejilla.colWidth(c) > 0) {
            columna = c;
            break;
        }
    rejilla.setCurrentCell(1, columna);
}

} // namespace brumel
