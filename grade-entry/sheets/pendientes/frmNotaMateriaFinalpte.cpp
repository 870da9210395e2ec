/*
 * Pending final grades by subject reuse frmNotaMateriaFinal: rows load through LeerPendientes with
 * the final pending options, and saving passes ActaPendientes to GuardarNotasFinales for the
 * chosen evaluation, with promotion rules and list entries fixed by the header.
 */
#include "frmNotaMateriaFinalpte.h"

#include "CargaPendientes.h"
#include "GuardadoFinal.h"

namespace brumel {

frmNotaMateriaFinalpte::frmNotaMateriaFinalpte(const EleccionNotas& eleccion, QWidget* parent)
    : frmNotaMateriaFinal(eleccion, parent)
{
    setObjectName(QStringLiteral("frmNotaMateriaFinalpte"));
}

int frmNotaMateriaFinalpte::CargarModelo()
{
    return LeerPendientes(conNotas(), m_eleccion, m_esTutor, PendientesFinales, m_alumnos);
}

// Grades only: the pupils' rows are never written here.
void frmNotaMateriaFinalpte::GuardarModelo()
{
    GuardarNotasFinales(conNotas(), m_alumnos, m_eleccion.IDEvaluacion, false, ActaPendientes);
}

} // namespace brumel
