/*
 * The final sheet by pupil, narrowed to pending subjects: loading goes through LeerPendientes with
 * PendientesFinales. Saving goes through GuardarNotasFinales with ActaPendientes.
 */
#include "frmNotaManualFinalpte.h"

#include "CargaPendientes.h"
#include "GuardadoFinal.h"

namespace brumel {

frmNotaManualFinalpte::frmNotaManualFinalpte(const EleccionNotas& eleccion, QWidget* parent)
    : frmNotaManualFinal(eleccion, parent)
{
    setObjectName(QStringLiteral("frmNotaManualFinalpte"));
}

int frmNotaManualFinalpte::CargarModelo()
{
    return LeerPendientes(conNotas(), m_eleccion, m_esTutor, PendientesFinales, m_alumnos);
}

// Grades only: the pupils' rows are never written here.
void frmNotaManualFinalpte::GuardarModelo()
{
    GuardarNotasFinales(conNotas(), m_alumnos, m_eleccion.IDEvaluacion, false, ActaPendientes);
}

} // namespace brumel
