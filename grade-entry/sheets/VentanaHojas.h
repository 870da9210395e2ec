#pragma once
// A selection window and the two sheets it opens: Ordinaria for an
// ordinary evaluation, Final for a final one. Base is the window whose
// lists it shows (VentanaSeleccion, or that of pending subjects); each
// selection window names itself and its sheets, and nothing more.

#include "HojaAlumnos.h"
#include "VentanaSeleccion.h"

#include <memory>

namespace brumel {

template <class Base, class Ordinaria, class Final>
class VentanaHojas : public Base {
protected:
    VentanaHojas(frmSeleccion& seleccion, const char* nombre, QWidget* parent) : Base(seleccion, parent)
    {
        this->setObjectName(QLatin1String(nombre));
    }

    // A sheet with nothing to grade has said so and is not shown: the
    // window stays.
    std::unique_ptr<QWidget> CrearHoja(TipoHoja tipo, const EleccionNotas& eleccion) override
    {
        if (tipo == TipoHoja::Final)
            return HojaCargada(std::make_unique<Final>(eleccion), eleccion);
        return HojaCargada(std::make_unique<Ordinaria>(eleccion), eleccion);
    }
};

} // namespace brumel
