// The report library as Brumel loads it: the class it creates by
// programmatic id, and the wizards its catalogue opens.

#include "Asistentes.h"
#include "cAsignarDatos.h"
#include "frmQIResumenEvaluacion.h"
#include "cConstantes.h"

#include "boletines/frmQIBoletinFinal.h"
#include "materias/frmQIAlumnoMateria.h"

#include "com/ComServer.h"

namespace {

// The report wizards the catalogue opens, registered as the library loads.
const bool asistentesRegistrados = [] {
    informes::RegistrarResumenEvaluacion();
    informes::materias::RegistrarInformeMaterias();
    return true;
}();
const plat::com::ServerClass kClases[] = {
    plat::com::serverClass<informes::cAsignarDatos>("QInformeBrumel.cAsignarDatos"),
};

// Registered when the library is loaded, before the catalogue can open.
const bool kAsistentes = [] {
    informes::RegistrarAsistente(QString::fromLatin1(informes::cConstantes::InformeEvaluacionAlumnos),
                                 [] { return std::make_unique<informes::boletines::frmQIBoletinFinal>(); });
    return true;
}();
} // namespace

BRUMEL_COM_SERVER(kClases)
