#pragma once
// The grade grid of the ordinary sheet by pupil: one row per subject of the
// pupil shown and, under each, one row per objective of that subject, with
// one column per grade kind of the teaching type.
//
// Columns: 0 the name (an objective's indented by five blanks); 1 to 5 the
// grade kinds of TipoNota.Orden 1 to 5, shown only when the teaching type
// has them; 6, hidden, "0" on a subject row and the objective's id on an
// objective row; 7, hidden, the subject's id. Entering a grade cell builds
// the list of grades it may take; choosing one stores it in the subject or
// objective; nothing reaches the publication until the sheet saves. The
// cells of a subject shown but not edited (an exceptional grade, a kind
// graded elsewhere) and of its objectives refuse every edit.

#include "RejillaOrdinaria.h"
#include "cAlumno.h"

namespace brumel {

class RejillaNotasAlumno : public RejillaOrdinaria {
public:
    static constexpr int Columnas = 8;
    static constexpr int ColumnaObjetivo = 6;
    static constexpr int ColumnaMateria = 7;

    // The window measures texts for the columns' widths.
    RejillaNotasAlumno(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion, const EleccionNotas& eleccion,
                       const EstadoHoja& estado, const QWidget& ventana);

    // The grid as the sheet opens: six columns with their design widths
    // and the headings of the string table.
    void Configurar();

    // Refills the grid with the pupil's subjects and objectives.
    void Llenar(const cAlumno& alumno);
    // Grid events, for the pupil shown.
    void EntrarCelda(const cAlumno& alumno);
    void DespuesEditar(cAlumno& alumno);

private:
    // The subject of a row, by its hidden column; none when the pupil lacks it.
    cMateria* MateriaDeFila(const cAlumno& alumno, int fila) const;
    void LeerTiposNota();
    void EscribirFila(int fila, const CodigosNota& notas, int idMateria, int idObjetivo, bool bloqueada);
};

} // namespace brumel
