/*
 * The ordinary sheet subject by subject: the constructor binds the shared sheet machinery to this
 * form's widgets, and LlenarLista reads the pupils' texts and fills the subject combo. Each choice
 * in the combo refills the grid with one row per pupil holding that subject or objective. Moving
 * between rows keeps the tutor's panel on the row's pupil, found through the pupil id kept as the
 * row key.
 */
#include "frmNotaMateria.h"
#include "ui_frmNotaMateria.h"

#include "AlumnosSeccion.h"
#include "NotasPermitidas.h"
#include "PanelAlumno.h"
#include "Textos.h"

#include "grid/GradeGrid.h"
#include "system/Hourglass.h"

#include <QAbstractItemView>
#include <QSet>

namespace brumel {

namespace {
// The header text is also measured into the pupils' column, so the column fits it as well as every
// pupil.
const QString CabeceraAlumnos = QStringLiteral("Orden en Sección / Alumno");
} // namespace

frmNotaMateria::frmNotaMateria(const EleccionNotas& eleccion, QWidget* parent)
    : frmNotaMateria(eleccion, RejillaNotasAlumno::PorMateria, parent)
{
}

frmNotaMateria::frmNotaMateria(const EleccionNotas& eleccion, RejillaNotasAlumno::Forma forma, QWidget* parent)
    : HojaOrdinaria(eleccion, parent), m_ui(std::make_unique<Ui::frmNotaMateria>())
{
    m_ui->setupUi(this);
    // The grid form comes from the caller, so a derived sheet passing its own form gets the same
    // controls with another layout.
    Iniciar({{m_ui->cboMaterias, m_ui->cmdAnterior, m_ui->cmdSiguiente, m_ui->qfgNotasAlumno, m_ui->cmdAceptar,
              m_ui->cmdCancelar},
             m_ui->tabNotaManual, m_ui->panelAlumno},
            forma);
    connect(m_ui->cboMaterias, &QComboBox::currentIndexChanged, this, &frmNotaMateria::cboMaterias_Click);
}

frmNotaMateria::~frmNotaMateria() = default;

// A pupil left with nothing to grade is not listed at all.
int frmNotaMateria::CargarModelo()
{
    CargaNotas::Opciones opciones;
    opciones.tutorConservaVacios = false;
    return CargarNotasOrdinarias(opciones);
}

// Only the tutor sees the values, so only his save writes them.
void frmNotaMateria::GuardarModelo() { GuardarNotasOrdinarias(m_esTutor); }

// The pupils' column is wide enough for every pupil's text; the subject
// list for its longest entry.
void frmNotaMateria::LlenarLista()
{
    m_textosAlumnos = LeerTextosAlumnos(conNotas(), m_alumnos);
    // The set drops repeated texts, so each distinct text is measured only once.
    QSet<QString> textos(m_textosAlumnos.cbegin(), m_textosAlumnos.cend());
    textos.insert(CabeceraAlumnos);
    m_rejillaAlumno->AjustarAnchoNombres(textos);

    m_materias = MateriasCombo(m_alumnos, Entradas());
    MostrarComboMaterias(*m_ui->cboMaterias, m_materias);
}

const MateriaCombo* frmNotaMateria::MateriaElegida() const
{
    return brumel::MateriaElegida(*m_ui->cboMaterias, m_materias);
}

cAlumno* frmNotaMateria::AlumnoDeFila(int fila) const
{
    // Row 0 is the header, so only rows 1 to rows() - 1 can hold a pupil.
    if (fila < 1 || fila >= m_ui->qfgNotasAlumno->rows())
        return nullptr;
    const QString clave = m_rejillaAlumno->Clave(fila);
    // The key is the pupil's id as text, as the rows are filled below; a key not found in the
    // collection gives null.
    return m_alumnos.contiene(clave) ? &m_alumnos.elemento(clave) : nullptr;
}

// Shows the pupils who take the subject or objective chosen, in roll
// order, and makes the first current. The pupils hold the subject under the
// entry's key.
void frmNotaMateria::cboMaterias_Click()
{
    const MateriaCombo* elegida = MateriaElegida();
    if (!elegida)
        return;
    plat::sys::Hourglass reloj;
    m_panel->setTitulo(Texto(7999));
    // While the grid is refilled this stays false, so the cell changes that filling raises do not
    // move the tutor's panel.
    m_estado.RejillaLista = false;
    auto* notas = m_ui->qfgNotasAlumno;
    notas->setRedraw(false);
    notas->hide();
    std::vector<RejillaNotasAlumno::Fila> filas;
    for (cAlumno& alumno : m_alumnos) {
        if (!alumno.Materias().contiene(elegida->Clave()))
            continue;
        cMateria& materia = alumno.Materias().elemento(elegida->Clave());
        cObjetivo* objetivo = nullptr;
        // An IDObjetivo of 0 means the entry is the subject itself; for an objective, a pupil
        // whose subject lacks it gets no row.
        if (elegida->IDObjetivo != 0) {
            if (!materia.Objetivos().contiene(elegida->IDObjetivo))
                continue;
            objetivo = &materia.Objetivos().elemento(elegida->IDObjetivo);
        }
        // Each row holds the pupil's text, the subject, the objective or null, and the pupil's id
        // as its key.
        filas.push_back({m_textosAlumnos.value(alumno.IDAlumno), &materia, objetivo,
                         QString::number(alumno.IDAlumno), {}});
    }
    m_rejillaAlumno->Llenar(CabeceraAlumnos, std::move(filas));
    notas->show();
    notas->setRedraw(true);
    m_estado.RejillaLista = true;

    // More than one row means at least one pupil below the header. With none, the tutor's panel is
    // emptied.
    if (notas->rows() > 1)
        m_rejillaAlumno->MostrarPrimeraCelda();
    else if (MuestraPaginaTutor())
        m_panel->Mostrar(nullptr);
}

void frmNotaMateria::qfgNotasAlumno_EnterCell()
{
    HojaOrdinaria::qfgNotasAlumno_EnterCell();
    // The base handler runs first; the panel follows the row only once the grid is fully filled.
    if (MuestraPaginaTutor() && m_estado.RejillaLista)
        SeguirAlumno();
}

void frmNotaMateria::SeguirAlumno()
{
    const int fila = m_ui->qfgNotasAlumno->row();
    cAlumno* alumno = AlumnoDeFila(fila);
    // On a pupil's row the title gets that row's first cell appended; otherwise it keeps the plain
    // text.
    m_panel->setTitulo(alumno ? Texto(7999) + QLatin1Char(' ') + m_ui->qfgNotasAlumno->textMatrix(fila, 0)
                              : Texto(7999));
    // The panel is refilled only when the pupil changes, so moving within one pupil's row does not
    // reload it.
    if (alumno != m_panel->Mostrado())
        m_panel->Mostrar(alumno);
}

} // namespace brumel
