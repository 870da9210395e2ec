#pragma once
// Lays out and fills the grid of a final-evaluation sheet, one row per
// subject record: by pupil the pupil's subjects, by subject the pupils who
// take it. Column 0 names the row; columns 1 to 5 are the grade kinds of
// the teaching type, of which only those that exist are shown, and never
// the procedure and attitude columns, nor the concept column beside the
// final grade; column 6 is the support measure, shown when the course
// records measures; the last column, hidden, holds the row's key.
//
// The first fill, while the sheet loads, reads the grade kinds for the
// headings and widths and keeps the widths; a later fill, entering a cell
// or leaving the grid puts them back, so a width the teacher dragged falls
// back unless a cell edit stored it. Hidden columns stay hidden.
//
// The grid's handlers belong here too, for every final sheet: entering a
// cell offers the list its column allows for the row's subject record, a
// choice stores into that record only, and a locked cell offers and stores
// nothing. They act only while the sheet's RejillaLista holds.

#include "AnchosRejilla.h"
#include "EleccionNotas.h"
#include "EstadoHoja.h"
#include "cMateria.h"

#include <QString>
#include <algorithm>
#include <vector>

class QWidget;

namespace plat::db {
class Connection;
}
namespace plat::grid {
class GradeGrid;
}

namespace brumel {

class RejillaFinal {
public:
    struct Forma {
        int columnas = 9;        // the key is in the last one
        int anchoTitulo = 2000;  // width of column 0, in twips
        bool columnaMarca = true; // the column before the key holds "0" on every row
    };
    // A row: its caption in column 0, the subject record it shows and edits,
    // and the key the sheet knows the row by.
    struct Fila {
        QString titulo;
        cMateria* materia = nullptr;
        QString clave;
    };

    // The grid of the window given (whose font measures the grades), for
    // the teacher's choice; medidas: the course records support measures.
    RejillaFinal(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion, const EleccionNotas& eleccion,
                 EstadoHoja& estado, const QWidget& ventana, bool medidas, Forma forma);
    RejillaFinal(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion, const EleccionNotas& eleccion,
                 EstadoHoja& estado, const QWidget& ventana, bool medidas)
        : RejillaFinal(rejilla, conexion, eleccion, estado, ventana, medidas, Forma{})
    {
    }

    // The first layout, before any row is shown.
    void Configurar();
    // Widens column 0 to show the longest caption (never below its design
    // width, never wider than a name is shown); the support measures'
    // column shows its longest text.
    void setAnchoTitulo(int twips);
    // The name of the ordinary subject kind of the teaching type: column 0's
    // heading in a grid of subjects; empty when the type has none.
    QString NombreTipoMateria() const;
    // Shows the rows, locking the cells their subjects do not let be edited.
    void Llenar(const QString& cabeceraTitulo, std::vector<Fila> filas);

    int ColumnaClave() const;
    // Makes the first row's first grade or measure column shown current.
    void MostrarPrimeraCelda();
    // The key and the subject record of a data row; none outside them.
    QString Clave(int fila) const;
    cMateria* MateriaDeFila(int fila) const;

    // The grid's handlers: entering a cell, a choice made in it, the grid
    // losing the focus.
    void EntrarCelda();
    void DespuesEditar();
    void PerderFoco() { RestaurarAnchos(); }

    // Keeps the current widths; while the sheet loads only when forced.
    void GuardarAnchos(bool forzar = false) { m_anchos.Guardar(forzar); }
    void RestaurarAnchos() { m_anchos.Restaurar(); }

private:
    // Locks the cells of a row that its subject does not let be edited.
    void MarcarBloqueos(int fila, const cMateria& materia);
    void LeerTiposNota();
    void OcultarColumnasSinGuardar();
    int AnchoMedidas() const;

    plat::grid::GradeGrid& m_rejilla;
    plat::db::Connection& m_conexion;
    EleccionNotas m_eleccion;
    EstadoHoja& m_estado;
    const QWidget& m_ventana;
    bool m_medidas;
    Forma m_forma;
    int m_anchoTitulo;
    AnchosRejilla m_anchos; // columns 0 to the highest grade kind
    QString m_cabeceras[6]; // headings of columns 0 to 5 between fills
    std::vector<Fila> m_filas; // data row r is m_filas[r - 1]
};

} // namespace brumel
