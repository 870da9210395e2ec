#pragma once
// Step 3 of grade entry of pending subjects subject by subject in an
// ordinary evaluation: the pending subjects of the section's pupils graded
// in the evaluation, one at a time, each named with the course it was
// taught in (a subject pending from two courses is two entries), with one
// row per pupil who has it and its five grades. There is no page "Tutor",
// not even for the tutor, and no objectives; a subject of another kind is
// shown but read-only. "&Aceptar" writes the grades of every loaded pending
// subject at once.

#include "frmNotaMateria.h"

namespace brumel {

class frmNotaMateriapte : public frmNotaMateria {
    Q_OBJECT
public:
    explicit frmNotaMateriapte(const EleccionNotas& eleccion, QWidget* parent = nullptr);

protected:
    int CargarModelo() override;
    void GuardarModelo() override;
    bool MuestraPaginaTutor() const override { return false; }
    EntradasLista Entradas() const override { return EntradasLista::Pendientes; }
};

} // namespace brumel
