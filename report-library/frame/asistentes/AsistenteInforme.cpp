/*
 * Implements the wizards' shared buttons. Generar marks the window as generating, so closeEvent
 * and reject refuse to close it until the report ends.
 */
#include "AsistenteInforme.h"
#include "cInformes.h"

#include "system/Help.h"
#include "system/Hourglass.h"

#include <QCloseEvent>

namespace informes {

void AsistenteInforme::Ayuda(int contexto)
{
    plat::sys::Hourglass reloj;
    HabilitarControles(false);
    plat::sys::Help::show(contexto);
    HabilitarControles(true);
}

void AsistenteInforme::Anterior()
{
    HabilitarControles(false);
    close();
}

void AsistenteInforme::Salir()
{
    HabilitarControles(false);
    cInformes().DecargarAsistente();
}

void AsistenteInforme::Generar(const std::function<void()>& informe, TextosError textos)
{
    plat::sys::Hourglass reloj;
    HabilitarControles(false);
    m_generando = true;
    // terminar runs exactly once: directly after a report that succeeds, or as Atrapar's restaurar
    // before the error box. Either way the controls are enabled again.
    const auto terminar = [this] {
        m_generando = false;
        HabilitarControles(true);
    };
    if (Atrapar(informe, terminar, textos))
        terminar();
}

void AsistenteInforme::closeEvent(QCloseEvent* event)
{
    if (m_generando) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void AsistenteInforme::reject()
{
    if (!m_generando)
        QDialog::reject();
}

} // namespace informes
