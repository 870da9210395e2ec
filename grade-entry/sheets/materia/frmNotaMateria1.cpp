#include "frmNotaMateria1.h"

#include "frmNotaMateria.h"
#include "frmNotaMateriaFinal.h"

namespace brumel {

frmNotaMateria1::frmNotaMateria1(frmSeleccion& seleccion, QWidget* parent) : VentanaSeleccion(seleccion, parent)
{
    setObjectName(QStringLiteral("frmNotaMateria1"));
}

// The grade sheet by subject of the evaluation's kind opens from here. A
// sheet with nothing to grade has said so and is not shown: the window stays.
std::unique_ptr<QWidget> frmNotaMateria1::CrearHoja(TipoHoja tipo, const EleccionNotas& eleccion)
{
    if (tipo == TipoHoja::Final)
        return HojaCargada(std::make_unique<frmNotaMateriaFinal>(eleccion), eleccion);
    return HojaCargada(std::make_unique<frmNotaMateria>(eleccion), eleccion);
}

} // namespace brumel
