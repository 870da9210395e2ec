/*
 * Maps the stored course and pupil promotion numbers onto their enums, and sends any number other
 * than 1 or 2 to the neutral case.
 */
#include "PromocionFinal.h"

namespace brumel {

ModoPromocion ModoPromocionDe(int32_t cursoPromocion)
{
    switch (cursoPromocion) {
    case 1: return ModoPromocion::Promocion;
    case 2: return ModoPromocion::Titulo;
    default: return ModoPromocion::Ninguna;
    }
}

DecisionPromocion DecisionDe(int32_t guardada)
{
    switch (guardada) {
    case 1: return DecisionPromocion::Promociona;
    case 2: return DecisionPromocion::NoPromociona;
    default: return DecisionPromocion::SinDecision;
    }
}

} // namespace brumel
