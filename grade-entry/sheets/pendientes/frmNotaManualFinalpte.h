#pragma once
// Step 3 of grade entry of pending subjects pupil by pupil in a final
// evaluation: the final sheet by pupil, showing each pupil's pending
// subjects (named with the course they were taught in) with their final
// grade, observation grade and support measure. The tutor gets every pupil
// of the section, another teacher those with a pending subject in the
// evaluation. There is neither promotion decision nor tutor's observation.
// "&Aceptar" writes the final grades of every loaded pending subject at once.

#include "frmNotaManualFinal.h"

namespace brumel {

class frmNotaManualFinalpte : public frmNotaManualFinal {
    Q_OBJECT
public:
    explicit frmNotaManualFinalpte(const EleccionNotas& eleccion, QWidget* parent = nullptr);

protected:
    int CargarModelo() override;
    void GuardarModelo() override;
    // Nobody decides about the pupils here, nor sees the observation.
    ReglasPromocion Reglas() const override { return ReglasPromocion(ModoPromocion::Ninguna, false, false); }
    bool ObservacionParaTodos() const override { return false; }
    int ClaveMateria(const cMateria& materia) const override { return materia.IDMateriaDetalles; }
};

} // namespace brumel
