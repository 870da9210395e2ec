#pragma once
// The selection window of grade entry pupil by pupil: it opens the grade
// sheet by pupil of an ordinary evaluation or that of a final one.

#include "VentanaHojas.h"
#include "frmNotaManual.h"
#include "frmNotaManualFinal.h"

namespace brumel {

class frmNotaManual1 : public VentanaHojas<VentanaSeleccion, frmNotaManual, frmNotaManualFinal> {
    Q_OBJECT
public:
    explicit frmNotaManual1(frmSeleccion& seleccion, QWidget* parent = nullptr)
        : VentanaHojas(seleccion, "frmNotaManual1", parent)
    {
    }
};

} // namespace brumel
