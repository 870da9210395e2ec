#include "frmNotaMateria1.h"

#include "frmNotaMateria.h"

namespace brumel {

frmNotaMateria1::frmNotaMateria1(frmSeleccion& seleccion, QWidget* parent) : VentanaSeleccion(seleccion, parent)
{
    setObjectName(QStringLiteral("frmNotaMateria1"));
}

// The grade sheet by subject of an ordinary evaluation opens from here; a
// final evaluation has no sheet by subject yet. A sheet with nothing to
// grade has said so and is not shown: the window stays.
std::unique_ptr<QWidget> frmNotaMateria1::CrearHoja(TipoHoja tipo, const EleccionNotas& eleccion)
{
    if (tipo == TipoHoja::Final)
        return nullptr;
    return HojaCargada(std::make_unique<frmNotaMateria>(eleccion), eleccion);
}

} // namespace brumel
