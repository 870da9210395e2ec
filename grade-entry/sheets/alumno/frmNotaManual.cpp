#include "frmNotaManual.h"
#include "ui_frmNotaManual.h"

#include "AlumnosSeccion.h"
#include "ObservacionesTutor.h"
#include "PanelAlumno.h"
#include "Textos.h"
#include "TiposNota.h"

#include "grid/GradeGrid.h"

#include <QSet>

namespace brumel {

namespace {
const QString Sangria = QStringLiteral("     ");
} // namespace

frmNotaManual::frmNotaManual(const EleccionNotas& eleccion, QWidget* parent)
    : frmNotaManual(eleccion, RejillaNotasAlumno::PorAlumno, parent)
{
}

frmNotaManual::frmNotaManual(const EleccionNotas& eleccion, RejillaNotasAlumno::Forma forma, QWidget* parent)
    : HojaOrdinaria(eleccion, parent), m_ui(std::make_unique<Ui::frmNotaManual>())
{
    m_ui->setupUi(this);
    Iniciar({{m_ui->cboAlumnos, m_ui->cmdAnterior, m_ui->cmdSiguiente, m_ui->qfgNotasAlumno, m_ui->cmdAceptar,
              m_ui->cmdCancelar},
             m_ui->tabNotaManual, m_ui->panelAlumno},
            forma);
    connect(m_ui->cboAlumnos, &QComboBox::currentIndexChanged, this, &frmNotaManual::cboAlumnos_Click);
}

frmNotaManual::~frmNotaManual() = default;

int frmNotaManual::CargarModelo() { return CargarNotasOrdinarias({}); }

// Every pupil's values are written, whichever pupil is on screen.
void frmNotaManual::GuardarModelo() { GuardarNotasOrdinarias(true); }

// The observation goes by the name its grade kind has in the teaching type.
QString frmNotaManual::RotuloObservacion()
{
    return NombreObservacionTutor(conNotas(), m_eleccion.IDTipoEnsenanza).value_or(HojaOrdinaria::RotuloObservacion());
}

// The subjects' column is headed by the teaching type's name for them and
// is wide enough for the longest name of any pupil.
void frmNotaManual::LlenarLista()
{
    m_cabeceraMaterias = LeerNombreTipoMateria(conNotas(), m_eleccion.IDTipoEnsenanza).value_or(Texto(7177));
    QSet<QString> nombres;
    for (const cAlumno& alumno : m_alumnos)
        for (const cMateria& materia : alumno.Materias()) {
            nombres.insert(materia.Nombre);
            for (const cObjetivo& objetivo : materia.Objetivos())
                nombres.insert(Sangria + objetivo.Nombre);
        }
    m_rejillaAlumno->AjustarAnchoNombres(nombres);
    LlenarListaAlumnos(conNotas(), *m_ui->cboAlumnos, m_alumnos);
    m_ui->cboAlumnos->setCurrentIndex(0);
}

cAlumno* frmNotaManual::AlumnoElegido() const
{
    if (m_ui->cboAlumnos->currentIndex() < 0)
        return nullptr;
    const int id = m_ui->cboAlumnos->currentData().toInt();
    return m_alumnos.contiene(id) ? &m_alumnos.elemento(id) : nullptr;
}

// Shows the pupil chosen: his subjects, each followed by its objectives,
// and his page "Tutor".
void frmNotaManual::cboAlumnos_Click()
{
    cAlumno* alumno = AlumnoElegido();
    if (!alumno)
        return;
    m_estado.RejillaLista = false;
    auto* notas = m_ui->qfgNotasAlumno;
    notas->setRedraw(false);
    notas->hide();
    std::vector<RejillaNotasAlumno::Fila> filas;
    for (cMateria& materia : alumno->Materias()) {
        const QString clave = QString::number(ClaveMateria(materia));
        filas.push_back({materia.Nombre, &materia, nullptr, clave, QStringLiteral("0")});
        for (cObjetivo& objetivo : materia.Objetivos())
            filas.push_back({Sangria + objetivo.Nombre, &materia, &objetivo, clave, QString::number(objetivo.IDObjetivo)});
    }
    m_rejillaAlumno->Llenar(m_cabeceraMaterias, std::move(filas));
    notas->show();
    m_panel->Mostrar(alumno);
    notas->setRedraw(true);
    m_estado.RejillaLista = true;
    m_rejillaAlumno->MostrarPrimeraCelda();
}

} // namespace brumel
