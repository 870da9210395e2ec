#pragma once
// The report command of the report-card wizard ("Ver Informe", "Imprimir")
// apart from the window: it checks the teaching type, builds the cards
// inside one report run, chooses the report file and hands the run to the
// runner, or tells the teacher why there is no report.

#include "EleccionBoletin.h"

namespace informes::boletines {

class ProgresoBoletines;

enum class FinInforme {
    SinArchivo,   // a teaching type without report cards: told, nothing built
    Cancelado,    // the teacher cancelled: "Operación cancelada"
    SinDatos,     // no card: "No se han encontrado datos para este informe"
    Mostrado,     // the runner showed or printed the report
};

struct PeticionInforme {
    EleccionBoletin eleccion;
    bool materiasAsociadas = false;   // of the connected publication
    int boton = 2;                    // 2 previews, 4 prints
};

// Runs on the data environment's connections. contadorFilas is the wizard's
// counter of subject lines. Errors are thrown to the caller; the run is
// then rolled back, so both staging tables are left empty.
FinInforme EjecutarInformeBoletines(const PeticionInforme& peticion, qint32& contadorFilas, ProgresoBoletines& progreso);

} // namespace informes::boletines
