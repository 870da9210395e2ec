#pragma once
// The support measures a pupil follows (RE_AC_DIV of a final grade row or
// of the pupil's row in the section), as the reports print them.

#include <QString>
#include <optional>

namespace informes {

// 1 "Refuerzo Educativo", 2 "Adaptación Curricular", 3 "Diversificación"
// (strings 3901 to 3903); any other number, and none (Null), give the empty
// text. The measure is read as every number is (Recordset::int32OrNull).
QString TextoMedida(std::optional<qint32> reAcDiv);

} // namespace informes
