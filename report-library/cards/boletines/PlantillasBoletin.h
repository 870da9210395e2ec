#pragma once
// The report-card files (one card per pupil and evaluation) as templates of
// the report engine: one design of a card, with a variant per file for the
// grade columns its teaching type fills, its sub-band (the objectives under
// their subject, or the observation texts listed under the grades), the
// labels of primary education, the "1º 2º 3º" of secondary education and
// its default title. The templates are made at build time into Informes/.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace informes::boletines {

// The names of the fourteen report-card files.
QStringList NombresPlantillasBoletin();

// The template of a report-card file, as JSON; empty for a name that is not one.
QByteArray PlantillaBoletin(const QString& archivo);

} // namespace informes::boletines
