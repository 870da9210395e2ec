/*
 * Sets up and resizes the ordinary grids for their subclasses. Disponer lays out the opening
 * columns, and Vaciar empties the grid before each fill, hiding every column except the name
 * column. MostrarColumnaNota then shows each grade column the publication has. The name column's
 * width always goes through setAnchoNombres, which keeps it between its design width and the
 * window's limit.
 */
#include "RejillaOrdinaria.h"

#include "AnchoNombres.h"
#include "NotasPermitidas.h"

#include "grid/GradeGrid.h"

namespace brumel {

namespace {
constexpr int AnchoNota = 2000; // twips
} // namespace

RejillaOrdinaria::RejillaOrdinaria(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion,
                                   const EleccionNotas& eleccion, const EstadoHoja& estado, const QWidget& ventana,
                                   std::vector<QString> cabeceras)
    : m_rejilla(rejilla)
    , m_conexion(conexion)
    , m_eleccion(eleccion)
    , m_estado(estado)
    , m_ventana(ventana)
    , m_anchos(rejilla, estado)
    , m_cabeceras(std::move(cabeceras))
{
}

void RejillaOrdinaria::setAnchoNombres(int twips)
{
    // The minimum is applied before the limit, so a request of 1500 twips first becomes 2000 and
    // is then capped by the window.
    m_anchoNombres = LimitarAnchoNombres(m_ventana, std::max(twips, m_anchoMinimo));
}

// Each name is measured once: the pupils share most of them.
void RejillaOrdinaria::AjustarAnchoNombres(const QSet<QString>& nombres)
{
    const QString margen = QStringLiteral("    ");
    int ancho = 0;
    for (const QString& nombre : nombres)
        ancho = std::max(ancho, AnchoTexto(m_ventana, nombre + margen));
    setAnchoNombres(ancho);
}

void RejillaOrdinaria::Disponer(std::initializer_list<int> anchos)
{
    m_rejilla.setCols(int(anchos.size()));
    m_rejilla.setRows(1);
    int c = 0;
    for (int ancho : anchos) {
        m_rejilla.setColWidth(c, ancho);
        // Headings are indexed by column, so there must be at least as many headings as widths
        // given.
        m_rejilla.setTextMatrix(0, c, m_cabeceras[std::size_t(c)]);
        ++c;
    }
}

void RejillaOrdinaria::Vaciar(int columnas)
{
    m_rejilla.clear();
    m_rejilla.setCols(columnas);
    m_rejilla.setRows(1);
    for (int c = 0; c < columnas; ++c) {
        m_rejilla.setColWidth(c, c == 0 ? m_anchoNombres : 0);
        if (c < int(m_cabeceras.size()))
            m_rejilla.setTextMatrix(0, c, m_cabeceras[std::size_t(c)]);
    }
}

void RejillaOrdinaria::MostrarColumnaNota(int columna, const QString& nombre)
{
    if (m_estado.Cargando)
        m_anchos.Dimensionar(std::max(columna, m_anchos.Columnas() - 1));
    m_rejilla.setColWidth(columna, AnchoNota);
    // The name is stored as well as shown, so Vaciar writes it back as this column's heading in
    // every later fill.
    m_cabeceras[std::size_t(columna)] = nombre;
    m_rejilla.setTextMatrix(0, columna, nombre);
}

} // namespace brumel
