#pragma once
// Step 3 of grade entry of pending subjects pupil by pupil in an ordinary
// evaluation: the sheet by pupil, showing the section's pupils who have a
// pending subject graded in the evaluation, each with his pending subjects
// (named with the course they were taught in) and their five grades. There
// is no page "Tutor", not even for the tutor; a subject of another kind is
// shown but read-only. "&Aceptar" writes the grades of every loaded
// pending subject at once.

#include "frmNotaManual.h"

namespace brumel {

class frmNotaManualpte : public frmNotaManual {
    Q_OBJECT
public:
    explicit frmNotaManualpte(const EleccionNotas& eleccion, QWidget* parent = nullptr);

protected:
    int CargarModelo() override;
    void GuardarModelo() override;
    bool MuestraPaginaTutor() const override { return false; }
    int ClaveMateria(const cMateria& materia) const override { return materia.IDMateriaDetalles; }
};

} // namespace brumel
