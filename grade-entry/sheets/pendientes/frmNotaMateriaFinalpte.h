#pragma once
// Step 3 of grade entry of pending subjects subject by subject in a final
// evaluation: the pending subjects of the section's pupils with a final
// grade row in the evaluation, one at a time, each named with the course it
// was taught in, with one row per pupil who has it (final grade,
// observation grade, support measure). There is neither promotion decision
// nor tutor's observation. "&Aceptar" writes the final grades of every
// loaded pending subject at once.

#include "frmNotaMateriaFinal.h"

namespace brumel {

class frmNotaMateriaFinalpte : public frmNotaMateriaFinal {
    Q_OBJECT
public:
    explicit frmNotaMateriaFinalpte(const EleccionNotas& eleccion, QWidget* parent = nullptr);

protected:
    int CargarModelo() override;
    void GuardarModelo() override;
    // Nobody decides about the pupils here, nor sees the observation.
    ReglasPromocion Reglas() const override { return ReglasPromocion(ModoPromocion::Ninguna, false, false); }
    EntradasLista Entradas() const override { return EntradasLista::Pendientes; }
};

} // namespace brumel
