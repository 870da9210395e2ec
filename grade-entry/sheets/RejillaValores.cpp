/*
 * Fills the values grid for one pupil, offers each entered cell the allowed value grades, and
 * writes the chosen grade back into the pupil's value. Llenar reads the value grade kinds to head
 * and open columns 1 and 2, then adds one row per value with its id in the hidden ColumnaValor.
 * That id is the key EntrarCelda and DespuesEditar use to find the value again. Widths are saved
 * through m_anchos while the sheet loads and restored otherwise, and also on entering a cell and
 * losing focus.
 */
#include "RejillaValores.h"

#include "ColumnasNota.h"
#include "NotasPermitidas.h"
#include "Textos.h"
#include "modPrincipal.h"

#include "db/Database.h"
#include "grid/GradeGrid.h"

namespace brumel {

RejillaValores::RejillaValores(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion,
                               const EleccionNotas& eleccion, const EstadoHoja& estado, const QWidget& ventana)
    : m_rejilla(rejilla)
    , m_conexion(conexion)
    , m_eleccion(eleccion)
    , m_estado(estado)
    , m_ventana(ventana)
    , m_anchos(rejilla, estado)
    , m_cabeceraValores(Texto(7176))
    , m_cabeceraNota(Texto(7171))
    , m_cabeceraActitud(Texto(7174))
{
}

void RejillaValores::Configurar()
{
    // Every column of the values grid is a cell, the name column too.
    m_rejilla.setFixedCols(0);
    m_rejilla.setCols(3);
    m_rejilla.setRows(1);
    const QString cabeceras[] = {m_cabeceraValores, m_cabeceraNota, m_cabeceraActitud};
    const int anchos[] = {AnchoDiseno, 1000, 2000};
    for (int c = 0; c < 3; ++c) {
        m_rejilla.setColWidth(c, anchos[c]);
        m_rejilla.setTextMatrix(0, c, cabeceras[c]);
    }
}

void RejillaValores::Llenar(const cAlumno& alumno)
{
    m_rejilla.clear();
    m_rejilla.setCols(Columnas);
    m_rejilla.setRows(1);
    m_rejilla.setColWidth(0, m_anchoNombres);
    m_rejilla.setTextMatrix(0, 0, m_cabeceraValores);
    m_rejilla.setColWidth(1, 0);
    m_rejilla.setTextMatrix(0, 1, m_cabeceraNota);
    m_rejilla.setColWidth(2, 0);
    m_rejilla.setTextMatrix(0, 2, m_cabeceraActitud);
    m_rejilla.setColWidth(ColumnaValor, 0);

    // Kinds with CodEspecificarTipoMateria=3 and Abreviatura=0, in any teaching type, since the
    // query has no teaching-type filter.
    plat::db::Recordset tipos = m_conexion.execute(
        QStringLiteral("SELECT IDTipoNota, TipoNota.Nombre, Orden FROM TipoNota INNER JOIN TipoMateria ON "
                       "TipoMateria.IDTipoMateria=TipoNota.CodTipoMateria WHERE CodEspecificarTipoMateria=3 AND "
                       "Abreviatura=0 ORDER BY Orden"));
    // With no kinds, m_anchos is sized down to 0.
    if (tipos.recordCount() == 0)
        m_anchos.Dimensionar(0);
    for (; !tipos.eof(); tipos.moveNext()) {
        const int orden = tipos.value(QStringLiteral("Orden")).toInt();
        // Orden is the column index, so only 1 and 2 have a column.
        if (orden < 1 || orden > 2)
            continue; // the grid has no column for it
        if (m_estado.Cargando)
            m_anchos.Dimensionar(std::max(orden, m_anchos.Columnas() - 1));
        const QString nombre = tipos.value(QStringLiteral("Nombre")).toString();
        m_rejilla.setColWidth(orden, 2000);
        m_rejilla.setTextMatrix(0, orden, nombre);
        (orden == 1 ? m_cabeceraNota : m_cabeceraActitud) = nombre;
    }
    if (m_estado.Cargando)
        m_anchos.Guardar(true);
    else
        m_anchos.Restaurar();

    // Rows are added first and then filled in the same order, with row 1 holding the first value.
    for (const cValor& valor : alumno.Valores())
        m_rejilla.addItem(valor.Nombre);
    int fila = 1;
    for (const cValor& valor : alumno.Valores()) {
        m_rejilla.setTextMatrix(fila, ColumnaValor, QString::number(valor.IDValor));
        for (int c = 1; c <= 2; ++c)
            m_rejilla.setTextMatrix(fila, c,
                                    TextoNota(m_conexion, valor.codigo(*CampoDeColumnaValor(c, m_eleccion.ModoRecuperacion))));
        ++fila;
    }
    m_rejilla.setColWidth(ColumnaValor, 0);
}

void RejillaValores::EntrarCelda(const cAlumno& alumno)
{
    m_anchos.Restaurar();
    const int fila = m_rejilla.row();
    const int columna = m_rejilla.col();
    // No list is offered for the last column, the heading row or the name column, or while the
    // grid is not ready.
    if (!m_estado.RejillaLista || columna == m_rejilla.cols() - 1 || fila == 0 || columna == 0)
        return;
    const QString clave = m_rejilla.textMatrix(fila, ColumnaValor);
    // A row whose id is not among the pupil's values gets no list.
    if (!alumno.Valores().contiene(clave))
        return;
    const std::vector<OpcionNota> opciones =
        LeerNotasPermitidas(m_conexion, m_eleccion, FiltroValor(columna, alumno.Valores().elemento(clave).IDValor));
    m_rejilla.comboClear(columna);
    for (const OpcionNota& o : opciones)
        m_rejilla.comboAddItem(columna, o.texto, o.idNota);
    if (MostrarAnchoCompleto) {
        if (const int ancho = AnchoCompletoNotas(m_ventana, opciones); ancho != 0)
            m_rejilla.setColWidth(columna, ancho);
    }
}

void RejillaValores::DespuesEditar(cAlumno& alumno)
{
    const int fila = m_rejilla.row();
    if (fila < 1 || !m_estado.RejillaLista)
        return;
    const std::optional<CampoNota> campo = CampoDeColumnaValor(m_rejilla.col(), m_eleccion.ModoRecuperacion);
    const QString clave = m_rejilla.textMatrix(fila, ColumnaValor);
    if (!campo || !alumno.Valores().contiene(clave))
        return;
    const int indice = m_rejilla.comboListIndex();
    // An empty choice (index -1) stores 0; otherwise the item's grade id is stored.
    alumno.Valores().elemento(clave).codigo(*campo) = indice == -1 ? 0 : m_rejilla.comboItemData(indice);
}

} // namespace brumel
