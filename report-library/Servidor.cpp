// The report library as Brumel loads it: the class it creates by
// programmatic id, and the wizards its catalogue opens.

#include "cAsignarDatos.h"
#include "frmQIResumenEvaluacion.h"

#include "boletines/frmQIBoletinFinal.h"
#include "materias/frmQIAlumnoMateria.h"

#include "com/ComServer.h"

namespace {

const plat::com::ServerClass kClases[] = {
    plat::com::serverClass<informes::cAsignarDatos>("QInformeBrumel.cAsignarDatos"),
};

// Each wizard registers under its catalogue key as the library loads,
// before the catalogue can open.
const bool kAsistentes = [] {
    informes::RegistrarResumenEvaluacion();
    informes::boletines::RegistrarInformeAlumnos();
    informes::materias::RegistrarInformeMaterias();
    return true;
}();

} // namespace

BRUMEL_COM_SERVER(kClases)
