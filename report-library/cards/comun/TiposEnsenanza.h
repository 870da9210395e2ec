#pragma once
// The teaching types the report wizards of report cards and of the report
// by subject have report files for.

#include <QtGlobal>

namespace informes {

// Teaching types 1 to 9 have report files; any other has none.
bool TipoConInforme(qint32 idTipoEnsenanza);

// Tells the teacher that the teaching type chosen has no report: a beep and
// the message, information icon, the library's title.
void AvisarTipoSinInforme();

} // namespace informes
