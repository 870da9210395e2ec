/*
 * Shows a final-evaluation sheet one pupil at a time. LlenarLista fixes the subjects' column width
 * once, from every loaded pupil, and fills the pupil list with each pupil's id as entry data.
 * cboAlumnos_Click rebuilds the grid from the chosen pupil's subjects and shows his observation
 * and decision in the panel. The constructor hands the shared controls to HojaFinal's Iniciar
 * before the list's change signal is connected to that handler.
 */
#include "frmNotaManualFinal.h"
#include "ui_frmNotaManualFinal.h"

#include "AlumnosSeccion.h"
#include "NotasPermitidas.h"
#include "PanelPromocion.h"

#include "grid/GradeGrid.h"

namespace brumel {

frmNotaManualFinal::frmNotaManualFinal(const EleccionNotas& eleccion, QWidget* parent)
    : HojaFinal(eleccion, parent), m_ui(std::make_unique<Ui::frmNotaManualFinal>())
{
    m_ui->setupUi(this);
    Iniciar({{m_ui->cboAlumnos, m_ui->cmdAnterior, m_ui->cmdSiguiente, m_ui->qfgNotasAlumno, m_ui->cmdAceptar,
              m_ui->cmdCancelar},
             m_ui->chkPromocion, m_ui->fraObservacion_0, m_ui->lblNotaManual_1, m_ui->cboObservacion},
            RejillaFinal::Forma{});
    connect(m_ui->cboAlumnos, &QComboBox::currentIndexChanged, this, &frmNotaManualFinal::cboAlumnos_Click);
}

frmNotaManualFinal::~frmNotaManualFinal() = default;

// The subjects' column shows the longest name of any pupil.
void frmNotaManualFinal::LlenarLista()
{
    // The widest name, plus four blanks of padding, is measured in the grid's own font.
    int anchoMaterias = 0;
    for (const cAlumno& alumno : m_alumnos)
        for (const cMateria& materia : alumno.Materias())
            anchoMaterias =
                std::max(anchoMaterias, AnchoTexto(*m_ui->qfgNotasAlumno, materia.Nombre + QStringLiteral("    ")));
    // The width is set once for all pupils, so the column keeps its width as the teacher moves
    // from pupil to pupil.
    m_rejilla->setAnchoTitulo(anchoMaterias);
    LlenarListaAlumnos(conNotas(), *m_ui->cboAlumnos, m_alumnos);
    m_ui->cboAlumnos->setCurrentIndex(0);
}

cAlumno* frmNotaManualFinal::AlumnoElegido() const
{
    if (m_ui->cboAlumnos->currentIndex() < 0)
        return nullptr;
    // The entry data is the pupil's id, as LlenarListaAlumnos stores it.
    return &m_alumnos.elemento(m_ui->cboAlumnos->currentData().toInt());
}

// Shows the pupil chosen in the list: his subjects, decision and observation.
void frmNotaManualFinal::cboAlumnos_Click()
{
    cAlumno* alumno = AlumnoElegido();
    if (!alumno)
        return;
    auto* rejilla = m_ui->qfgNotasAlumno;
    // Redrawing stays off while the rows are replaced and comes back on only once the panel shows
    // the pupil.
    rejilla->setRedraw(false);
    std::vector<RejillaFinal::Fila> filas;
    for (cMateria& materia : alumno->Materias())
        filas.push_back({materia.Nombre, &materia, QString::number(ClaveMateria(materia))});
    m_rejilla->Llenar(m_rejilla->NombreTipoMateria(), std::move(filas));
    m_panel->Mostrar(alumno);

    rejilla->setRedraw(true);
    m_rejilla->MostrarPrimeraCelda();
}

} // namespace brumel
