#include "NavegacionHoja.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>

namespace brumel {

NavegacionHoja::NavegacionHoja(QWidget& hoja, QComboBox& lista, QAbstractButton& anterior, QAbstractButton& siguiente)
    : QObject(&hoja), m_hoja(hoja), m_lista(lista), m_anterior(anterior), m_siguiente(siguiente)
{
    connect(&m_anterior, &QAbstractButton::clicked, this, &NavegacionHoja::Anterior);
    connect(&m_siguiente, &QAbstractButton::clicked, this, &NavegacionHoja::Siguiente);
    // The sheet sees every key before its controls.
    qApp->installEventFilter(this);
}

NavegacionHoja::~NavegacionHoja() { qApp->removeEventFilter(this); }

void NavegacionHoja::Anterior()
{
    const int actual = m_lista.currentIndex();
    if (actual > 0)
        Elegir(actual - 1);
}

void NavegacionHoja::Siguiente()
{
    const int actual = m_lista.currentIndex();
    if (actual < m_lista.count() - 1)
        Elegir(actual + 1);
}

void NavegacionHoja::Elegir(int indice)
{
    emit Eligiendo();
    // Disabling the sheet takes the focus away: it goes back where it was.
    QPointer<QWidget> foco = m_hoja.focusWidget();
    m_hoja.setEnabled(false);
    m_lista.setCurrentIndex(indice);
    m_hoja.setEnabled(true);
    if (foco && foco->isVisible() && foco->isEnabled())
        foco->setFocus();
}

// Keys sent to a window of its own, such as an open drop-down list, are
// that window's.
bool NavegacionHoja::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && m_hoja.isVisible() && m_hoja.isEnabled()
        && static_cast<QWidget*>(watched)->window() == &m_hoja) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Down:
            m_siguiente.click();
            return true;
        case Qt::Key_Up:
            m_anterior.click();
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brumel
