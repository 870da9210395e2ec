/*
 * Measures each entry plus four blanks in the list's font and gives the drop-down that width. The
 * closed list gets that width plus the icon width, never below its current minimum and never above
 * 480 pixels.
 */
#include "AnchoLista.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <algorithm>

namespace brumel {

namespace {
// A list is never wider than this.
constexpr int AnchoMaximoLista = 480; // pixels
}

void AjustarAnchoLista(QComboBox& lista)
{
    int ancho = 0;
    for (int i = 0; i < lista.count(); ++i)
        ancho = std::max(ancho, lista.fontMetrics().horizontalAdvance(lista.itemText(i) + QStringLiteral("    ")));
    lista.view()->setMinimumWidth(ancho);
    lista.setMinimumWidth(std::clamp(ancho + lista.iconSize().width(), lista.minimumWidth(), AnchoMaximoLista));
}

} // namespace brumel
