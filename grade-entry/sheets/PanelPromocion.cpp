/*
 * Keeps the final sheet's promotion check box and tutor's observation list in step with one pupil.
 * Preparar captions the box after the rules' mode, remembers the base captions that Nombrar
 * extends with a pupil's name, hides the observation frame when the teacher may neither write nor
 * see observations, and empties the panel. Mostrar sets both controls from the shown pupil; the
 * click handlers write back into that pupil only when the rules allow it. Until Preparar runs
 * m_reglas is empty, so Mostrar empties the panel and the handlers do nothing.
 */
#include "PanelPromocion.h"

#include "ObservacionesTutor.h"
#include "Textos.h"
#include "cAlumno.h"
#include "modPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace brumel {

PanelPromocion::PanelPromocion(const Controles& controles, QObject* parent) : QObject(parent), m_controles(controles)
{
    connect(controles.observacion, &QComboBox::activated, this, &PanelPromocion::cboObservacion_Click);
    // Only the teacher's click decides: showing a pupil sets the box alone.
    connect(controles.promocion, &QCheckBox::clicked, this, &PanelPromocion::chkPromocion_Click);
}

void PanelPromocion::Preparar(plat::db::Connection& conexion, const EleccionNotas& eleccion,
                              const ReglasPromocion& reglas, bool observacionParaTodos)
{
    m_conexion = &conexion;
    m_eleccion = eleccion;
    // Holds its own copy of the rules; while this optional is empty every method treats the panel
    // as having no pupil.
    m_reglas.emplace(reglas);
    m_observacionParaTodos = observacionParaTodos;
    QCheckBox* casilla = m_controles.promocion;
    switch (reglas.Modo()) {
    case ModoPromocion::Ninguna: casilla->hide(); break;
    case ModoPromocion::Promocion:
        casilla->setText(Texto(6190));
        casilla->show();
        break;
    case ModoPromocion::Titulo:
        casilla->setText(Texto(6192));
        casilla->show();
        break;
    }
    // Recorded after the mode's caption is set, so Nombrar appends to that caption; with Ninguna
    // it is the designed text.
    m_rotuloPromocion = casilla->text();
    m_rotuloObservacion = m_controles.rotulo->text();
    if (!reglas.EscribeAlumnos() && !observacionParaTodos)
        m_controles.marco->hide();
    Mostrar(nullptr);
}

void PanelPromocion::Mostrar(cAlumno* alumno)
{
    m_mostrado = alumno;
    QCheckBox* casilla = m_controles.promocion;
    QComboBox* observacion = m_controles.observacion;
    // No pupil or no rules: the box is unchecked, the list emptied, and both disabled.
    if (!alumno || !m_reglas) {
        casilla->setChecked(false);
        casilla->setEnabled(false);
        observacion->clear();
        observacion->setEnabled(false);
        return;
    }
    // The box can be ticked only when PuedeDecidir allows it; otherwise it just shows the stored
    // decision.
    casilla->setChecked(ReglasPromocion::Marcada(alumno->Promocion));
    casilla->setEnabled(m_reglas->PuedeDecidir());
    CargarObservaciones(*alumno);
    // A teacher who may only see observations gets the list filled but disabled.
    observacion->setEnabled(m_reglas->EscribeAlumnos());
}

void PanelPromocion::Nombrar(const QString& alumno)
{
    QString nombre;
    // An empty name restores the base captions; a longer name is elided at the right to
    // AnchoMaximoNombres of the caption label.
    if (!alumno.isEmpty()) {
        const QFontMetrics medidas = m_controles.rotulo->fontMetrics();
        nombre = QStringLiteral(": ")
                 + medidas.elidedText(alumno, Qt::ElideRight, AnchoMaximoNombres(*m_controles.rotulo));
    }
    m_controles.promocion->setText(m_rotuloPromocion + nombre);
    m_controles.rotulo->setText(m_rotuloObservacion + nombre);
}

// The tutor's observations offered for the course and evaluation, the
// pupil's chosen; the frame shows only when there are some.
void PanelPromocion::CargarObservaciones(const cAlumno& alumno)
{
    m_controles.observacion->clear();
    // Neither writing nor seeing allowed: the list stays empty and the frame keeps its state.
    if (!m_reglas->EscribeAlumnos() && !m_observacionParaTodos)
        return;
    m_controles.marco->hide();
    if (LlenarObservacionesTutor(*m_conexion, m_eleccion, *m_controles.observacion, alumno.Observacion))
        m_controles.marco->show();
}

void PanelPromocion::cboObservacion_Click()
{
    // Checks EscribeAlumnos again even though the list is disabled without it, so no observation
    // is written for a reader.
    if (m_mostrado && m_reglas && m_reglas->EscribeAlumnos() && m_controles.observacion->currentIndex() >= 0)
        m_mostrado->Observacion = m_controles.observacion->currentData().toInt();
}

void PanelPromocion::chkPromocion_Click()
{
    // DeCasilla turns the box's state into the stored decision for the shown pupil.
    if (m_mostrado && m_reglas && m_reglas->PuedeDecidir())
        m_mostrado->Promocion = ReglasPromocion::DeCasilla(m_controles.promocion->isChecked());
}

} // namespace brumel
