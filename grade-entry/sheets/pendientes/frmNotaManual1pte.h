#pragma once
// The selection window of grade entry of pending subjects pupil by pupil:
// it opens the pending grade sheet by pupil of an ordinary evaluation or
// the pending final sheet by pupil of a final one.

#include "VentanaSeleccionPendientes.h"

namespace brumel {

class frmNotaManual1pte : public VentanaSeleccionPendientes {
    Q_OBJECT
public:
    explicit frmNotaManual1pte(frmSeleccion& seleccion, QWidget* parent = nullptr);

protected:
    std::unique_ptr<QWidget> CrearHoja(TipoHoja tipo, const EleccionNotas& eleccion) override;
};

} // namespace brumel
