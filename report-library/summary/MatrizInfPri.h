#pragma once
// The builder of the evaluation summary as a matrix, the layout of infant
// and primary education: per section, the pupils (at most 45) are the
// columns and the areas, with their associated subjects under them, the
// rows of one block per evaluation; under each block the failed areas and,
// in an evaluation that is not final, the absences and the lateness of
// every pupil.

#include "ContextoResumen.h"

namespace informes {

// Pupils a section shows as columns of the matrix.
inline constexpr int AlumnosPorMatriz = 45;

// Builds the matrix of the teaching types tipos for the wizard's choices
// into the four tables of the matrix layout, numbering the sections from 1.
// Returns 1 when rows were written, 0 when there is nothing to report, -1
// after an error, which it has shown. Whatever it writes stays only when
// it returns 1.
int GenerarResumenInfPri(const ContextoResumen& contexto, const ListaIds& tipos);

} // namespace informes
