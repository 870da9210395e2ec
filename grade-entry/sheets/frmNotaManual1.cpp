#include "frmNotaManual1.h"

namespace brumel {

frmNotaManual1::frmNotaManual1(frmSeleccion& seleccion, QWidget* parent) : VentanaSeleccion(seleccion, parent)
{
    setObjectName(QStringLiteral("frmNotaManual1"));
}

// The grade sheets by pupil, ordinary and final, open from here; until a
// sheet is there "Siguiente >" keeps the window as it is.
std::unique_ptr<QWidget> frmNotaManual1::CrearHoja(TipoHoja, const EleccionNotas&)
{
    return nullptr;
}

} // namespace brumel
