#include "frmNotaManual1pte.h"

#include "frmNotaManualFinalpte.h"
#include "frmNotaManualpte.h"

namespace brumel {

frmNotaManual1pte::frmNotaManual1pte(frmSeleccion& seleccion, QWidget* parent)
    : VentanaSeleccionPendientes(seleccion, parent)
{
    setObjectName(QStringLiteral("frmNotaManual1pte"));
}

// The pending sheets by pupil open from here. A sheet with nothing to grade
// has said so and is not shown: the window stays.
std::unique_ptr<QWidget> frmNotaManual1pte::CrearHoja(TipoHoja tipo, const EleccionNotas& eleccion)
{
    if (tipo == TipoHoja::Final)
        return HojaCargada(std::make_unique<frmNotaManualFinalpte>(eleccion), eleccion);
    return HojaCargada(std::make_unique<frmNotaManualpte>(eleccion), eleccion);
}

} // namespace brumel
