// The new version of the test server library: the class of the old one and a new one.
#include "ComTestServer.h"

#include "com/ComServer.h"

namespace {
const plat::com::ServerClass kClasses[] = {
    plat::com::serverClass<cEco>("Prueba.cEco"),
    plat::com::serverClass<cEco>("Prueba.cNueva"),
};
} // namespace

BRUMEL_COM_SERVER(kClasses)
