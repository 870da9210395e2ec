/*
 * Drives the grid of a final-evaluation sheet. Configurar gives the first layout; Llenar replaces
 * the rows and, while the sheet loads, reads the grade kinds and stores the widths that later
 * fills and cell entries put back. EntrarCelda offers the measures or the allowed grades for the
 * current cell, and DespuesEditar stores a choice into the row's cMateria and relocks the row.
 * Both handlers act only while the shared EstadoHoja marks the grid ready, a flag Llenar clears
 * while it rebuilds.
 */
#include "RejillaFinal.h"

#include "AnchoNombres.h"
#include "ColumnasNota.h"
#include "EdicionFinal.h"
#include "ListaCelda.h"
#include "NotasPermitidas.h"
#include "PrimeraCelda.h"
#include "Textos.h"
#include "TiposNota.h"

#include "db/Database.h"
#include "grid/GradeGrid.h"

namespace brumel {

namespace {
// Width in twips of each grade kind's column and the floor of the measures' column.
constexpr int AnchoColumna = 2000;
constexpr int PrimeraNota = ColNota;
constexpr int UltimaNota = ColObservacion;
static_assert(PrimeraNota == PrimeraColumnaNota && UltimaNota == UltimaColumnaNota,
              "the grade kinds head the same columns as in the ordinary grids");
} // namespace

RejillaFinal::RejillaFinal(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion,
                           const EleccionNotas& eleccion, EstadoHoja& estado, const QWidget& ventana, bool medidas,
                           Forma forma)
    : m_rejilla(rejilla)
    , m_conexion(conexion)
    , m_eleccion(eleccion)
    , m_estado(estado)
    , m_ventana(ventana)
    , m_medidas(medidas)
    , m_forma(forma)
    , m_anchoTitulo(forma.anchoTitulo)
    , m_anchos(rejilla, estado)
{
    // Column 0's heading is replaced by every fill; columns 1 to 5 keep these until LeerTiposNota
    // names them after the grade kinds.
    const int textos[6] = {7177, 7171, 7172, 7173, 7174, 7175};
    for (int c = 0; c < 6; ++c)
        m_cabeceras[c] = Texto(textos[c]);
}

void RejillaFinal::Configurar()
{
    m_rejilla.setCols(m_forma.columnas);
    m_rejilla.setRows(1);
    // Column 1 starts narrower than the others; every column after the measures' is hidden below.
    const int anchos[7] = {AnchoColumna, 1000, AnchoColumna, AnchoColumna, AnchoColumna, AnchoColumna, AnchoColumna};
    for (int c = 0; c <= ColMedidas; ++c) {
        m_rejilla.setColWidth(c, anchos[c]);
        m_rejilla.setTextMatrix(0, c, Texto(6170 + c));
    }
    for (int c = ColMedidas + 1; c < m_forma.columnas; ++c)
        m_rejilla.setColWidth(c, 0);
}

void RejillaFinal::setAnchoTitulo(int twips)
{
    // The wider of the design width and the request is then capped by LimitarAnchoNombres: asking
    // 1500 with a design width of 2000 keeps 2000 before the cap.
    m_anchoTitulo = LimitarAnchoNombres(m_ventana, std::max(m_forma.anchoTitulo, twips));
}

QString RejillaFinal::NombreTipoMateria() const
{
    // A teaching type without an ordinary subject kind gives an empty heading.
    return LeerNombreTipoMateria(m_conexion, m_eleccion.IDTipoEnsenanza).value_or(QString());
}

// With the default nine columns the key is column 8 and the mark column 7.
int RejillaFinal::ColumnaClave() const { return m_forma.columnas - 1; }

void RejillaFinal::MostrarPrimeraCelda()
{
    brumel::MostrarPrimeraCelda(m_rejilla, PrimeraNota, ColMedidas, ColumnaClave());
}

QString RejillaFinal::Clave(int fila) const
{
    // Data row r maps to m_filas[r - 1]; row 0, the heading, and rows past the end give an empty
    // key.
    return fila >= 1 && std::size_t(fila) <= m_filas.size() ? m_filas[std::size_t(fila - 1)].clave : QString();
}

cMateria* RejillaFinal::MateriaDeFila(int fila) const
{
    return fila >= 1 && std::size_t(fila) <= m_filas.size() ? m_filas[std::size_t(fila - 1)].materia : nullptr;
}

void RejillaFinal::Llenar(const QString& cabeceraTitulo, std::vector<Fila> filas)
{
    // Clearing the ready flag first keeps grid events raised during the rebuild from building
    // lists or storing choices.
    m_estado.RejillaLista = false;
    m_filas = std::move(filas);
    m_cabeceras[0] = cabeceraTitulo;

    m_rejilla.clear();
    m_rejilla.setCols(m_forma.columnas);
    m_rejilla.setRows(1);
    m_rejilla.setColWidth(ColMateria, m_anchoTitulo);
    m_rejilla.setTextMatrix(0, ColMateria, m_cabeceras[0]);
    // Every grade column starts hidden; the grade kinds or the restored widths then show those the
    // teaching type has.
    for (int c = PrimeraNota; c <= UltimaNota; ++c) {
        m_rejilla.setColWidth(c, 0);
        m_rejilla.setTextMatrix(0, c, m_cabeceras[c]);
    }
    // Without support measures the measures' column stays hidden, though its heading is still
    // written.
    m_rejilla.setColWidth(ColMedidas, m_medidas ? AnchoMedidas() : 0);
    m_rejilla.setTextMatrix(0, ColMedidas, Texto(6176));
    for (int c = ColMedidas + 1; c < m_forma.columnas; ++c)
        m_rejilla.setColWidth(c, 0);

    if (m_estado.Cargando) {
        LeerTiposNota();
        OcultarColumnasSinGuardar();
        // Kept once the columns that are never edited are hidden, so that
        // putting the widths back never shows them.
        m_anchos.Guardar(true);
    } else {
        // Hiding after the widths go back keeps the never-edited columns hidden whatever widths
        // were stored.
        RestaurarAnchos();
        OcultarColumnasSinGuardar();
    }

    // All rows are added first, one per Fila, then written in the same order, so grid row r shows
    // m_filas[r - 1].
    for (const Fila& f : m_filas)
        m_rejilla.addItem(f.titulo);
    int fila = 1;
    for (const Fila& f : m_filas) {
        const cMateria& m = *f.materia;
        // Only the final grade, concept and observation are written; the procedure and attitude
        // columns never show and stay blank.
        m_rejilla.setTextMatrix(fila, ColNota, TextoNota(m_conexion, m.Nota));
        m_rejilla.setTextMatrix(fila, ColConcepto, TextoNota(m_conexion, m.Concepto));
        m_rejilla.setTextMatrix(fila, ColObservacion, TextoNota(m_conexion, m.Observacion));
        m_rejilla.setTextMatrix(fila, ColMedidas, TextoMedida(m.REACDIV));
        m_rejilla.setTextMatrix(fila, ColumnaClave(), f.clave);
        if (m_forma.columnaMarca)
            m_rejilla.setTextMatrix(fila, ColumnaClave() - 1, QStringLiteral("0"));
        MarcarBloqueos(fila, m);
        ++fila;
    }
    // Set only once every row is written and locked.
    m_estado.RejillaLista = true;
}

int RejillaFinal::AnchoMedidas() const
{
    // At least AnchoColumna, widened to fit either measure's text plus four spaces of margin.
    int ancho = AnchoColumna;
    for (int medida : {RefuerzoEducativo, AdaptacionCurricular})
        ancho = std::max(ancho, AnchoTexto(m_rejilla, TextoMedida(medida) + QStringLiteral("    ")));
    return ancho;
}

// Each grade kind of the teaching type shows its column under its name.
void RejillaFinal::LeerTiposNota()
{
    for (const TipoNotaColumna& tipo : LeerTiposNotaColumnas(m_conexion, m_eleccion.IDTipoEnsenanza)) {
        // The width store grows to the highest grade kind column, so that column's width is kept
        // and put back.
        if (m_anchos.Columnas() < tipo.columna + 1)
            m_anchos.Dimensionar(tipo.columna);
        m_rejilla.setColWidth(tipo.columna, AnchoColumna);
        m_cabeceras[tipo.columna] = tipo.nombre;
        m_rejilla.setTextMatrix(0, tipo.columna, m_cabeceras[tipo.columna]);
    }
}

// The procedure and attitude columns are never shown, nor the concept
// column while the final grade's is.
void RejillaFinal::OcultarColumnasSinGuardar()
{
    m_rejilla.setColWidth(ColActitud, 0);
    m_rejilla.setColWidth(ColProcedimiento, 0);
    if (m_rejilla.colWidth(ColConcepto) > 0 && m_rejilla.colWidth(ColNota) > 0)
        m_rejilla.setColWidth(ColConcepto, 0);
}

// Entering a cell builds the list its column offers for the row's subject:
// the measures, or the grades of the column's kind that the subject's
// teachers give in the section.
void RejillaFinal::EntrarCelda()
{
    // Widths go back first, even when the cell ends up offering nothing.
    RestaurarAnchos();
    const int columna = m_rejilla.col();
    const cMateria* materia = MateriaDeFila(m_rejilla.row());
    // Nothing is offered before the grid is ready, on the heading row, in the caption column, past
    // the measures or in a locked cell.
    if (!m_estado.RejillaLista || !materia || columna == ColMateria || columna > ColMedidas
        || !CeldaEditable(*materia, columna))
        return;
    if (columna == ColMedidas) {
        LlenarListaCelda(m_rejilla, columna, ListaMedidas());
        return;
    }
    const FiltroNotas filtro =
        FiltroFinal(columna, materia->IDMateria, materia->IDProfesor, materia->IDProfesorAsociado, materia->Fct);
    OfrecerNotas(m_rejilla, columna, LeerNotasPermitidas(m_conexion, m_eleccion, filtro), m_ventana);
}

void RejillaFinal::DespuesEditar()
{
    const int fila = m_rejilla.row();
    const int columna = m_rejilla.col();
    // Only a data row of a ready grid stores a choice; the widths are stored in every case, after
    // it.
    if (cMateria* materia = MateriaDeFila(fila); materia && m_estado.RejillaLista) {
        // A support measure needs a final grade: the grade decides whether
        // the measure cell of its row can be edited.
        if (GuardarEleccion(*materia, columna, NotaElegida(m_rejilla)) && columna == ColNota)
            MarcarBloqueos(fila, *materia);
    }
    // Not forced, so no widths are stored while the sheet loads.
    GuardarAnchos();
}

void RejillaFinal::MarcarBloqueos(int fila, const cMateria& materia)
{
    // Column 0, the caption, is left alone; every other column, hidden ones included, is locked or
    // unlocked by CeldaEditable.
    for (int c = 1; c < m_forma.columnas; ++c)
        m_rejilla.setCellReadOnly(fila, c, !CeldaEditable(materia, c));
}

} // namespace brumel
