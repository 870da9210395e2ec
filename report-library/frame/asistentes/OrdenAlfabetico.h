#pragma once
// How the report wizards put pupils in alphabetical order in a statement on
// a publication: Spanish order (an accented letter among the plain ones,
// "ñ" after "n", case aside), which the publication's own NOCASE does not
// give, and a missing surname counted as empty rather than sorting the
// pupil first or leaving him out of a range.

#include <QString>

namespace informes {

// One part of a pupil's name, e.g. "Alumno.Apellido_2", to sort by.
inline QString EnOrdenAlfabetico(const QString& columna)
{
    return QStringLiteral("IFNULL(%1,'') COLLATE ESPANOL").arg(columna);
}

// The surnames and the name of the pupil run together, to sort or compare by.
inline QString NombresJuntosEnOrden()
{
    return QStringLiteral("(IFNULL(Alumno.Apellido_1,'') || IFNULL(Alumno.Apellido_2,'') || "
                          "IFNULL(Alumno.Nombre,'')) COLLATE ESPANOL");
}

} // namespace informes
