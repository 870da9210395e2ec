#include "frmNotaMateriapte.h"

#include "CargaPendientes.h"
#include "GuardadoPendientes.h"

namespace brumel {

namespace {
// No values (the sheet has no page "Tutor"), every subject named with its
// course, and a pupil left without subjects leaves the sheet.
constexpr OpcionesPendientes PendientesPorMateria{FilasPendientes, false, true, false};
} // namespace

frmNotaMateriapte::frmNotaMateriapte(const EleccionNotas& eleccion, QWidget* parent)
    : frmNotaMateria(eleccion, RejillaNotasAlumno::PorMateriaPendientes, parent)
{
    setObjectName(QStringLiteral("frmNotaMateriapte"));
}

int frmNotaMateriapte::CargarModelo()
{
    return LeerPendientes(conNotas(), m_eleccion, m_esTutor, PendientesPorMateria, m_alumnos);
}

void frmNotaMateriapte::GuardarModelo() { GuardarNotasPendientes(conNotas(), m_alumnos, m_eleccion.IDEvaluacion); }

} // namespace brumel
