/*
 * Pending grades pupil by pupil reuse frmNotaManual with the pending grid layout, loading rows
 * through LeerPendientes with the ordinary pending options and writing them through
 * GuardarNotasPendientes for the chosen evaluation.
 */
#include "frmNotaManualpte.h"

#include "CargaPendientes.h"
#include "GuardadoPendientes.h"

namespace brumel {

frmNotaManualpte::frmNotaManualpte(const EleccionNotas& eleccion, QWidget* parent)
    : frmNotaManual(eleccion, RejillaNotasAlumno::PorAlumnoPendientes, parent)
{
    setObjectName(QStringLiteral("frmNotaManualpte"));
}

int frmNotaManualpte::CargarModelo()
{
    return LeerPendientes(conNotas(), m_eleccion, m_esTutor, PendientesOrdinarias, m_alumnos);
}

void frmNotaManualpte::GuardarModelo() { GuardarNotasPendientes(conNotas(), m_alumnos, m_eleccion.IDEvaluacion); }

} // namespace brumel
