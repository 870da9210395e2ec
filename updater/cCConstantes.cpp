#include "cCConstantes.h"

namespace actualizador {

// Made on first call and shared by every caller afterwards.
cCConstantes& objConstantes()
{
    static cCConstantes constantes;
    return constantes;
}

} // namespace actualizador
