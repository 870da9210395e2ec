#pragma once
// The grade grid of the ordinary sheets: one row per subject or objective
// record, with one column per grade kind of the teaching type. By pupil the
// rows are the pupil's subjects, each followed by its objectives; by
// subject they are the pupils who take the subject (or objective) chosen.
//
// Columns: 0 the row's caption; 1 to 5 the grade kinds of TipoNota.Orden 1
// to 5, shown only when the teaching type has them; then, hidden, the
// row's key in the last column and, by pupil, a marker before it. Entering
// a grade cell builds the list of grades it may take; choosing one stores
// it in the row's subject or objective; nothing reaches the publication
// until the sheet saves. The cells of a subject shown but not edited (an
// exceptional grade, a kind graded elsewhere) and of its objectives are
// read-only and refuse every edit, whatever list their column offers.

#include "RejillaOrdinaria.h"
#include "cAlumno.h"

#include <vector>

namespace brumel {

class RejillaNotasAlumno : public RejillaOrdinaria {
public:
    struct Forma {
        int columnas;       // the key is in the last one
        bool columnaMarca;  // the column before the key holds the row's marker
        int textoCabecera;  // string id of column 0's heading as the sheet opens
        int anchoTitulo;    // design width of column 0, in twips
        // With whole texts shown, a choice wider than its column widens it.
        bool ensanchaAlElegir;
    };
    // By pupil: the objective's id ("0" on a subject row) as marker, the
    // subject's id as key. By subject: the pupil's id as key. Pending
    // subjects by pupil: as by pupil, keyed by the subject's MateriaDetalles
    // row. In both pending grids a choice leaves its column's width alone.
    static constexpr Forma PorAlumno{8, true, 7177, AnchoDiseno, true};
    static constexpr Forma PorMateria{7, false, 7170, 3000, true};
    static constexpr Forma PorAlumnoPendientes{8, true, 7177, AnchoDiseno, false};
    static constexpr Forma PorMateriaPendientes{7, false, 7170, 3000, false};

    // A row: its caption, the subject it shows or whose objective it shows,
    // that objective (none on a subject row), the key and marker texts.
    struct Fila {
        QString titulo;
        cMateria* materia = nullptr;
        cObjetivo* objetivo = nullptr;
        QString clave;
        QString marca;
    };

    // The window measures texts for the columns' widths.
    RejillaNotasAlumno(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion, const EleccionNotas& eleccion,
                       const EstadoHoja& estado, const QWidget& ventana, Forma forma);

    // The grid as the sheet opens: six columns with their design widths
    // and the headings of the string table.
    void Configurar();

    // Refills the grid with the rows under that heading of column 0.
    void Llenar(const QString& cabeceraTitulo, std::vector<Fila> filas);
    int ColumnaClave() const { return m_forma.columnas - 1; }
    // The key of a data row.
    QString Clave(int fila) const;
    // Makes the first row's first grade column shown current.
    void MostrarPrimeraCelda();

    // Grid events.
    void EntrarCelda();
    void DespuesEditar();

private:
    const Fila* FilaActual() const;
    void LeerTiposNota();

    Forma m_forma;
    std::vector<Fila> m_filas; // data row r is m_filas[r - 1]
};

} // namespace brumel
