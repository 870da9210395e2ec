#pragma once
// The report command of the report by subject ("Ver Informe", "Imprimir")
// apart from the window: it checks the teaching type, builds the rows
// inside one report run, chooses the report file and hands the run to the
// runner, or tells the teacher why there is no report.

#include "EleccionMaterias.h"

#include <functional>

namespace informes::materias {

enum class FinInforme {
    SinArchivo,   // a teaching type without the report: told, nothing built
    Fallido,      // the build failed: the error box, nothing shown
    SinDatos,     // "No se han encontrado datos para este informe"
    Mostrado,     // the runner showed or printed the report
};

// Runs on the data environment's connections; boton 2 previews, 3 prints.
// Whatever ends the run before the runner has read it (a failure, no data)
// rolls it back, so both staging tables are empty afterwards. ceder runs
// while the rows are built.
FinInforme EjecutarInformeMaterias(const EleccionMaterias& eleccion, int boton, const std::function<void()>& ceder = {});

} // namespace informes::materias
