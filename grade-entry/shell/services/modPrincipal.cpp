#include "modPrincipal.h"
#include "Errores.h"

#include "grid/ToolTipText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QStringList>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QToolTip>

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

// The closed box of a list of names: the name of its entry, cut short with
// "…" where the box is too narrow for it, and whole in the box's tooltip.
// The styles draw the box's text as it is, clipped mid-letter, so the
// list's own style is this one over the program's.
class NombreEnCaja : public QProxyStyle {
public:
    explicit NombreEnCaja(QComboBox& lista)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), m_lista(lista)
    {
        setParent(&lista);
        lista.installEventFilter(this);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* caja = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (element != CE_ComboBoxLabel || !caja || caja->editable) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionComboBox cortada(*caja);
        cortada.currentText = caja->fontMetrics.elidedText(caja->currentText, Qt::ElideRight, AnchoTexto(*caja, widget));
        QProxyStyle::drawControl(element, &cortada, painter, widget);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_lista || event->type() != QEvent::ToolTip)
            return QProxyStyle::eventFilter(watched, event);
        QStyleOptionComboBox caja;
        caja.initFrom(&m_lista);
        caja.frame = m_lista.hasFrame();
        caja.subControls = SC_All;
        caja.currentText = m_lista.currentText();
        caja.iconSize = m_lista.iconSize();
        caja.currentIcon = m_lista.itemIcon(m_lista.currentIndex());
        if (caja.fontMetrics.horizontalAdvance(caja.currentText) > AnchoTexto(caja, &m_lista))
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), plat::grid::toolTipText(caja.currentText),
                               &m_lista);
        else
            QToolTip::hideText();
        return true;
    }

private:
    // The room the styles give the text of the box, beside its icon.
    int AnchoTexto(const QStyleOptionComboBox& caja, const QWidget* widget) const
    {
        int ancho = subControlRect(CC_ComboBox, &caja, SC_ComboBoxEditField, widget).width() - 2;
        if (!caja.currentIcon.isNull())
            ancho -= caja.iconSize.width() + 4;
        return ancho;
    }

    QComboBox& m_lista;
};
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
        lista.setItemData(i, w > tope ? QVariant(plat::grid::toolTipText(texto)) : QVariant(), Qt::ToolTipRole);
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
    if (!dynamic_cast<const NombreEnCaja*>(lista.style()))
        lista.setStyle(new NombreEnCaja(lista));
    lista.setCurrentIndex(-1);
}

} // namespace brumel
