#pragma once
// Where a grade grid just filled puts the teacher: on its first row, in the
// first of its grade columns shown, so that the current cell shows where
// the keys will go (framed while they go elsewhere, as when the sheet
// opens on its list).

namespace plat::grid {
class GradeGrid;
}

namespace brumel {

// Brings the first row into view and makes current its first column shown
// among the grade columns from primera to ultima; the hidden key column
// when none shows. A grid without rows is left alone.
void MostrarPrimeraCelda(plat::grid::GradeGrid& rejilla, int primera, int ultima, int columnaClave);

} // namespace brumel
