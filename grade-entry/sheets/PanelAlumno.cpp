/*
 * The pupil panel of the ordinary sheet's "Tutor" page. The constructor sets up the designed form,
 * wires the observation list and the values grid to the panel's handlers, and puts digit filtering
 * and a focus-out save on the absences and lateness boxes. Preparar must run before Mostrar,
 * because it sets the connection, the sheet's flags and the values grid that Mostrar and the
 * handlers use. Mostrar first stores whatever belongs to the pupil being left, then refills every
 * control for the new one; all edits land in m_mostrado.
 */
#include "PanelAlumno.h"
#include "ui_PanelAlumno.h"

#include "CifrasTecleadas.h"
#include "ObservacionesTutor.h"
#include "RejillaValores.h"
#include "cAlumno.h"

#include "system/CaptionLoader.h"
#include "system/Messages.h"

#include <QKeyEvent>
#include <QSet>

namespace brumel {

PanelAlumno::PanelAlumno(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::PanelAlumno>())
{
    m_ui->setupUi(this);
    connect(m_ui->cboObservacion, &QComboBox::activated, this, &PanelAlumno::cboObservacion_Click);
    using plat::grid::GradeGrid;
    connect(m_ui->qfgNotasTutor, &GradeGrid::enterCell, this, &PanelAlumno::qfgNotasTutor_EnterCell);
    connect(m_ui->qfgNotasTutor, &GradeGrid::afterEdit, this, &PanelAlumno::qfgNotasTutor_AfterEdit);
    connect(m_ui->qfgNotasTutor, &GradeGrid::lostFocus, this, &PanelAlumno::qfgNotasTutor_LostFocus);
    // Digits only, also when pasted, as many as the form allows; a stored
    // figure shows whole.
    for (QLineEdit* caja : {m_ui->txtAusencias, m_ui->txtRetrasos}) {
        new CifrasTecleadas(*caja);
        // The panel's eventFilter refuses non-digit keys in these boxes and stores their figure on
        // focus-out.
        caja->installEventFilter(this);
    }
}

// The controls go after the panel: what they signal while they go (a
// focus given up) must not reach it.
PanelAlumno::~PanelAlumno()
{
    // Runs before QWidget's destructor deletes the children, so a signal they send while going can
    // no longer call a handler on a half-destroyed panel.
    for (QObject* hijo : findChildren<QObject*>())
        hijo->disconnect(this);
}

void PanelAlumno::Preparar(plat::db::Connection& conexion, const EleccionNotas& eleccion, EstadoHoja& estado,
                           bool esTutor, const QString& rotuloObservacion)
{
    m_conexion = &conexion;
    m_eleccion = eleccion;
    m_estado = &estado;
    m_esTutor = esTutor;
    // Built on the panel's own copy of the choice, which lives as long as the panel; a second
    // Preparar replaces the grid.
    m_rejillaValores = std::make_unique<RejillaValores>(*m_ui->qfgNotasTutor, conexion, m_eleccion, estado, *this);
    m_rejillaValores->Configurar();
    if (!rotuloObservacion.isEmpty())
        m_ui->lblNotaManual_1->setText(rotuloObservacion);
}

void PanelAlumno::AjustarAnchoNombres(const Coleccion<cAlumno>& alumnos)
{
    // A QSet, so a value shared by many pupils is measured once.
    QSet<QString> nombres;
    for (const cAlumno& alumno : alumnos)
        for (const cValor& valor : alumno.Valores())
            nombres.insert(valor.Nombre);
    m_rejillaValores->AjustarAnchoNombres(nombres);
}

void PanelAlumno::OcultarCajas()
{
    m_ui->fraObservacion_0->hide();
    m_ui->fraAusencia_0->hide();
}

void PanelAlumno::setTitulo(const QString& titulo) { m_ui->fraNotaTutor_0->setTitle(titulo); }

// The tutor's observations offered for the course and evaluation, with the
// pupil's chosen, his values and his figures. The values grid's handlers
// stay idle while it is refilled.
void PanelAlumno::Mostrar(cAlumno* alumno)
{
    // The pending cell edit and the boxes are stored before m_mostrado changes, so they go to the
    // pupil being left.
    m_ui->qfgNotasTutor->commitEdit();
    GuardarCajas();
    // The earlier flag is restored at the end rather than forced on, so a refill during loading
    // stays idle too.
    const bool lista = m_estado->RejillaLista;
    m_estado->RejillaLista = false;
    auto* valores = m_ui->qfgNotasTutor;
    valores->setRedraw(false);
    m_ui->cboObservacion->clear();
    // The frame reappears only for the tutor and only when LlenarObservacionesTutor reports it
    // offered observations.
    m_ui->fraObservacion_0->hide();
    m_mostrado = alumno;
    if (alumno) {
        if (m_esTutor && LlenarObservacionesTutor(*m_conexion, m_eleccion, *m_ui->cboObservacion, alumno->Observacion))
            m_ui->fraObservacion_0->show();
        m_rejillaValores->Llenar(*alumno);
        m_ui->txtAusencias->setText(QString::number(alumno->Ausencias));
        m_ui->txtRetrasos->setText(QString::number(alumno->Retrasos));
    } else {
        // With no pupil the grid keeps a single row and the boxes are emptied; setEnabled below
        // then disables the whole panel.
        valores->setRows(1);
        m_ui->txtAusencias->clear();
        m_ui->txtRetrasos->clear();
    }
    setEnabled(alumno != nullptr);
    valores->setRedraw(true);
    // Scrolls to row 1 only when there is more than one row.
    if (valores->rows() > 1)
        valores->setTopRow(1);
    m_estado->RejillaLista = lista;
}

void PanelAlumno::GuardarCajas()
{
    if (!m_mostrado)
        return;
    // Only a box the teacher changed is stored; clearing its modified flag keeps a second call
    // from storing it again. Example: "12" stores 12 into the field.
    const auto guardar = [](QLineEdit* caja, int16_t& campo) {
        if (!caja->isModified())
            return;
        campo = int16_t(plat::sys::leadingNumber(caja->text()));
        caja->setModified(false);
    };
    guardar(m_ui->txtAusencias, m_mostrado->Ausencias);
    guardar(m_ui->txtRetrasos, m_mostrado->Retrasos);
}

void PanelAlumno::cboObservacion_Click()
{
    // An empty list has index -1, and then nothing is stored.
    if (m_mostrado && m_ui->cboObservacion->currentIndex() >= 0)
        m_mostrado->Observacion = m_ui->cboObservacion->currentData().toInt();
}

void PanelAlumno::qfgNotasTutor_EnterCell()
{
    if (m_mostrado)
        m_rejillaValores->EntrarCelda(*m_mostrado);
}

void PanelAlumno::qfgNotasTutor_AfterEdit()
{
    if (m_mostrado)
        m_rejillaValores->DespuesEditar(*m_mostrado);
}

void PanelAlumno::qfgNotasTutor_LostFocus()
{
    // Tests the grid, not the pupil: focus lost before Preparar is ignored, but the grid finishes
    // its edit even with no pupil shown.
    if (m_rejillaValores)
        m_rejillaValores->PerderFoco();
}

bool PanelAlumno::eventFilter(QObject* watched, QEvent* event)
{
    const bool caja = watched == m_ui->txtAusencias || watched == m_ui->txtRetrasos;
    // Leaving a box stores its figure right away, not only when another pupil is shown.
    if (caja && event->type() == QEvent::FocusOut) {
        GuardarCajas();
    } else if (caja && event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        const QString texto = tecla->text();
        // Keys that type no character (arrows, Tab, Enter, Esc) and the
        // editing shortcuts (select all, copy, paste, undo) are not refused.
        const bool escribe = !texto.isEmpty() && !(tecla->modifiers() & Qt::ControlModifier)
                             && tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter
                             && tecla->key() != Qt::Key_Escape && tecla->key() != Qt::Key_Tab
                             && tecla->key() != Qt::Key_Backtab;
        // A single character from 0 to 9; Backspace is allowed below even though it types a
        // control character.
        const bool digito = texto.size() == 1 && texto[0] >= QLatin1Char('0') && texto[0] <= QLatin1Char('9');
        // The refused key beeps and is consumed, so the box never receives it.
        if (escribe && tecla->key() != Qt::Key_Backspace && !digito) {
            plat::sys::beep();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brumel
