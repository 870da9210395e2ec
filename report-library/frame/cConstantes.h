#pragma once
// Catalogue keys of the reports that have a wizard: "i" and the report's
// IDInforme, as the catalogue keys its list.

namespace informes::cConstantes {

inline constexpr const char* ResumenEvaluacion = "i1";
inline constexpr const char* InformeEvaluacionAlumnos = "i2";
inline constexpr const char* InformeEvaluacionMaterias = "i3";

} // namespace informes::cConstantes
