#pragma once
// The selection window of grade entry subject by subject: it opens the
// grade sheet by subject of an ordinary or a final evaluation.

#include "VentanaHojas.h"
#include "frmNotaMateria.h"
#include "frmNotaMateriaFinal.h"

namespace brumel {

class frmNotaMateria1 : public VentanaHojas<VentanaSeleccion, frmNotaMateria, frmNotaMateriaFinal> {
    Q_OBJECT
public:
    explicit frmNotaMateria1(frmSeleccion& seleccion, QWidget* parent = nullptr)
        : VentanaHojas(seleccion, "frmNotaMateria1", parent)
    {
    }
};

} // namespace brumel
