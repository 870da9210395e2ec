#pragma once
// The selection window of grade entry subject by subject: it opens the
// grade sheet by subject of an ordinary or a final evaluation.

#include "VentanaSeleccion.h"

namespace brumel {

class frmNotaMateria1 : public VentanaSeleccion {
    Q_OBJECT
public:
    explicit frmNotaMateria1(frmSeleccion& seleccion, QWidget* parent = nullptr);

protected:
    std::unique_ptr<QWidget> CrearHoja(TipoHoja tipo, const EleccionNotas& eleccion) override;
};

} // namespace brumel
