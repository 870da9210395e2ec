#pragma once
// The selection window of grade entry pupil by pupil: it opens the grade
// sheet by pupil of an ordinary evaluation or that of a final one.

#include "VentanaSeleccion.h"

namespace brumel {

class frmNotaManual1 : public VentanaSeleccion {
    Q_OBJECT
public:
    explicit frmNotaManual1(frmSeleccion& seleccion, QWidget* parent = nullptr);

protected:
    std::unique_ptr<QWidget> CrearHoja(TipoHoja tipo, const EleccionNotas& eleccion) override;
};

} // namespace brumel
