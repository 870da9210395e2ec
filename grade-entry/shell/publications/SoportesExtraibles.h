#pragma once
// Where the export's save dialog opens: on the medium the teacher carries the
// publication file away on, when one is at hand.

#include <QString>
#include <QStringList>

namespace brumel {

// The desktop mounts removable media for the user in a folder of the user's
// own: /media/<user> on Debian and Ubuntu, /run/media/<user> on others. One
// medium mounted there: the medium itself; several: that folder, to choose
// among them; none: the home folder.
QString CarpetaInicialExportacion();

// The same choice from what it depends on: the user's media folders, in the
// order they are tried, the folders where file systems are mounted now, and
// the home folder.
QString ElegirCarpetaInicial(const QStringList& carpetasSoportes, const QStringList& montajes,
                             const QString& personal);

} // namespace brumel
