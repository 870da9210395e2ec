/*
 * Caps a grid's names column at the screen-based widest name, in twips.
 */
#include "AnchoNombres.h"

#include "grid/ColumnWidths.h"

#include <algorithm>

namespace brumel {

int LimitarAnchoNombres(const QWidget& ventana, int twips)
{
    return std::min(twips, plat::grid::pixelsToTwips(ventana, AnchoMaximoNombres(ventana)));
}

} // namespace brumel
