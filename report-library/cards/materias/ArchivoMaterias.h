#pragma once
// Which report file prints the report by subject: one of seven, by the
// teaching type and the kind of evaluation.

#include <QString>
#include <QStringList>

namespace informes::materias {

// The file's name in Informes/; empty for a teaching type without one
// (outside 1 to 9). Infant education uses one file for both kinds.
QString ArchivoInformeMaterias(qint32 tipoEnsenanza, bool final);

// The seven files, ordinary ones first.
QStringList NombresInformesMaterias();

} // namespace informes::materias
