#include "AnchoNombres.h"

#include "grid/ColumnWidths.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QScreen>
#include <algorithm>

namespace brumel {

namespace {
// The box of a list is never wider than this.
constexpr int AnchoMaximoLista = 480; // pixels
} // namespace

int AnchoMaximoNombres(const QWidget& ventana) { return ventana.screen()->geometry().width() / 3; }

int LimitarAnchoNombres(const QWidget& ventana, int twips)
{
    return std::min(twips, plat::grid::pixelsToTwips(ventana, AnchoMaximoNombres(ventana)));
}

void AjustarAnchoLista(QComboBox& lista)
{
    const int tope = AnchoMaximoNombres(lista);
    int ancho = 0;
    for (int i = 0; i < lista.count(); ++i) {
        const QString texto = lista.itemText(i);
        const int w = lista.fontMetrics().horizontalAdvance(texto + QStringLiteral("    "));
        lista.setItemData(i, w > tope ? QVariant(texto) : QVariant(), Qt::ToolTipRole);
        ancho = std::max(ancho, w);
    }
    // The drop-down is a framed window of its own, which would widen to its
    // longest entry.
    QWidget* desplegable = lista.view()->window();
    const auto* marco = qobject_cast<const QFrame*>(desplegable);
    lista.view()->setMinimumWidth(std::min(ancho, tope - (marco ? 2 * marco->frameWidth() : 0)));
    desplegable->setMaximumWidth(tope);
    // The box asks for its longest entry too.
    lista.setMaximumWidth(tope);
    lista.setMinimumWidth(
        std::max(lista.minimumWidth(), std::min(ancho + lista.iconSize().width(), std::min(AnchoMaximoLista, tope))));
}

} // namespace brumel
