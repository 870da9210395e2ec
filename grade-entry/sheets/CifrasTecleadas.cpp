#include "CifrasTecleadas.h"

#include <QLineEdit>
#include <algorithm>

namespace brumel {

namespace {

bool SoloCifras(const QString& texto)
{
    return std::all_of(texto.begin(), texto.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Whether nuevo is anterior with one run of characters taken away.
bool SoloQuita(const QString& anterior, const QString& nuevo)
{
    if (nuevo.size() >= anterior.size())
        return false;
    qsizetype inicio = 0;
    while (inicio < nuevo.size() && nuevo[inicio] == anterior[inicio])
        ++inicio;
    qsizetype fin = 0;
    while (fin < nuevo.size() - inicio && nuevo[nuevo.size() - 1 - fin] == anterior[anterior.size() - 1 - fin])
        ++fin;
    return inicio + fin == nuevo.size();
}

} // namespace

CifrasTecleadas::CifrasTecleadas(QLineEdit& caja) : QValidator(&caja), m_limite(caja.maxLength())
{
    // A text set by the sheet is never cut, nor validated.
    caja.setMaxLength(32767);
    caja.setValidator(this);
    connect(&caja, &QLineEdit::textChanged, this, [this](const QString& texto) { m_anterior = texto; });
}

QValidator::State CifrasTecleadas::validate(QString& texto, int&) const
{
    // A text the sheet set (or one undone back to it) is shown as it is:
    // the box takes what it validates then as its last valid text.
    if (!static_cast<const QLineEdit*>(parent())->isModified())
        return Acceptable;
    if (!SoloCifras(texto))
        return Invalid;
    if (texto.size() <= m_limite || SoloQuita(m_anterior, texto))
        return Acceptable;
    return Invalid;
}

} // namespace brumel
