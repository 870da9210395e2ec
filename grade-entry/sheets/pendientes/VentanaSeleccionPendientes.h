#pragma once
// What the selection windows of pending subjects share, by pupil and by
// subject: their lists offer only the courses and sections that have
// pupils with pending subjects, and only the evaluations in which those
// pupils of the section have pending grade rows, ordinary or final, each
// once. They offer neither recovery entry nor the promotion of every pupil.

#include "VentanaSeleccion.h"

namespace brumel {

class VentanaSeleccionPendientes : public VentanaSeleccion {
    Q_OBJECT
protected:
    using VentanaSeleccion::VentanaSeleccion;

    plat::db::Recordset LeerCursos(int idTipoEnsenanza) override;
    plat::db::Recordset LeerSecciones(int idCurso) override;
    plat::db::Recordset LeerEvaluaciones(int idSeccion) override;
    bool LeeRecuperaciones() const override { return false; }
    bool OfreceOpciones() const override { return false; }
};

} // namespace brumel
