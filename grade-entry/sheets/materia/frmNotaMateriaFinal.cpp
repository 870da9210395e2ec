#include "frmNotaMateriaFinal.h"
#include "ui_frmNotaMateriaFinal.h"

#include "AlumnosSeccion.h"
#include "NotasPermitidas.h"
#include "PanelPromocion.h"

#include "grid/GradeGrid.h"
#include "system/Hourglass.h"

namespace brumel {

namespace {
const QString CabeceraAlumnos = QStringLiteral("Orden en Sección / Alumno");
} // namespace

frmNotaMateriaFinal::frmNotaMateriaFinal(const EleccionNotas& eleccion, QWidget* parent)
    : HojaFinal(eleccion, parent), m_ui(std::make_unique<Ui::frmNotaMateriaFinal>())
{
    m_ui->setupUi(this);
    // Eight columns: the pupil, the five grade kinds, the measure and the
    // pupil's id as the row's key.
    Iniciar({{m_ui->cboMaterias, m_ui->cmdAnterior, m_ui->cmdSiguiente, m_ui->qfgNotasAlumno, m_ui->cmdAceptar,
              m_ui->cmdCancelar},
             m_ui->chkPromocion, m_ui->fraObservacion_0, m_ui->lblNotaManual_1, m_ui->cboObservacion},
            RejillaFinal::Forma{8, 3000, false});
    connect(m_ui->cboMaterias, &QComboBox::currentIndexChanged, this, &frmNotaMateriaFinal::cboMaterias_Click);
}

frmNotaMateriaFinal::~frmNotaMateriaFinal() = default;

// The pupils' column is wide enough for every pupil's text; the subject
// list for its longest entry.
void frmNotaMateriaFinal::LlenarLista()
{
    m_textosAlumnos = LeerTextosAlumnos(conNotas(), m_alumnos);
    int anchoAlumnos = AnchoTexto(*this, CabeceraAlumnos + QStringLiteral("    "));
    for (const QString& texto : std::as_const(m_textosAlumnos))
        anchoAlumnos = std::max(anchoAlumnos, AnchoTexto(*this, texto + QStringLiteral("    ")));
    m_rejilla->setAnchoTitulo(anchoAlumnos);

    m_materias = MateriasCombo(m_alumnos, Entradas());
    MostrarComboMaterias(*m_ui->cboMaterias, m_materias);
}

const MateriaCombo* frmNotaMateriaFinal::MateriaElegida() const
{
    return brumel::MateriaElegida(*m_ui->cboMaterias, m_materias);
}

cAlumno* frmNotaMateriaFinal::AlumnoDeFila(int fila) const
{
    const QString clave = m_rejilla->Clave(fila);
    return !clave.isEmpty() && m_alumnos.contiene(clave) ? &m_alumnos.elemento(clave) : nullptr;
}

// Shows the pupils who take the subject chosen, in roll order, and makes
// the first current. The pupils hold the subject under the entry's key.
void frmNotaMateriaFinal::cboMaterias_Click()
{
    const MateriaCombo* elegida = MateriaElegida();
    if (!elegida)
        return;
    plat::sys::Hourglass reloj;
    auto* notas = m_ui->qfgNotasAlumno;
    notas->setRedraw(false);
    notas->hide();
    std::vector<RejillaFinal::Fila> filas;
    for (cAlumno& alumno : m_alumnos)
        if (alumno.Materias().contiene(elegida->Clave()))
            filas.push_back({m_textosAlumnos.value(alumno.IDAlumno), &alumno.Materias().elemento(elegida->Clave()),
                             QString::number(alumno.IDAlumno)});
    m_rejilla->Llenar(CabeceraAlumnos, std::move(filas));
    notas->show();
    notas->setRedraw(true);

    m_rejilla->MostrarPrimeraCelda();
    SeguirAlumno();
}

void frmNotaMateriaFinal::qfgNotasAlumno_EnterCell()
{
    HojaFinal::qfgNotasAlumno_EnterCell();
    if (m_estado.RejillaLista)
        SeguirAlumno();
}

// The panel shows the pupil of the current row and says whose it is.
void frmNotaMateriaFinal::SeguirAlumno()
{
    const int fila = m_ui->qfgNotasAlumno->row();
    cAlumno* alumno = m_ui->qfgNotasAlumno->rows() > 1 ? AlumnoDeFila(fila) : nullptr;
    if (alumno != m_panel->Mostrado() || !alumno)
        m_panel->Mostrar(alumno);
    m_panel->Nombrar(alumno ? m_ui->qfgNotasAlumno->textMatrix(fila, 0) : QString());
}

} // namespace brumel
