// The library's classes, as the class registry knows them.

#include "cCifralia.h"

#include "com/ComServer.h"

namespace {
const plat::com::ServerClass kClases[] = {
    plat::com::serverClass<cCifralia>("Cifralia.cCifralia"),
};
} // namespace

BRUMEL_COM_SERVER(kClases)
