#pragma once
// The support measures a pupil follows (RE_AC_DIV of a final grade row or
// of the pupil's row in the section), as the reports print them.

#include <QString>
#include <QVariant>

namespace informes {

// 1 "Refuerzo Educativo", 2 "Adaptación Curricular", 3 "Diversificación"
// (strings 3901 to 3903); any other value, and Null, give the empty text.
QString TextoMedida(const QVariant& reAcDiv);

} // namespace informes
