/*
 * Fills and handles an ordinary grade grid built on RejillaOrdinaria, one row per subject or
 * objective. Llenar shows the five grade codes of each row, taking the recovery twins in recovery
 * mode, and locks the rows of blocked subjects. EntrarCelda offers the grades allowed in the
 * current column, and DespuesEditar writes the choice back into the row's objective or subject.
 * Widths are read and stored on the first fill while the sheet loads and put back on later fills
 * and cell entries.
 */
#include "RejillaNotasAlumno.h"

#include "ColumnasNota.h"
#include "ListaCelda.h"
#include "NotasPermitidas.h"
#include "PrimeraCelda.h"
#include "Textos.h"
#include "TiposNota.h"
#include "modPrincipal.h"

#include "grid/GradeGrid.h"

namespace brumel {

RejillaNotasAlumno::RejillaNotasAlumno(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion,
                                       const EleccionNotas& eleccion, const EstadoHoja& estado, const QWidget& ventana,
                                       Forma forma)
    : RejillaOrdinaria(rejilla, conexion, eleccion, estado, ventana,
                       {Texto(forma.textoCabecera), Texto(7171), Texto(7172), Texto(7173), Texto(7174), Texto(7175)})
    , m_forma(forma)
{
    m_anchoMinimo = forma.anchoTitulo;
    setAnchoNombres(forma.anchoTitulo);
}

void RejillaNotasAlumno::Configurar() { Disponer({AnchoDiseno, 1000, 2000, 2000, 2000, 2000}); }

void RejillaNotasAlumno::Llenar(const QString& cabeceraTitulo, std::vector<Fila> filas)
{
    m_cabeceras[0] = cabeceraTitulo;
    m_filas = std::move(filas);

    Vaciar(m_forma.columnas);
    // Only the first fill reads the grade kinds; later fills put the kept widths back.
    if (m_estado.Cargando)
        LeerTiposNota();
    else
        m_anchos.Restaurar();

    for (const Fila& f : m_filas)
        m_rejilla.addItem(f.titulo);
    int fila = 1;
    for (const Fila& f : m_filas) {
        // A row with an objective shows the objective's codes; otherwise those of its subject.
        const CodigosNota& notas = f.objetivo ? static_cast<const CodigosNota&>(*f.objetivo) : *f.materia;
        // A blocked subject locks all five grade cells of its row, objective rows included.
        const bool bloqueada = MateriaBloqueada(*f.materia);
        for (int c = PrimeraColumnaNota; c <= UltimaColumnaNota; ++c) {
            // CampoDeColumna yields a member for each column from 1 to 5, the only columns this
            // loop visits.
            m_rejilla.setTextMatrix(fila, c,
                                    TextoNota(m_conexion, notas.codigo(*CampoDeColumna(c, m_eleccion.ModoRecuperacion))));
            m_rejilla.setCellReadOnly(fila, c, bloqueada);
        }
        m_rejilla.setTextMatrix(fila, ColumnaClave(), f.clave);
        if (m_forma.columnaMarca)
            m_rejilla.setTextMatrix(fila, ColumnaClave() - 1, f.marca);
        ++fila;
    }

    // Columns past the grade columns, the mark and the key included, are hidden.
    for (int c = UltimaColumnaNota + 1; c < m_forma.columnas; ++c)
        m_rejilla.setColWidth(c, 0);
    m_rejilla.setColWidth(0, m_anchoNombres);
    // A second restore puts the stored widths back over those just set, for the columns the store
    // covers.
    if (!m_estado.Cargando)
        m_anchos.Restaurar();
}

// The grade kinds of the teaching type give the grade columns their
// headings and widths, kept for the fills that follow. Read while the
// sheet loads only.
void RejillaNotasAlumno::LeerTiposNota()
{
    const std::vector<TipoNotaColumna> tipos = LeerTiposNotaColumnas(m_conexion, m_eleccion.IDTipoEnsenanza);
    for (const TipoNotaColumna& tipo : tipos)
        MostrarColumnaNota(tipo.columna, tipo.nombre);
    // With no grade kinds nothing is stored, so later restores put back whatever the store already
    // held.
    if (!tipos.empty())
        m_anchos.Guardar(true);
}

// The key is read back from the hidden key column, not from m_filas.
QString RejillaNotasAlumno::Clave(int fila) const { return m_rejilla.textMatrix(fila, ColumnaClave()); }

void RejillaNotasAlumno::MostrarPrimeraCelda()
{
    brumel::MostrarPrimeraCelda(m_rejilla, PrimeraColumnaNota, UltimaColumnaNota, ColumnaClave());
}

const RejillaNotasAlumno::Fila* RejillaNotasAlumno::FilaActual() const
{
    const int fila = m_rejilla.row();
    // The heading row and rows past the end give no row.
    return fila >= 1 && std::size_t(fila) <= m_filas.size() ? &m_filas[std::size_t(fila - 1)] : nullptr;
}

void RejillaNotasAlumno::EntrarCelda()
{
    m_anchos.Restaurar();
    const int columna = m_rejilla.col();
    const Fila* fila = FilaActual();
    // Nothing is offered before the grid is ready, outside the grade columns, in a hidden column
    // or for a blocked subject.
    if (!m_estado.RejillaLista || !fila || columna < PrimeraColumnaNota || columna > UltimaColumnaNota
        || m_rejilla.colWidth(columna) == 0 || MateriaBloqueada(*fila->materia))
        return;

    const cMateria& materia = *fila->materia;
    // An objective row filters by the objective; a subject row by the subject, both with the
    // subject's two teachers.
    const FiltroNotas filtro =
        fila->objetivo
            ? FiltroObjetivo(columna, fila->objetivo->IDObjetivo, materia.IDProfesor, materia.IDProfesorAsociado)
            : FiltroMateria(columna, materia.IDMateria, materia.IDProfesor, materia.IDProfesorAsociado);
    OfrecerNotas(m_rejilla, columna, LeerNotasPermitidas(m_conexion, m_eleccion, filtro), m_ventana);
}

void RejillaNotasAlumno::DespuesEditar()
{
    const int fila = m_rejilla.row();
    const int columna = m_rejilla.col();
    // The column only grows to fit the chosen text, never shrinks: text 1800 twips wide in a
    // 1500-twip column widens it to 1800.
    if (m_forma.ensanchaAlElegir && MostrarAnchoCompleto && fila > 0 && m_rejilla.colWidth(columna) > 0) {
        const int ancho = AnchoTexto(m_ventana, m_rejilla.textMatrix(fila, columna));
        if (ancho > m_rejilla.colWidth(columna))
            m_rejilla.setColWidth(columna, ancho);
    }
    const std::optional<CampoNota> campo = CampoDeColumna(columna, m_eleccion.ModoRecuperacion);
    const Fila* actual = FilaActual();
    // A locked subject keeps its grades, whatever list the cell offered.
    if (actual && campo && m_rejilla.colWidth(columna) > 0 && m_estado.RejillaLista
        && !MateriaBloqueada(*actual->materia)) {
        CodigosNota& notas = actual->objetivo ? static_cast<CodigosNota&>(*actual->objetivo) : *actual->materia;
        // NotaElegida gives 0 when nothing was chosen, so an edit without a choice writes code 0.
        notas.codigo(*campo) = NotaElegida(m_rejilla);
    }
    // Not forced: while the sheet loads an edit stores no widths.
    m_anchos.Guardar(false);
}

} // namespace brumel
