#include "frmNotaMateria1pte.h"

#include "frmNotaMateriaFinalpte.h"
#include "frmNotaMateriapte.h"

namespace brumel {

frmNotaMateria1pte::frmNotaMateria1pte(frmSeleccion& seleccion, QWidget* parent)
    : VentanaSeleccionPendientes(seleccion, parent)
{
    setObjectName(QStringLiteral("frmNotaMateria1pte"));
}

// The pending sheets by subject open from here. A sheet with nothing to
// grade has said so and is not shown: the window stays.
std::unique_ptr<QWidget> frmNotaMateria1pte::CrearHoja(TipoHoja tipo, const EleccionNotas& eleccion)
{
    if (tipo == TipoHoja::Final)
        return HojaCargada(std::make_unique<frmNotaMateriaFinalpte>(eleccion), eleccion);
    return HojaCargada(std::make_unique<frmNotaMateriapte>(eleccion), eleccion);
}

} // namespace brumel
