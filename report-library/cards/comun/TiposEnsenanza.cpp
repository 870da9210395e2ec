/*
 * Decides which teaching types have report files, and tells the teacher with a beep and an
 * information box when the chosen type has none.
 */
#include "TiposEnsenanza.h"

#include "TextosInforme.h"

#include "system/Messages.h"

namespace informes {

namespace {
constexpr int MensajeTipoSinInforme = 3907;
}

bool TipoConInforme(qint32 idTipoEnsenanza) { return idTipoEnsenanza >= 1 && idTipoEnsenanza <= 9; }

void AvisarTipoSinInforme()
{
    plat::sys::beep();
    plat::sys::msgBox(TextoRecurso(MensajeTipoSinInforme), plat::sys::Information, TextoRecurso(100));
}

} // namespace informes
