#include "frmNotaManualpte.h"

#include "AlumnosSeccion.h"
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
    LeerAlumnosSeccion(conNotas(), m_eleccion, m_esTutor, m_alumnos, &PendientesOrdinarias.tablas);
    CargaPendientes carga(conNotas(), m_eleccion, m_esTutor, PendientesOrdinarias);
    carga.CargarNotas(m_alumnos);
    return carga.FilasDanadas();
}

void frmNotaManualpte::GuardarModelo() { GuardarNotasPendientes(conNotas(), m_alumnos, m_eleccion.IDEvaluacion); }

} // namespace brumel
