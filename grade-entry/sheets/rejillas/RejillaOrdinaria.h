#pragma once
// What the grids of the ordinary sheet by pupil share: the grid and the
// publication it shows, the teacher's choice, the sheet's flags and the
// window that measures texts; the heading of each column between fills,
// the widths kept while the sheet is open, and a name column in column 0
// never narrower than its design width. Each grid keeps its own rows,
// hidden key columns and rules for entering and editing a cell.

#include "AnchosRejilla.h"
#include "EleccionNotas.h"
#include "EstadoHoja.h"

#include <QSet>
#include <QString>
#include <algorithm>
#include <initializer_list>
#include <vector>

class QWidget;

namespace plat::db {
class Connection;
}
namespace plat::grid {
class GradeGrid;
}

namespace brumel {

class RejillaOrdinaria {
public:
    static constexpr int AnchoDiseno = 2000; // twips

    // The width of the name column, in twips: never below its design width,
    // never wider than a name is shown.
    void setAnchoNombres(int twips);
    // The name column wide enough for the longest of the names, with the
    // cell's margins, in the window's font.
    void AjustarAnchoNombres(const QSet<QString>& nombres);
    void PerderFoco() { m_anchos.Restaurar(); }

    QString Cabecera(int columna) const { return m_cabeceras[std::size_t(columna)]; }

protected:
    // The window measures texts for the columns' widths; the headings are
    // those of the first columns as the sheet opens.
    RejillaOrdinaria(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion, const EleccionNotas& eleccion,
                     const EstadoHoja& estado, const QWidget& ventana, std::vector<QString> cabeceras);
    ~RejillaOrdinaria() = default;

    // The grid as the sheet opens: one column per heading, at the widths given.
    void Disponer(std::initializer_list<int> anchos);
    // Empties the grid for a fill with the columns given: the name column
    // at its width, every other hidden, each under its heading.
    void Vaciar(int columnas);
    // Shows a grade column at its width under the grade kind's name, which
    // stays its heading; while the sheet loads the widths kept reach it.
    void MostrarColumnaNota(int columna, const QString& nombre);

    plat::grid::GradeGrid& m_rejilla;
    plat::db::Connection& m_conexion;
    const EleccionNotas m_eleccion;
    const EstadoHoja& m_estado;
    const QWidget& m_ventana;
    AnchosRejilla m_anchos;
    std::vector<QString> m_cabeceras;
    int m_anchoMinimo = AnchoDiseno; // design width of the name column
    int m_anchoNombres = AnchoDiseno;
};

} // namespace brumel
