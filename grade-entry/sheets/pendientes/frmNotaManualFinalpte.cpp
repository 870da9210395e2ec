#include "frmNotaManualFinalpte.h"

#include "AlumnosSeccion.h"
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
    LeerAlumnosSeccion(conNotas(), m_eleccion, m_esTutor, m_alumnos, &PendientesFinales.tablas);
    CargaPendientes carga(conNotas(), m_eleccion, m_esTutor, PendientesFinales);
    carga.CargarNotas(m_alumnos);
    return carga.FilasDanadas();
}

// Grades only: the pupils' rows are never written here.
void frmNotaManualFinalpte::GuardarModelo()
{
    GuardarNotasFinales(conNotas(), m_alumnos, m_eleccion.IDEvaluacion, false, ActaPendientes);
}

} // namespace brumel
