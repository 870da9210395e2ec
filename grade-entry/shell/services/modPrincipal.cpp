#include "modPrincipal.h"
#include "Errores.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStringList>

namespace brumel {

bool MostrarAnchoCompleto = false;

namespace {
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

void AjustarAnchoLista(QComboBox* combo, QWidget* form)
{
    int mayorLongitud = 0;
    int mayor = 0;
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        if (combo->currentText().size() > mayorLongitud) {
            mayorLongitud = int(combo->currentText().size());
            mayor = i;
        }
    }
    if (combo->currentIndex() < 0)
        return;
    combo->setCurrentIndex(mayor);
    const QString texto = combo->currentText();
    combo->setCurrentIndex(-1);
    const int ancho = QFontMetrics(form ? form->font() : combo->font())
                          .horizontalAdvance(QStringLiteral("    ") + texto);
    combo->view()->setMinimumWidth(ancho);
}

} // namespace brumel
