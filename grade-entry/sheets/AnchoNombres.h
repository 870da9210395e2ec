#pragma once
// How wide a sheet shows names: its list of pupils or subjects and the
// names column of its grids. Each widens to its longest name, up to a third
// of the width of the screen, so that however long a name is the grades
// beside it stay in view; a longer name shows cut short, whole in its
// tooltip.

class QComboBox;
class QWidget;

namespace brumel {

// The widest a name is shown on the screen of the window, in pixels.
int AnchoMaximoNombres(const QWidget& ventana);
// A names column's width in twips, cut down to the widest a name is shown.
int LimitarAnchoNombres(const QWidget& ventana, int twips);

// Sizes a sheet's list of pupils or subjects to its entries: the drop-down
// shows every entry up to the widest a name is shown, and the box itself
// grows to the widest entry up to a smaller limit, so that long names are
// not cut where the window has room.
void AjustarAnchoLista(QComboBox& lista);

} // namespace brumel
