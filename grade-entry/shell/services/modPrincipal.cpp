#include "modPrincipal.h"
#include "Errores.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QScreen>
#include <QStringList>

#include <algorithm>

namespace brumel {

bool MostrarAnchoCompleto = false;

namespace {
// The box of a list is never wider than this.
constexpr int AnchoMaximoLista = 480; // pixels

struct Version {
    int partes[3];
};

// Three dot-separated whole numbers from 0 to 255, nothing else.
Version leerVersion(const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char('.'));
    if (partes.size() != 3)
        throw ErrorPrograma(ErrTiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    Version v{};
    for (int i = 0; i < 3; ++i) {
        const QString& p = partes[i];
        bool soloDigitos = !p.isEmpty() && p.size() <= 3;
        for (QChar c : p)
            soloDigitos = soloDigitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!soloDigitos)
            throw ErrorPrograma(ErrTiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
        v.partes[i] = p.toInt();
        if (v.partes[i] > 255)
            throw ErrorPrograma(ErrDesbordamiento, QStringLiteral("Desbordamiento"));
    }
    return v;
}
} // namespace

uint8_t CompararVersiones(const QString& primera, const QString& segunda)
{
    const Version a = leerVersion(primera);
    const Version b = leerVersion(segunda);
    for (int i = 0; i < 3; ++i) {
        if (a.partes[i] > b.partes[i])
            return 0;
        if (a.partes[i] < b.partes[i])
            return 2;
    }
    return 1;
}

QString VersionPrograma()
{
    return QStringLiteral(BRUMEL_VERSION);
}

int AnchoMaximoNombres(const QWidget& ventana) { return ventana.screen()->geometry().width() / 3; }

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
    lista.setCurrentIndex(-1);
}

} // namespace brumel
