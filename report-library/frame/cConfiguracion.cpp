/*
 * Returns the single configuration record, built at the first call.
 */
#include "cConfiguracion.h"

namespace informes {

cConfiguracion& objConfiguracion()
{
    static cConfiguracion registro;
    return registro;
}

} // namespace informes
