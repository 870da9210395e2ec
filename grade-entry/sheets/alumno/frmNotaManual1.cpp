#include "frmNotaManual1.h"

#include "frmNotaManual.h"
#include "frmNotaManualFinal.h"

namespace brumel {

frmNotaManual1::frmNotaManual1(frmSeleccion& seleccion, QWidget* parent) : VentanaSeleccion(seleccion, parent)
{
    setObjectName(QStringLiteral("frmNotaManual1"));
}

// The grade sheets by pupil, ordinary and final, open from here. A sheet
// with nothing to grade has said so and is not shown: the window stays.
std::unique_ptr<QWidget> frmNotaManual1::CrearHoja(TipoHoja tipo, const EleccionNotas& eleccion)
{
    if (tipo == TipoHoja::Final)
        return HojaCargada(std::make_unique<frmNotaManualFinal>(eleccion), eleccion);
    return HojaCargada(std::make_unique<frmNotaManual>(eleccion), eleccion);
}

} // namespace brumel
