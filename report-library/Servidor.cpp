// The report library as Brumel loads it: the class it creates by
// programmatic id.

#include "cAsignarDatos.h"

#include "com/ComServer.h"

namespace {
const plat::com::ServerClass kClases[] = {
    plat::com::serverClass<informes::cAsignarDatos>("QInformeBrumel.cAsignarDatos"),
};
} // namespace

BRUMEL_COM_SERVER(kClases)
