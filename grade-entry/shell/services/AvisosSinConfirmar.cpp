/*
 * Collects the unconfirmed-commit notices taken from connections, each text once, and shows them
 * joined by newlines in one warning box, which empties the list.
 */
#include "AvisosSinConfirmar.h"
#include "Textos.h"

#include "db/Database.h"
#include "system/Messages.h"
#include "system/files/SystemError.h"

namespace brumel {

void AvisosSinConfirmar::Tomar(plat::db::Connection& conexion) { Agregar(conexion.takeUnconfirmedCommit()); }

void AvisosSinConfirmar::Agregar(const plat::sys::FileError& aviso)
{
    // A notice that tests false is skipped, and a text already listed is not added again, so each
    // file is named once.
    if (aviso && !m_textos.contains(aviso.message))
        m_textos << aviso.message;
}

void AvisosSinConfirmar::Mostrar()
{
    if (m_textos.isEmpty())
        return;
    const QString texto = m_textos.join(QLatin1Char('\n'));
    m_textos.clear();
    plat::sys::beep();
    plat::sys::msgBox(texto, plat::sys::Exclamation | plat::sys::OkOnly, Texto(100));
}

void AvisarSinConfirmar(std::initializer_list<plat::db::Connection*> conexiones)
{
    AvisosSinConfirmar avisos;
    for (plat::db::Connection* conexion : conexiones)
        avisos.Tomar(*conexion);
    avisos.Mostrar();
}

} // namespace brumel
