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

// Widens a combo box's drop-down list to its longest entry; leaves the combo
// box with no entry selected.
void AjustarAnchoLista(QComboBox* combo, QWidget* form);

} // namespace brumel
