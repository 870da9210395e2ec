/*
 * Turns a support measure number into its resource text: 2 gives string 3902.
 */
#include "MedidasApoyo.h"

#include "TextosInforme.h"

namespace informes {

QString TextoMedida(std::optional<qint32> reAcDiv)
{
    if (!reAcDiv || *reAcDiv < 1 || *reAcDiv > 3)
        return {};
    return TextoRecurso(3900 + *reAcDiv);
}

} // namespace informes
