/*
 * Keeps the registry of wizard factories by catalogue key and runs the loop in which the modal
 * catalogue and the wizard it picks take turns. asistenteAbierto tracks the wizard on screen so
 * that CerrarAsistente can close it.
 */
#include "Asistentes.h"
#include "frmInforme.h"

#include "system/Modal.h"

#include <QPointer>

#include <map>

namespace informes {

namespace {

std::map<QString, FabricaAsistente>& registro()
{
    // A function-local static is created on first use, so registration does not depend on the
    // order in which static objects start.
    static std::map<QString, FabricaAsistente> fabricas;
    return fabricas;
}

QPointer<QWidget>& asistenteAbierto()
{
    static QPointer<QWidget> abierto;
    return abierto;
}

// Shows the wizard of a catalogue key modally, if the key has one.
void AbrirAsistente(const QString& clave)
{
    const auto it = registro().find(clave);
    if (it == registro().end())
        return;
    std::unique_ptr<QWidget> asistente = it->second();
    if (!asistente)
        return;
    QPointer<QWidget> vigilado(asistente.get());
    asistenteAbierto() = vigilado;
    plat::sys::showModal(asistente.get());
    asistenteAbierto() = nullptr;
    // A wizard that deletes itself on closing leaves the QPointer null. Releasing it then keeps
    // unique_ptr from deleting it a second time.
    if (!vigilado)
        asistente.release();   // it deleted itself on closing
}

} // namespace

void RegistrarAsistente(const QString& clave, FabricaAsistente fabrica)
{
    if (fabrica)
        registro()[clave] = std::move(fabrica);
    else
        registro().erase(clave);
}

void MostrarCatalogo()
{
    frmInforme catalogo;
    // Descargar runs on every way out of the loop, including an error rethrown by
    // LanzarErrorPendiente.
    struct Descarga {
        frmInforme& ventana;
        ~Descarga() { ventana.Descargar(); }
    } descarga{catalogo};

    catalogo.Cargar();
    for (;;) {
        catalogo.Activar();
        plat::sys::showModal(&catalogo);
        catalogo.LanzarErrorPendiente();
        const QString clave = catalogo.ClaveElegida();
        if (clave.isEmpty())
            return;
        AbrirAsistente(clave);
    }
}

void CerrarAsistente()
{
    if (QWidget* abierto = asistenteAbierto())
        abierto->close();
}

} // namespace informes
