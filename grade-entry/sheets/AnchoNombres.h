#pragma once
// How wide a sheet shows names: its list of pupils or subjects and the
// names column of its grids. Each widens to its longest name, up to a third
// of the width of the screen, so that however long a name is the grades
// beside it stay in view; a longer name shows cut short, whole in its
// tooltip. The lists are sized by the program's AjustarAnchoLista, which
// sets that limit (AnchoMaximoNombres); the grids keep to it here.

#include "modPrincipal.h"

class QWidget;

namespace brumel {

// A names column's width in twips, cut down to the widest a name is shown.
int LimitarAnchoNombres(const QWidget& ventana, int twips);

} // namespace brumel
