#pragma once
#include <QString>
#include <cstdint>

class QComboBox;
class QWidget;

namespace brumel {

// Set by the entry-mode chooser: while true, a grade column widens to its
// widest grade when one of its cells is entered.
extern bool MostrarAnchoCompleto;

// Compares two version texts "major.minor.revision" (each 0 to 255):
// 0 when the first is newer, 1 when they are equal, 2 when the first is older.
// A text of any other form raises a type-mismatch error.
uint8_t CompararVersiones(const QString& primera, const QString& segunda);

// The version of this program, "major.minor.revision".
QString VersionPrograma();

// The widest a name is shown on the screen of the widget, in pixels: a
// third of the screen's width, so that however long a name is, what stands
// beside it stays in view.
int AnchoMaximoNombres(const QWidget& ventana);

// Sizes a combo box's list to its entries: the drop-down shows every entry
// up to the widest a name is shown, an entry wider than that shows cut
// short and whole in its tooltip, and the box itself grows to the widest
// entry up to a smaller limit, so that long names are not cut where the
// window has room. The closed box shows its entry cut short with "…" at
// the width it has, whole in the box's tooltip. Tooltips of long names
// break into lines. Leaves the combo box with no entry selected.
void AjustarAnchoLista(QComboBox& lista);

} // namespace brumel
