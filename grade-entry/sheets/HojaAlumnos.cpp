#include "HojaAlumnos.h"

#include "Errores.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "frmPublicaciones.h"

#include "system/Help.h"
#include "system/Hourglass.h"
#include "system/Messages.h"

namespace brumel {

HojaAlumnos::HojaAlumnos(const EleccionNotas& eleccion, QWidget* parent) : QDialog(parent), m_eleccion(eleccion)
{
    plat::sys::Help::attach(this, 1);
}

void HojaAlumnos::PrepararVentana()
{
    cIFunciones().CargarTextos(this);
    setWindowTitle(windowTitle() + QLatin1Char(' ') + m_titulo + QStringLiteral(" - ") + Texto(4170) + QLatin1Char(' ')
                   + m_eleccion.Evaluacion);
}

void HojaAlumnos::AvisarSinAlumnos(int texto)
{
    plat::sys::setBusy(false);
    plat::sys::beep();
    plat::sys::msgBox(Texto(texto), plat::sys::Information | plat::sys::OkOnly, Texto(100));
}

void HojaAlumnos::Aceptar(const std::function<void()>& guardar)
{
    setEnabled(false);
    plat::sys::setBusy(true);
    try {
        guardar();
    } catch (...) {
        plat::sys::setBusy(false);
        setEnabled(true);
        MostrarErrorActual();
        return;
    }
    if (frmPublicaciones* publicaciones = frmPublicaciones::Instancia())
        publicaciones->setModificado(true);
    plat::sys::setBusy(false);
    setEnabled(true);
    accept();
}

std::unique_ptr<QWidget> HojaCargada(std::unique_ptr<HojaAlumnos> hoja, const EleccionNotas& eleccion)
{
    hoja->setTitulo(eleccion.Titulo());
    if (!hoja->Cargar())
        return nullptr;
    return hoja;
}

} // namespace brumel
