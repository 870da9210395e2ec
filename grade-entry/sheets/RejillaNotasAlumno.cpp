/*
 * Fills the grade grid with one pupil's subjects, each followed by its objectives indented beneath
 * it. Grade codes show as text in the grade columns, and the subject and objective ids sit in
 * zero-width columns. Configurar lays the grid out as the sheet opens, and Llenar rebuilds it for
 * a pupil. EntrarCelda loads the allowed grades into the entered cell's list, and DespuesEditar
 * writes the chosen grade id back into the pupil's subject or objective. Column widths go through
 * m_anchos: they are saved while the sheet is loading and restored afterwards, and the recovery
 * mode of the choice decides which grade field each column edits.
 */
#include "RejillaNotasAlumno.h"

#include "ColumnasNota.h"
#include "NotasPermitidas.h"
#include "Textos.h"
#include "modPrincipal.h"

#include "db/Database.h"
#include "grid/GradeGrid.h"

namespace brumel {

namespace {
// Prefixed to objective names so each objective reads as indented under its subject.
const QString Sangria = QStringLiteral("     ");
} // namespace

RejillaNotasAlumno::RejillaNotasAlumno(plat::grid::GradeGrid& rejilla, plat::db::Connection& conexion,
                                       const EleccionNotas& eleccion, const EstadoHoja& estado, const QWidget& ventana)
    : m_rejilla(rejilla)
    , m_conexion(conexion)
    , m_eleccion(eleccion)
    , m_estado(estado)
    , m_ventana(ventana)
    , m_anchos(rejilla, estado)
{
    // String-table headings for columns 0 to 5; Llenar and LeerTiposNota later overwrite some of
    // these stored headings.
    const int textos[] = {7177, 7171, 7172, 7173, 7174, 7175};
    for (int c = 0; c < 6; ++c)
        m_cabeceras[c] = Texto(textos[c]);
}

void RejillaNotasAlumno::Configurar()
{
    m_rejilla.setCols(6);
    m_rejilla.setRows(1);
    const int anchos[] = {AnchoDiseno, 1000, 2000, 2000, 2000, 2000};
    for (int c = 0; c < 6; ++c) {
        m_rejilla.setColWidth(c, anchos[c]);
        m_rejilla.setTextMatrix(0, c, m_cabeceras[c]);
    }
}

void RejillaNotasAlumno::Llenar(const cAlumno& alumno)
{
    // Only the first kind's name is used, from kinds with CodEspecificarTipoMateria=1 in the
    // grading systems of the chosen teaching type.
    plat::db::Recordset tipoMateria = m_conexion.execute(
        QStringLiteral("SELECT Nombre FROM TipoMateria WHERE CodEspecificarTipoMateria=1 AND CodSistemaCalificacion IN "
                       "(SELECT IDSistemaCalificacion FROM SistemaCalificacion WHERE CodTipoEnsenanza=?)"),
        {m_eleccion.IDTipoEnsenanza});
    // Without a subject kind the column keeps the heading it had.
    if (tipoMateria.recordCount() > 0)
        m_cabeceras[0] = tipoMateria.value(QStringLiteral("Nombre")).toString();

    // Grade columns restart at width 0 with their stored headings, so a grade column shows only
    // once a grade kind or a restored width opens it.
    m_rejilla.clear();
    m_rejilla.setCols(Columnas);
    m_rejilla.setRows(1);
    m_rejilla.setColWidth(0, m_anchoNombres);
    m_rejilla.setTextMatrix(0, 0, m_cabeceras[0]);
    for (int c = PrimeraColumnaNota; c <= UltimaColumnaNota; ++c) {
        m_rejilla.setColWidth(c, 0);
        m_rejilla.setTextMatrix(0, c, m_cabeceras[c]);
    }
    m_rejilla.setColWidth(ColumnaObjetivo, 0);
    m_rejilla.setColWidth(ColumnaMateria, 0);
    // The first fill reads the grade kinds from the database. Later fills skip that query and call
    // Restaurar on the widths kept in m_anchos.
    if (m_estado.Cargando)
        LeerTiposNota();
    else
        m_anchos.Restaurar();

    // Rows are added in the same subject-then-objectives order that the next loop assumes when it
    // counts rows from 1.
    for (const cMateria& materia : alumno.Materias()) {
        m_rejilla.addItem(materia.Nombre);
        for (const cObjetivo& objetivo : materia.Objetivos())
            m_rejilla.addItem(Sangria + objetivo.Nombre);
    }
    int fila = 1;
    for (const cMateria& materia : alumno.Materias()) {
        // The subject's lock also applies to every objective row under it.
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
// headings and widths, kept for the fills that follow.
void RejillaNotasAlumno::LeerTiposNota()
{
    plat::db::Recordset tipos = m_conexion.execute(
        QStringLiteral("SELECT DISTINCT Nombre, Orden FROM TipoNota WHERE Abreviatura=-1 AND CodTipoMateria IN (SELECT "
                       "IDTipoMateria FROM TipoMateria WHERE CodSistemaCalificacion IN (SELECT IDSistemaCalificacion "
                       "FROM Sistemacalificacion WHERE CodTipoEnsenanza=?)) ORDER BY Orden"),
        {m_eleccion.IDTipoEnsenanza});
    // Set once any kind maps to a grid column; widths are saved only then.
    bool hay = false;
    for (; !tipos.eof(); tipos.moveNext()) {
        const int orden = tipos.value(QStringLiteral("Orden")).toInt();
        // A kind's Orden is its column index: Orden 2 fills column 2, if column 2 is a grade
        // column.
        if (orden < PrimeraColumnaNota || orden > UltimaColumnaNota)
            continue; // the grid has no column for it
        hay = true;
        // Dimensionar is never asked for fewer than it has. With Columnas()=4, Orden 2 asks for
        // max(2,3)=3 and Orden 5 asks for 5.
        m_anchos.Dimensionar(std::max(orden, m_anchos.Columnas() - 1));
        m_rejilla.setColWidth(orden, 2000);
        m_cabeceras[orden] = tipos.value(QStringLiteral("Nombre")).toString();
        m_rejilla.setTextMatrix(0, orden, m_cabeceras[orden]);
    }
    if (hay)
        m_anchos.Guardar(true);
}

void RejillaNotasAlumno::EscribirFila(int fila, const CodigosNota& notas, int idMateria, int idObjetivo, bool bloqueada)
{
    // Each grade column must map to a field under the current recovery mode, because the optional
    // is dereferenced without a check.
    for (int c = PrimeraColumnaNota; c <= UltimaColumnaNota; ++c) {
        m_rejilla.setTextMatrix(fila, c, TextoNota(m_conexion, notas.codigo(*CampoDeColumna(c, m_eleccion.ModoRecuperacion))));
        m_rejilla.setCellReadOnly(fila, c, bloqueada);
    }
    // The ids are kept as text. An objective id of 0 marks the row as a subject row.
    m_rejilla.setTextMatrix(fila, ColumnaMateria, QString::number(idMateria));
    m_rejilla.setTextMatrix(fila, ColumnaObjetivo, QString::number(idObjetivo));
}

// Returns nullptr when the row's subject id is not among the pupil's subjects, as on the heading
// row.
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
    // No list is offered if the grid is not ready, or for the last two columns, a zero-width
    // column, the heading row or the name column.
    if (!m_estado.RejillaLista || columna > m_rejilla.cols() - 3 || m_rejilla.colWidth(columna) == 0 || fila == 0
        || columna == 0)
        return;
    const cMateria* materia = MateriaDeFila(alumno, fila);
    if (!materia || MateriaBloqueada(*materia))
        return;

    const int idObjetivo = m_rejilla.textMatrix(fila, ColumnaObjetivo).toInt();
    // Subject rows filter by subject and objective rows by objective, each with the subject's
    // teacher and associated teacher.
    const FiltroNotas filtro =
        idObjetivo == 0 ? FiltroMateria(columna, materia->IDMateria, materia->IDProfesor, materia->IDProfesorAsociado)
                        : FiltroObjetivo(columna, idObjetivo, materia->IDProfesor, materia->IDProfesorAsociado);
    const std::vector<OpcionNota> opciones = LeerNotasPermitidas(m_conexion, m_eleccion, filtro);
    // The list is rebuilt on every entry; each item's data is the grade id.
    m_rejilla.comboClear(columna);
    for (const OpcionNota& o : opciones)
        m_rejilla.comboAddItem(columna, o.texto, o.idNota);
    // A width of 0 from AnchoCompletoNotas leaves the column as it is.
    if (MostrarAnchoCompleto) {
        if (const int ancho = AnchoCompletoNotas(m_ventana, opciones); ancho != 0)
            m_rejilla.setColWidth(columna, ancho);
    }
}

void RejillaNotasAlumno::DespuesEditar(cAlumno& alumno)
{
    const int fila = m_rejilla.row();
    const int columna = m_rejilla.col();
    // Widens the column to fit the chosen text but never narrows it.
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
            const int indice = m_rejilla.comboListIndex();
            // With nothing chosen (index -1) the code 0 is stored.
            const int32_t valor = indice == -1 ? 0 : m_rejilla.comboItemData(indice);
            const QString objetivo = m_rejilla.textMatrix(fila, ColumnaObjetivo);
            // Objective 0 writes the subject's own grade. An objective id not found among the
            // subject's objectives writes nothing.
            if (objetivo.toInt() == 0)
                materia->codigo(*campo) = valor;
            else if (materia->Objetivos().contiene(objetivo))
                materia->Objetivos().elemento(objetivo).codigo(*campo) = valor;
        }
    }
    // Saves the widths after every edit, including any widening above.
    m_anchos.Guardar(false);
}

} // namespace brumel
