/*
 * Exports cEco under the id Prueba.cEco as the test server's one class.
 */
#include "ComTestServer.h"

#include "com/ComServer.h"

namespace {
const plat::com::ServerClass kClasses[] = {
    plat::com::serverClass<cEco>("Prueba.cEco"),
};
} // namespace

BRUMEL_COM_SERVER(kClasses)
