#pragma once
// The drop-down list of a grade grid's cell: rebuilt when the teacher
// enters the cell, read once he has chosen an entry.

#include "NotasPermitidas.h"

#include <cstdint>
#include <vector>

class QWidget;

namespace plat::grid {
class GradeGrid;
}

namespace brumel {

// Gives the column's list the entries, in their order.
void LlenarListaCelda(plat::grid::GradeGrid& rejilla, int columna, const std::vector<OpcionNota>& opciones);
// Gives the column's list the grades and, when whole texts are shown,
// widens the column to show the widest of them in the window's font.
void OfrecerNotas(plat::grid::GradeGrid& rejilla, int columna, const std::vector<OpcionNota>& notas,
                  const QWidget& ventana);

// The item data of the entry chosen in the current cell's last edit; 0 when
// none was chosen.
int32_t NotaElegida(const plat::grid::GradeGrid& rejilla);

} // namespace brumel
