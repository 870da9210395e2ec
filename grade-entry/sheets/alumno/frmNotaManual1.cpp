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
    std::unique_ptr<HojaAlumnos> hoja;
    if (tipo == TipoHoja::Final)
        hoja = std::make_unique<frmNotaManualFinal>(eleccion);
    else
        hoja = std::make_unique<frmNotaManual>(eleccion);
    hoja->setTitulo(eleccion.Titulo());
    if (!hoja->Cargar())
        return nullptr;
    return hoja;
}

} // namespace brumel
