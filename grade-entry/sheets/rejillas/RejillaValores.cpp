/*
 * Fills and edits the tutor's values grid for one pupil. Llenar rebuilds the rows from the pupil's
 * values and shows the value grade columns found in the publication. EntrarCelda offers the grades
 * a cell may take, and DespuesEditar writes the chosen one back into the pupil's value. A row
 * finds its value through the id kept in hidden column 3, not through its position.
 */
#include "RejillaValores.h"

#include "ColumnasNota.h"
#include "ListaCelda.h"
#include "NotasPermitidas.h"
#include "Textos.h"

#include "db/Database.h"
#include "grid/GradeGrid.h"

namespace brumel {

RejillaValores::RejillaValores(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion,
                               const EleccionNotas& eleccion, const EstadoHoja& estado, const QWidget& ventana)
    : RejillaOrdinaria(rejilla, conexion, eleccion, estado, ventana, {Texto(7176), Texto(7171), Texto(7174)})
{
}

void RejillaValores::Configurar()
{
    // Every column of the values grid is a cell, the name column too.
    m_rejilla.setFixedCols(0);
    Disponer({AnchoDiseno, 1000, 2000});
}

void RejillaValores::Llenar(const cAlumno& alumno)
{
    Vaciar(Columnas);

    plat::db::Recordset tipos = m_conexion.execute(
        QStringLiteral("SELECT IDTipoNota, TipoNota.Nombre, Orden FROM TipoNota INNER JOIN TipoMateria ON "
                       "TipoMateria.IDTipoMateria=TipoNota.CodTipoMateria WHERE CodEspecificarTipoMateria=3 AND "
                       "Abreviatura=0 ORDER BY Orden"));
    if (tipos.recordCount() == 0)
        m_anchos.Dimensionar(0);
    for (; !tipos.eof(); tipos.moveNext()) {
        const int orden = tipos.int32(QStringLiteral("Orden"));
        if (orden < 1 || orden > 2)
            continue; // the grid has no column for it
        MostrarColumnaNota(orden, tipos.value(QStringLiteral("Nombre")).toString());
    }
    // While the sheet loads, the widths just set are saved as the ones to keep; afterwards the
    // kept widths are put back over them.
    if (m_estado.Cargando)
        m_anchos.Guardar(true);
    else
        m_anchos.Restaurar();

    for (const cValor& valor : alumno.Valores())
        m_rejilla.addItem(valor.Nombre);
    // Row r, counting from 1 under the heading row, holds the r-th value, because both loops walk
    // alumno.Valores() in the same order.
    int fila = 1;
    for (const cValor& valor : alumno.Valores()) {
        m_rejilla.setTextMatrix(fila, ColumnaValor, QString::number(valor.IDValor));
        for (int c = 1; c <= 2; ++c)
            m_rejilla.setTextMatrix(fila, c,
                                    TextoNota(m_conexion, valor.codigo(*CampoDeColumnaValor(c, m_eleccion.ModoRecuperacion))));
        ++fila;
    }
    // The id column stays at width 0 after the fill, so textMatrix can read it but it never shows.
    m_rejilla.setColWidth(ColumnaValor, 0);
}

void RejillaValores::EntrarCelda(const cAlumno& alumno)
{
    m_anchos.Restaurar();
    const int fila = m_rejilla.row();
    const int columna = m_rejilla.col();
    // No list is offered before the grid is ready, nor on the heading row, the name column or the
    // hidden id column.
    if (!m_estado.RejillaLista || columna == m_rejilla.cols() - 1 || fila == 0 || columna == 0)
        return;
    const QString clave = m_rejilla.textMatrix(fila, ColumnaValor);
    // A cell whose id is not among the pupil's values offers nothing.
    if (!alumno.Valores().contiene(clave))
        return;
    const FiltroNotas filtro = FiltroValor(columna, alumno.Valores().elemento(clave).IDValor);
    OfrecerNotas(m_rejilla, columna, LeerNotasPermitidas(m_conexion, m_eleccion, filtro), m_ventana);
}

void RejillaValores::DespuesEditar(cAlumno& alumno)
{
    const int fila = m_rejilla.row();
    if (fila < 1 || !m_estado.RejillaLista)
        return;
    const std::optional<CampoNota> campo = CampoDeColumnaValor(m_rejilla.col(), m_eleccion.ModoRecuperacion);
    const QString clave = m_rejilla.textMatrix(fila, ColumnaValor);
    // Nothing is stored for a column that maps to no grade field, or for a row whose value id the
    // pupil lacks.
    if (!campo || !alumno.Valores().contiene(clave))
        return;
    alumno.Valores().elemento(clave).codigo(*campo) = NotaElegida(m_rejilla);
}

} // namespace brumel
