#include "RejillaNotasAlumno.h"

#include "ColumnasNota.h"
#include "ListaCelda.h"
#include "NotasPermitidas.h"
#include "Textos.h"
#include "TiposNota.h"
#include "modPrincipal.h"

#include "db/Database.h"
#include "grid/GradeGrid.h"

namespace brumel {

namespace {
const QString Sangria = QStringLiteral("     ");
} // namespace

RejillaNotasAlumno::RejillaNotasAlumno(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion,
                                       const EleccionNotas& eleccion, const EstadoHoja& estado, const QWidget& ventana)
    : RejillaOrdinaria(rejilla, conexion, eleccion, estado, ventana,
                       {Texto(7177), Texto(7171), Texto(7172), Texto(7173), Texto(7174), Texto(7175)})
{
}

void RejillaNotasAlumno::Configurar() { Disponer({AnchoDiseno, 1000, 2000, 2000, 2000, 2000}); }

void RejillaNotasAlumno::Llenar(const cAlumno& alumno)
{
    // Without a subject kind the column keeps the heading it had.
    if (const std::optional<QString> nombre = LeerNombreTipoMateria(m_conexion, m_eleccion.IDTipoEnsenanza))
        m_cabeceras[0] = *nombre;

    Vaciar(Columnas);
    if (m_estado.Cargando)
        LeerTiposNota();
    else
        m_anchos.Restaurar();

    for (const cMateria& materia : alumno.Materias()) {
        m_rejilla.addItem(materia.Nombre);
        for (const cObjetivo& objetivo : materia.Objetivos())
            m_rejilla.addItem(Sangria + objetivo.Nombre);
    }
    int fila = 1;
    for (const cMateria& materia : alumno.Materias()) {
        const bool bloqueada = MateriaBloqueada(materia);
        EscribirFila(fila++, materia, materia.IDMateria, 0, bloqueada);
        for (const cObjetivo& objetivo : materia.Objetivos())
            EscribirFila(fila++, objetivo, materia.IDMateria, objetivo.IDObjetivo, bloqueada);
    }

    m_rejilla.setColWidth(ColumnaObjetivo, 0);
    m_rejilla.setColWidth(ColumnaMateria, 0);
    m_rejilla.setColWidth(0, m_anchoNombres);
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
    if (!tipos.empty())
        m_anchos.Guardar(true);
}

void RejillaNotasAlumno::EscribirFila(int fila, const CodigosNota& notas, int idMateria, int idObjetivo, bool bloqueada)
{
    for (int c = PrimeraColumnaNota; c <= UltimaColumnaNota; ++c) {
        m_rejilla.setTextMatrix(fila, c, TextoNota(m_conexion, notas.codigo(*CampoDeColumna(c, m_eleccion.ModoRecuperacion))));
        m_rejilla.setCellReadOnly(fila, c, bloqueada);
    }
    m_rejilla.setTextMatrix(fila, ColumnaMateria, QString::number(idMateria));
    m_rejilla.setTextMatrix(fila, ColumnaObjetivo, QString::number(idObjetivo));
}

cMateria* RejillaNotasAlumno::MateriaDeFila(const cAlumno& alumno, int fila) const
{
    const QString clave = m_rejilla.textMatrix(fila, ColumnaMateria);
    return alumno.Materias().contiene(clave) ? &alumno.Materias().elemento(clave) : nullptr;
}

void RejillaNotasAlumno::EntrarCelda(const cAlumno& alumno)
{
    m_anchos.Restaurar();
    const int fila = m_rejilla.row();
    const int columna = m_rejilla.col();
    if (!m_estado.RejillaLista || columna > m_rejilla.cols() - 3 || m_rejilla.colWidth(columna) == 0 || fila == 0
        || columna == 0)
        return;
    const cMateria* materia = MateriaDeFila(alumno, fila);
    if (!materia || MateriaBloqueada(*materia))
        return;

    const int idObjetivo = m_rejilla.textMatrix(fila, ColumnaObjetivo).toInt();
    const FiltroNotas filtro =
        idObjetivo == 0 ? FiltroMateria(columna, materia->IDMateria, materia->IDProfesor, materia->IDProfesorAsociado)
                        : FiltroObjetivo(columna, idObjetivo, materia->IDProfesor, materia->IDProfesorAsociado);
    OfrecerNotas(m_rejilla, columna, LeerNotasPermitidas(m_conexion, m_eleccion, filtro), m_ventana);
}

void RejillaNotasAlumno::DespuesEditar(cAlumno& alumno)
{
    const int fila = m_rejilla.row();
    const int columna = m_rejilla.col();
    if (MostrarAnchoCompleto && m_rejilla.colWidth(columna) > 0) {
        const int ancho = AnchoTexto(m_ventana, m_rejilla.textMatrix(fila, columna));
        if (ancho > m_rejilla.colWidth(columna))
            m_rejilla.setColWidth(columna, ancho);
    }
    const std::optional<CampoNota> campo = CampoDeColumna(columna, m_eleccion.ModoRecuperacion);
    if (m_rejilla.colWidth(columna) > 0 && fila > 0 && m_estado.RejillaLista && campo) {
        cMateria* materia = MateriaDeFila(alumno, fila);
        // A locked subject keeps its grades, whatever list the cell offered.
        if (materia && !MateriaBloqueada(*materia)) {
            const int32_t valor = NotaElegida(m_rejilla);
            const QString objetivo = m_rejilla.textMatrix(fila, ColumnaObjetivo);
            if (objetivo.toInt() == 0)
                materia->codigo(*campo) = valor;
            else if (materia->Objetivos().contiene(objetivo))
                materia->Objetivos().elemento(objetivo).codigo(*campo) = valor;
        }
    }
    m_anchos.Guardar(false);
}

} // namespace brumel
