#include "PromocionFinal.h"

namespace brumel {

ModoPromocion ModoPromocionDe(const QVariant& cursoPromocion)
{
    if (cursoPromocion.isNull())
        return ModoPromocion::Ninguna;
    switch (cursoPromocion.toLongLong()) {
    case 1: return ModoPromocion::Promocion;
    case 2: return ModoPromocion::Titulo;
    default: return ModoPromocion::Ninguna;
    }
}

DecisionPromocion DecisionDe(const QVariant& guardada)
{
    if (guardada.isNull())
        return DecisionPromocion::SinDecision;
    switch (guardada.toLongLong()) {
    case 1: return DecisionPromocion::Promociona;
    case 2: return DecisionPromocion::NoPromociona;
    default: return DecisionPromocion::SinDecision;
    }
}

} // namespace brumel
