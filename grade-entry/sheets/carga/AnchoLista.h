#pragma once
// Sizes a sheet's list of pupils or subjects to its entries: the drop-down
// shows every entry whole, and the list itself grows to the widest entry up
// to a limit, so that long names are not cut where the window has room.

class QComboBox;

namespace brumel {

void AjustarAnchoLista(QComboBox& lista);

} // namespace brumel
