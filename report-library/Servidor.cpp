// The report library as Brumel loads it: the class it creates by
// programmatic id.

#include "cAsignarDatos.h"
#include "frmQIResumenEvaluacion.h"

#include "com/ComServer.h"

namespace {

// The report wizards the catalogue opens, registered as the library loads.
const bool asistentesRegistrados = [] {
    informes::RegistrarResumenEvaluacion();
    return true;
}();
const plat::com::ServerClass kClases[] = {
    plat::com::serverClass<informes::cAsignarDatos>("QInformeBrumel.cAsignarDatos"),
};
} // namespace

BRUMEL_COM_SERVER(kClases)
