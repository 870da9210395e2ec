#include "MedidasApoyo.h"

#include "TextosInforme.h"

namespace informes {

QString TextoMedida(const QVariant& reAcDiv)
{
    if (reAcDiv.isNull())
        return {};
    bool numero = false;
    const qlonglong medida = reAcDiv.toLongLong(&numero);
    if (!numero || medida < 1 || medida > 3)
        return {};
    return TextoRecurso(3900 + int(medida));
}

} // namespace informes
