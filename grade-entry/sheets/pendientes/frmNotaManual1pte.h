#pragma once
// The selection window of grade entry of pending subjects pupil by pupil:
// it opens the pending grade sheet by pupil of an ordinary evaluation or
// the pending final sheet by pupil of a final one.

#include "VentanaHojas.h"
#include "VentanaSeleccionPendientes.h"
#include "frmNotaManualFinalpte.h"
#include "frmNotaManualpte.h"

namespace brumel {

class frmNotaManual1pte
    : public VentanaHojas<VentanaSeleccionPendientes, frmNotaManualpte, frmNotaManualFinalpte> {
    Q_OBJECT
public:
    explicit frmNotaManual1pte(frmSeleccion& seleccion, QWidget* parent = nullptr)
        : VentanaHojas(seleccion, "frmNotaManual1pte", parent)
    {
    }
};

} // namespace brumel
