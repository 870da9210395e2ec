#pragma once
// The selection window of grade entry of pending subjects subject by
// subject: it opens the pending grade sheet by subject of an ordinary
// evaluation or the pending final sheet by subject of a final one. Unlike
// the window by pupil it reads whether the teaching type grades recoveries,
// though it never offers recovery entry.

#include "VentanaHojas.h"
#include "VentanaSeleccionPendientes.h"
#include "frmNotaMateriaFinalpte.h"
#include "frmNotaMateriapte.h"

namespace brumel {

class frmNotaMateria1pte
    : public VentanaHojas<VentanaSeleccionPendientes, frmNotaMateriapte, frmNotaMateriaFinalpte> {
    Q_OBJECT
public:
    explicit frmNotaMateria1pte(frmSeleccion& seleccion, QWidget* parent = nullptr)
        : VentanaHojas(seleccion, "frmNotaMateria1pte", parent)
    {
    }

protected:
    bool LeeRecuperaciones() const override { return true; }
};

} // namespace brumel
